#pragma once

// What the benchmark drivers that start the program as a process share:
// the instruction counter over child processes, the clock, temporary
// folders and the statistics of a set of runs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <initializer_list>

#include <fcntl.h>
#include <linux/perf_event.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace {

// This process's environment without the entries that start with any of the prefixes ("HOME=").
inline std::vector<std::string> environmentWithout(std::initializer_list<const char*> prefixes)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const bool dropped = std::any_of(prefixes.begin(), prefixes.end(),
                                         [&text](const char* prefix) { return text.rfind(prefix, 0) == 0; });
        if (!dropped)
            env.push_back(text);
    }
    return env;
}

// Counts the user-space instructions of this process and of every child it
// starts afterwards; a child's count is added when it has ended. The driver
// itself only waits meanwhile, so the difference is the child's.
class ChildInstructions {
public:
    ChildInstructions()
    {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        attr.inherit = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~ChildInstructions()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    ChildInstructions(const ChildInstructions&) = delete;
    ChildInstructions& operator=(const ChildInstructions&) = delete;

    double read() const
    {
        long long count = 0;
        if (fd_ < 0 || ::read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
            return 0.0;
        return static_cast<double>(count);
    }

private:
    int fd_ = -1;
};

inline const ChildInstructions& childInstructions()
{
    static const ChildInstructions counter;
    return counter;
}

inline long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline std::string makeTempDir(const char* stem)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return pattern;
}

// A child started with its standard output on a pipe (output, to be read
// and closed by the caller) and its standard error on /dev/null. The clock
// and the instruction count are read just before it starts.
struct SpawnedProcess {
    pid_t pid = 0;
    int output = -1;
    long long startedNs = 0;
    double instructionsBefore = 0.0;
};

inline SpawnedProcess spawnWithOutputPipe(const std::string& program, std::vector<std::string> arguments,
                                          std::vector<std::string> environment)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string programCopy = program;
    std::vector<char*> argv{programCopy.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnedProcess process;
    process.output = pipeFds[0];
    process.instructionsBefore = childInstructions().read();
    process.startedNs = monotonicNs();
    const int spawned = posix_spawn(&process.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        std::exit(2);
    }
    return process;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename T>
T quantile(std::vector<T> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

} // namespace
