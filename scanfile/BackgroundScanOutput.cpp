#include "BackgroundScanOutput.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace {
// Pieces that may wait for the output: a few writes' worth.
constexpr std::size_t kQueued = 4;
} // namespace

BackgroundScanOutput::BackgroundScanOutput(std::unique_ptr<ScanOutput> output)
    : m_output(std::move(output))
{
    // The writer takes no signal: a stop request is the walk's to take, and
    // a thread started before the program blocks its stop signals would
    // otherwise die of one and take the program with it.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    m_writer = std::thread([this] { writeQueued(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundScanOutput::~BackgroundScanOutput()
{
    stop();
}

void BackgroundScanOutput::write(std::string_view bytes)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < kQueued; });
    m_queue.emplace_back(bytes);
    m_changed.notify_all();
}

void BackgroundScanOutput::writeQueued()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            return;
        std::string piece = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();
        lock.unlock();
        m_output->write(piece);
        lock.lock();
    }
}

void BackgroundScanOutput::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

std::string BackgroundScanOutput::finish(bool keep)
{
    stop();
    return m_output->finish(keep);
}
