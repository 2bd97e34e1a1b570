// treeweigh-report's signals while the walk is blocked in a read: storage
// that never answers (a FUSE file system of the tests' own) holds the walk,
// and a second signal must still end the tool at once.

#include "PendingSignals.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// A process started with its stdout and stderr on pipes of ours.
struct Started {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

Started start(std::vector<std::string> arguments)
{
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    return {pid, out[0], err[0]};
}

// Reads `fd` until `text` has come, or it ends, or `seconds` pass. Returns
// what was read.
std::string readUntil(int fd, const std::string& text, int seconds)
{
    std::string read;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (read.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        read.append(buffer, static_cast<std::size_t>(n));
    }
    return read;
}

// Waits up to `seconds` for `pid` to end; -1 when it has not.
int exitCodeWithin(pid_t pid, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        // Polled: the tool ends at once or not at all, and the test does not time it.
        ::poll(nullptr, 0, 5);
    }
}

// The slow storage mounted for one test, unmounted when it goes.
class SlowStorage {
public:
    explicit SlowStorage(const std::string& mountPoint)
        : m_mountPoint(mountPoint)
    {
        m_server = start({TREEWEIGH_SLOW_STORAGE_FS, mountPoint});
        m_said = readUntil(m_server.out, "mounted\n", 10);
        m_mounted = m_said.find("mounted\n") != std::string::npos;
    }
    ~SlowStorage()
    {
        ::kill(m_server.pid, SIGTERM);
        ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        int status = 0;
        ::waitpid(m_server.pid, &status, 0);
        ::close(m_server.out);
        ::close(m_server.err);
    }
    bool mounted() const { return m_mounted; }
    std::string whyNot() const { return readUntil(m_server.err, "\n", 1); }
    // Waits until one more stat is held by the storage.
    bool nextReadWaits()
    {
        ++m_waits;
        while (count("waiting\n") < m_waits) {
            const std::string more = readUntil(m_server.out, "waiting\n", 20);
            if (more.empty())
                return false;
            m_said += more;
        }
        return true;
    }

private:
    std::size_t count(const std::string& line) const
    {
        std::size_t n = 0;
        for (auto at = m_said.find(line); at != std::string::npos; at = m_said.find(line, at + 1))
            ++n;
        return n;
    }

    std::string m_mountPoint;
    Started m_server;
    std::string m_said; // what the storage wrote so far
    std::size_t m_waits = 0;
    bool m_mounted = false;
};

struct SecondSignal {
    const char* name;
    int signal;
};

class StopSignals : public ::testing::TestWithParam<SecondSignal> {};

void PrintTo(const SecondSignal& s, std::ostream* os) { *os << s.name; }

TEST_P(StopSignals, ASecondSignalEndsTheToolAtOnceDuringAReadThatDoesNotReturn)
{
    // The first Ctrl-C is the Abort command, taken when the walk next looks;
    // the walk is blocked in the storage, so it cannot look. The second
    // signal ends the tool there and then, with or without the look-ahead's
    // helpers waiting on the storage.
    if (std::string(TREEWEIGH_SLOW_STORAGE_FS).empty())
        GTEST_SKIP() << "no FUSE library for this build's processor: the slow storage is not built";
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0)
        GTEST_SKIP() << "mounting the slow storage needs root and /dev/fuse";
    TempTree tree;
    tree.folder("mnt");
    SlowStorage storage(tree.path("mnt"));
    if (!storage.mounted())
        GTEST_SKIP() << "the slow storage could not be mounted: " << storage.whyNot();

    const int second = GetParam().signal;
    for (const bool lookAhead : {true, false}) {
        std::vector<std::string> arguments = {TREEWEIGH_REPORT, tree.path("mnt")};
        if (!lookAhead)
            arguments.insert(arguments.begin() + 1, "--no-look-ahead");
        const Started tool = start(arguments);
        ASSERT_TRUE(storage.nextReadWaits()) << "the walk never reached the slow storage";
        ::kill(tool.pid, SIGINT);
        ASSERT_TRUE(waitUntilSignalTaken(tool.pid, SIGINT)) << "the first signal was never taken";
        ::kill(tool.pid, second);
        const int exitCode = exitCodeWithin(tool.pid, 20);
        if (exitCode < 0) {
            ::kill(tool.pid, SIGKILL);
            ::waitpid(tool.pid, nullptr, 0);
        }
        const std::string err = readUntil(tool.err, "\x04", 2);
        ::close(tool.out);
        ::close(tool.err);
        EXPECT_EQ(exitCode, 128 + second) << "look-ahead " << lookAhead << ": " << err;
        EXPECT_NE(err.find("treeweigh-report: stopped by a second signal; the report was cut short\n"),
                  std::string::npos)
            << err;
    }
}

const SecondSignal kSecondSignals[] = {{"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}};

INSTANTIATE_TEST_SUITE_P(Second, StopSignals, ::testing::ValuesIn(kSecondSignals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
