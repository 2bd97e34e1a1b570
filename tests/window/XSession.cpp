/*
 * Runs an X server and a window manager as child processes for as long as one object lives. The
 * server has to come up first: it reports its display number through a pipe, and that number
 * becomes the window manager's DISPLAY. Each start waits for a sign that the process is ready. In
 * the process ids, -1 means that there is nothing to stop.
 */
#include "XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(30);

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `args` in a child process that ends when this one does, its output
// going to `log`. `environment` adds to or replaces this process's variables;
// `keepOpen` is a descriptor the child inherits (all others opened with
// O_CLOEXEC stay behind).
pid_t spawn(const std::vector<std::string>& args, const std::string& log,
            const std::vector<std::pair<std::string, std::string>>& environment, int keepOpen = -1)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const auto& [key, value] : environment)
            replaced |= key == name;
        if (!replaced)
            variables.push_back(variable);
    }
    for (const auto& [key, value] : environment)
        variables.push_back(key + "=" + value);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The pointers refer into `args` and `variables`, so neither may change between here and the
    // exec.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal is sent only for a parent that dies after the prctl call; one that died
        // before it shows as a changed parent id.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // Clears close-on-exec in the child alone, so the parent's copy still stays out of
        // programs it starts later.
        if (keepOpen >= 0)
            ::fcntl(keepOpen, F_SETFD, 0);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(in);
    if (pid < 0)
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(errno));
    return pid;
}

// Ends the child and waits for it, so that no zombie is left; the reset to -1 makes a second call
// do nothing.
void stop(pid_t& pid)
{
    // kill() with 0 or -1 would signal a whole process group or every process the user may signal.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Also reaps the child when it has ended, so its id must not go to stop() afterwards.
bool exited(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

} // namespace

XSession::XSession(int width, int height)
{
    try {
        startServer(width, height);
        startWindowManager();
    } catch (...) {
        // The destructor does not run when the constructor throws, so a server already running is
        // ended here.
        stop(m_windowManager);
        stop(m_server);
        throw;
    }
}

XSession::~XSession()
{
    // The window manager is a client of the server, so it goes first.
    stop(m_windowManager);
    stop(m_server);
}

void XSession::startServer(int width, int height)
{
    // The server writes its display number to this pipe once it takes
    // connections.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const std::string log = m_home.path("Xvfb.log");
    try {
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0",
                          std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                         log, {}, pipe[1]);
    } catch (...) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        throw;
    }
    ::close(pipe[1]);

    // With the parent's write end closed, a server that exits gives end of file here instead of a
    // wait until the deadline.
    std::string number;
    const auto deadline = Clock::now() + kStartTimeout;
    char c = 0;
    while (Clock::now() < deadline) {
        pollfd ready{pipe[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        if (::read(pipe[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(pipe[0]);
    // A complete number ends in a newline: "99\n" gives ":99", while end of file or the deadline
    // leaves `c` at a digit or at 0.
    if (c != '\n' || number.empty())
        throw std::runtime_error("Xvfb (package xvfb) did not start: " + fileText(log));
    m_display = ":" + number;
}

void XSession::startWindowManager()
{
    // Its own configuration home, so that none of the user's applies; it marks
    // when it manages the screen.
    const std::string ready = m_home.path("ready");
    const std::string log = m_home.path("openbox.log");
    m_windowManager = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, log,
                            {{"DISPLAY", m_display},
                             {"HOME", m_home.root()},
                             {"XDG_CONFIG_HOME", m_home.path("config")},
                             {"XDG_CACHE_HOME", m_home.path("cache")}});
    const auto deadline = Clock::now() + kStartTimeout;
    struct stat st {};
    while (::stat(ready.c_str(), &st) != 0) {
        if (exited(m_windowManager)) {
            // exited() has reaped it, so the constructor's catch must find nothing to stop.
            m_windowManager = -1;
            throw std::runtime_error("openbox (package openbox) did not start: " + fileText(log));
        }
        if (Clock::now() > deadline)
            throw std::runtime_error("openbox did not take the screen: " + fileText(log));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
