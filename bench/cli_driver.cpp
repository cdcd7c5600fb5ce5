// Command-line benchmark driver: times `--calculate PROJECT --output json`
// against `--version` of the same program, whose run is little more than
// starting the process and is the floor.
//
//   bench_cli <program> <project> [runs]
//
// Needs no display: both run as a script would, without DISPLAY and without
// QT_QPA_PLATFORM, in a temporary HOME. The two cases are interleaved so
// that a slow phase of the machine hits both alike; the JSON is read whole
// from a pipe, as a script reads it.

#include "process_timing.h"

#include <cerrno>
#include <map>

#include <sys/wait.h>

namespace {

struct Sample {
    double ms = 0.0;
    double instructions = 0.0; // user space, 0 when the counter is unavailable
    std::size_t outputBytes = 0;
};

std::vector<std::string> environmentFor(const std::string& home)
{
    std::vector<std::string> env = environmentWithout({"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                                                       "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM=", "DISPLAY=",
                                                       "WAYLAND_DISPLAY="});
    env.push_back("HOME=" + home);
    return env;
}

// Runs the program to its end with its standard output read whole.
Sample runOnce(const std::string& program, const std::vector<std::string>& arguments, const std::string& home)
{
    const SpawnedProcess process = spawnWithOutputPipe(program, arguments, environmentFor(home));
    Sample sample;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(process.output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        sample.outputBytes += static_cast<std::size_t>(got);
    }
    close(process.output);
    int status = 0;
    waitpid(process.pid, &status, 0);
    sample.ms = static_cast<double>(monotonicNs() - process.startedNs) / 1e6;
    sample.instructions = childInstructions().read() - process.instructionsBefore;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || sample.outputBytes == 0) {
        std::fprintf(stderr, "%s %s failed (status %d)\n", program.c_str(), arguments.front().c_str(), status);
        std::exit(3);
    }
    return sample;
}

double medianOf(const std::vector<Sample>& samples, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(sample.*field);
    return median(values);
}

void printTime(const char* label, const std::vector<Sample>& samples)
{
    std::vector<double> ms;
    for (const Sample& sample : samples)
        ms.push_back(sample.ms);
    std::printf("  %-44s %8.1f ms   (quartiles %.1f .. %.1f, min %.1f)\n", label, median(ms),
                quantile(ms, 0.25), quantile(ms, 0.75), quantile(ms, 0.0));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program> <project> [runs]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::string project = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    constexpr int kWarmUpRounds = 3;
    constexpr double kTarget = 1.5;

    const std::string home = makeTempDir("lumetra-bench-cli");
    std::map<std::string, std::vector<Sample>> samples;
    for (int round = 0; round < kWarmUpRounds + runs; ++round) {
        const Sample floor = runOnce(program, {"--version"}, home);
        const Sample json = runOnce(program, {"--calculate", project, "--output", "json"}, home);
        if (round >= kWarmUpRounds) {
            samples["floor"].push_back(floor);
            samples["json"].push_back(json);
        }
    }
    if (!std::filesystem::is_empty(home))
        std::fprintf(stderr, "warning: the program wrote into its home %s\n", home.c_str());
    std::filesystem::remove_all(home);

    const std::size_t jsonBytes = samples["json"].front().outputBytes;
    std::printf("Command line, whole process, %d runs each (median); %zu bytes of JSON\n", runs, jsonBytes);
    printTime("--version (floor)", samples["floor"]);
    printTime("--calculate <project> --output json", samples["json"]);
    const double ratio = medianOf(samples["json"], &Sample::ms) / medianOf(samples["floor"], &Sample::ms);
    std::printf("  %-44s %8.2f ×    target ≤ %.2f × : %s\n", "--calculate / --version", ratio, kTarget,
                ratio <= kTarget ? "met" : "MISSED");
    const double floorCount = medianOf(samples["floor"], &Sample::instructions);
    const double jsonCount = medianOf(samples["json"], &Sample::instructions);
    if (floorCount > 0 && jsonCount > 0) {
        std::printf("User-space instructions (median; steadier than time on a busy machine)\n");
        std::printf("  %-44s %8.1f M\n", "--version (floor)", floorCount / 1e6);
        std::printf("  %-44s %8.1f M   = %.2f × floor\n", "--calculate <project> --output json", jsonCount / 1e6,
                    jsonCount / floorCount);
    }
    return 0;
}
