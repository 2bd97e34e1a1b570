/*
 * Spawns a program with its stdout on a pipe, reads the pipe to its end, and only then waits for
 * the exit status. A failure to make the pipe, to spawn or to exit with 0 comes back as text in
 * place of the output.
 */
#include "ProbeOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Pointers into `words` for an argv or envp array, ending with a null.
std::vector<char*> pointersTo(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    // The pointers lead into the strings themselves, so `words` must outlive them and stay
    // unchanged while they are used.
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::string probeOutput(const std::string& probe, const std::string& emulator,
                        const std::vector<std::string>& environment)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return "pipe: " + std::string(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made on stdout loses the close-on-exec flag, so the child keeps that one and
    // neither original end.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> arguments{probe};
    if (!emulator.empty())
        arguments.insert(arguments.begin(), emulator);
    std::vector<std::string> variables = environment;
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(variables);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string printed;
    char buffer[256];
    // Reading comes before waiting: a child that fills the pipe would otherwise block and never
    // exit.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, std::size_t(n));
    ::close(out[0]);
    if (spawned != 0)
        return "spawn: " + std::string(std::strerror(spawned));
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "probe failed: " + printed;
    return printed;
}
