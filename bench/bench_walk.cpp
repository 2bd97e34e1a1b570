// Times commands over the same tree, interleaved, and prints medians of wall
// time, of user and system CPU time, and the peak resident set of each, with
// the ratios to the first.
//
//   bench-walk RUNS -- CMD1 ARGS ... -- CMD2 ARGS ... [-- ...]
//
// Each command's stdout goes to /dev/null. One untimed run of each warms
// the cache first.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Sample {
    double seconds;
    double userSeconds;
    double systemSeconds;
    long maxRssKb;
};

double secondsOf(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

Sample runOnce(const std::vector<std::string>& command)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench-walk: %s failed (status %d)\n", command[0].c_str(), status);
        std::exit(1);
    }
    return {seconds, secondsOf(usage.ru_utime), secondsOf(usage.ru_stime), usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: bench-walk RUNS -- CMD ARGS... [-- CMD ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<std::vector<std::string>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            commands.emplace_back();
        else
            commands.back().emplace_back(argv[i]);
    }

    for (const auto& command : commands)
        runOnce(command);
    std::vector<std::vector<Sample>> samples(commands.size());
    for (int r = 0; r < runs; ++r)
        for (std::size_t c = 0; c < commands.size(); ++c)
            samples[c].push_back(runOnce(commands[c]));

    // Each figure as its median, and as the median of its ratios to the
    // first command's figure of the same round.
    const auto summary = [&samples](std::size_t c, double Sample::*figure) {
        std::vector<double> values;
        std::vector<double> ratios;
        for (std::size_t r = 0; r < samples[c].size(); ++r) {
            values.push_back(samples[c][r].*figure);
            ratios.push_back(samples[c][r].*figure / std::max(samples[0][r].*figure, 1e-6));
        }
        return std::pair{median(values), median(ratios)};
    };
    for (std::size_t c = 0; c < commands.size(); ++c) {
        std::vector<long> rss;
        for (const Sample& s : samples[c])
            rss.push_back(s.maxRssKb);
        std::string name;
        for (const auto& a : commands[c])
            name += (name.empty() ? "" : " ") + a;
        const auto [wall, wallRatio] = summary(c, &Sample::seconds);
        const auto [user, userRatio] = summary(c, &Sample::userSeconds);
        const auto [system, systemRatio] = summary(c, &Sample::systemSeconds);
        std::printf("%-70s median %.3f s (x%.2f of the first), user %.3f s (x%.2f), system %.3f s (x%.2f), "
                    "peak RSS %.1f MB\n",
                    name.c_str(), wall, wallRatio, user, userRatio, system, systemRatio,
                    static_cast<double>(*std::max_element(rss.begin(), rss.end())) / 1024.0);
    }
    return 0;
}
