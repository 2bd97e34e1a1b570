/*
 * Runs a function in a forked child and brings the text it returns back to the parent over a pipe.
 * The two wrappers go through runInChild and change the child's user or mounts before the body
 * runs, so the parent keeps its own. A thrown exception or failed setup comes back as text.
 */
#include "ChildProcess.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

ChildResult runInChild(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string output;
        try {
            output = body();
        } catch (const std::exception& error) {
            output = std::string("threw: ") + error.what();
        }
        const char* data = output.data();
        std::size_t left = output.size();
        while (left > 0) {
            const ssize_t n = ::write(pipeFds[1], data, left);
            if (n <= 0)
                ::_exit(5);
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        // Without the exit handlers: the child shares the parent's test state.
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[65536];
    // Reads to the end before waiting: a child with more output than the pipe holds would
    // otherwise block in write while the parent waits for it.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

ChildResult runInChildWithoutRoot(const std::function<std::string()>& body)
{
    return runInChild([&body] {
        // The user goes last, because without root the groups could no longer be changed.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return std::string("threw: cannot give up root");
        return body();
    });
}

ChildResult runInOwnMounts(const std::string& tmpfsAt, const std::function<std::string()>& body)
{
    return runInChild([&] {
        // Making the mounts private first keeps the tmpfs from spreading to the parent's
        // namespace.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || (!tmpfsAt.empty() && ::mount("tmpfs", tmpfsAt.c_str(), "tmpfs", 0, nullptr) != 0))
            return std::string("skip");
        return body();
    });
}
