/*
 * Starts a program as a child with its stdout and stderr on pipes, lets the caller act on it while
 * it runs, then collects both streams and the exit code. The two callbacks run on opposite sides
 * of the fork: beforeExec in the child just before the exec, whileRunning in the parent ahead of
 * the reading loop. Until whileRunning returns, nothing here drains the pipes, so a child with
 * much to write blocks.
 */
#include "ReportProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ProcessResult runReport(std::vector<std::string> arguments, const std::function<void(pid_t, int)>& whileRunning,
                        const std::function<void()>& beforeExec, const std::string& program)
{
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return {};
    arguments.insert(arguments.begin(), program);
    // A build for another processor runs its tool through the same emulator as its tests.
    if (const std::string emulator = TREEWEIGH_EMULATOR; !emulator.empty())
        arguments.insert(arguments.begin(), emulator);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        // Comes after the redirection, so that a callback can still put stderr elsewhere, on a
        // terminal for instance.
        if (beforeExec)
            beforeExec();
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (whileRunning)
        whileRunning(pid, out[0]);

    ProcessResult result;
    // Read both pipes together so that neither fills up.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (auto& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[65536];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(p.fd);
                // poll ignores a negative descriptor, so a finished pipe is not reported again.
                p.fd = -1;
                --open;
            } else {
                (p.fd == fds[0].fd ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by SIGINT (2) gives 130, the number a shell would show.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

