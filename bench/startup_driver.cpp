// Start-up benchmark driver: runs the start-up probe programs one after the
// other, many times, and reports the median time from starting a process to
// its first painted frame, with the peak memory at that moment.
//
//   bench_startup <raster-only empty-window probe> <program probe> [runs] [OpenGL empty-window probe]
//
// Needs a display (DISPLAY, e.g. Xvfb). Three cases, interleaved so that a
// slow phase of the machine hits all of them alike:
//   floor        an empty QMainWindow that starts raster only, as the program does
//   later start  the program, with the help site unpacked by an earlier run
//   first start  the program in a fresh temporary HOME, so it unpacks the help
// and, when given, a reference: the same empty window as Qt starts any
// window, with its OpenGL integration.

#include "process_timing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/perf_event.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 30000;
// The program's later start over the floor, and its first start over the later start.
constexpr double kLaterStartTarget = 1.50;
constexpr double kFirstStartTarget = 1.15;

struct Sample {
    double ms = 0.0;
    long peakKb = 0;
    double instructions = 0.0; // user space, 0 when the counter is unavailable
};

// The caller's environment with every per-user location under `home`.
std::vector<std::string> environmentFor(const std::string& home, const std::string& runtimeDir)
{
    std::vector<std::string> env = environmentWithout(
        {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="});
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

// Starts the probe and waits for its "frame <ns> <kB>" line.
Sample runOnce(const std::string& program, const std::string& home, const std::string& runtimeDir)
{
    const SpawnedProcess process = spawnWithOutputPipe(program, {}, environmentFor(home, runtimeDir));
    const pid_t pid = process.pid;

    std::string output;
    pollfd reader {process.output, POLLIN, 0};
    while (output.find('\n') == std::string::npos) {
        if (poll(&reader, 1, kTimeoutMs) <= 0) {
            std::fprintf(stderr, "%s showed no frame within %d ms\n", program.c_str(), kTimeoutMs);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            std::exit(3);
        }
        char buffer[256];
        const ssize_t got = read(process.output, buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(process.output);
    int status = 0;
    waitpid(pid, &status, 0);
    const double instructions = childInstructions().read() - process.instructionsBefore;

    long long frameNs = 0;
    long peakKb = 0;
    if (std::sscanf(output.c_str(), "frame %lld %ld", &frameNs, &peakKb) != 2) {
        std::fprintf(stderr, "%s ended without a frame (status %d)\n", program.c_str(), status);
        std::exit(3);
    }
    return {static_cast<double>(frameNs - process.startedNs) / 1e6, peakKb, instructions};
}

void printTime(const char* label, const std::vector<Sample>& samples)
{
    std::vector<double> ms;
    for (const Sample& sample : samples)
        ms.push_back(sample.ms);
    std::printf("  %-40s %8.1f ms   (quartiles %.1f .. %.1f, min %.1f)\n", label, median(ms),
                quantile(ms, 0.25), quantile(ms, 0.75), quantile(ms, 0.0));
}

double medianMs(const std::vector<Sample>& samples)
{
    std::vector<double> ms;
    for (const Sample& sample : samples)
        ms.push_back(sample.ms);
    return median(ms);
}

double medianInstructions(const std::vector<Sample>& samples)
{
    std::vector<double> counts;
    for (const Sample& sample : samples)
        counts.push_back(sample.instructions);
    return median(counts);
}

double medianPeakMb(const std::vector<Sample>& samples)
{
    std::vector<long> kb;
    for (const Sample& sample : samples)
        kb.push_back(sample.peakKb);
    return static_cast<double>(median(kb)) / 1024.0;
}

void printRatio(const char* label, double ratio, double target)
{
    std::printf("  %-40s %8.2f ×    target ≤ %.2f × : %s\n", label, ratio, target,
                ratio <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <raster-only empty-window probe> <program probe> [runs] [OpenGL probe]\n",
                     argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no DISPLAY: run under Xvfb (bench/run.sh does that)\n");
        return 2;
    }
    const std::string emptyProbe = argv[1];
    const std::string programProbe = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    const std::string openGlProbe = argc > 4 ? argv[4] : std::string();
    constexpr int kWarmUpRounds = 3;

    const std::string runtimeDir = makeTempDir("lumetra-bench-runtime");
    chmod(runtimeDir.c_str(), 0700);
    // A home where an earlier start already unpacked the help and wrote the settings.
    const std::string laterHome = makeTempDir("lumetra-bench-home");
    runOnce(programProbe, laterHome, runtimeDir);
    if (!std::filesystem::exists(laterHome + "/.local/share/Tarnwick/LumetraCalculator/docs/.version")) {
        std::fprintf(stderr, "the program did not unpack its help into %s\n", laterHome.c_str());
        return 3;
    }

    std::map<std::string, std::vector<Sample>> samples;
    for (int round = 0; round < kWarmUpRounds + runs; ++round) {
        const bool counted = round >= kWarmUpRounds;
        const Sample floor = runOnce(emptyProbe, laterHome, runtimeDir);
        const Sample later = runOnce(programProbe, laterHome, runtimeDir);
        const std::string freshHome = makeTempDir("lumetra-bench-home");
        const Sample first = runOnce(programProbe, freshHome, runtimeDir);
        if (!std::filesystem::exists(freshHome + "/.local/share/Tarnwick/LumetraCalculator/docs/.version")) {
            std::fprintf(stderr, "a first start did not unpack the help into %s\n", freshHome.c_str());
            return 3;
        }
        std::filesystem::remove_all(freshHome);
        if (!openGlProbe.empty()) {
            const Sample openGl = runOnce(openGlProbe, laterHome, runtimeDir);
            if (counted)
                samples["opengl"].push_back(openGl);
        }
        if (counted) {
            samples["floor"].push_back(floor);
            samples["later"].push_back(later);
            samples["first"].push_back(first);
        }
    }
    std::filesystem::remove_all(laterHome);
    std::filesystem::remove_all(runtimeDir);

    std::printf("Start-up to the first painted frame, %d runs each (median)\n", runs);
    printTime("empty window, raster only (floor)", samples["floor"]);
    printTime("program, help already unpacked", samples["later"]);
    printTime("program, first start (unpacks help)", samples["first"]);
    printRatio("later start / empty window", medianMs(samples["later"]) / medianMs(samples["floor"]),
               kLaterStartTarget);
    printRatio("first start / later start", medianMs(samples["first"]) / medianMs(samples["later"]),
               kFirstStartTarget);
    if (!openGlProbe.empty()) {
        printTime("reference: empty window with OpenGL", samples["opengl"]);
        std::printf("  %-40s %8.2f ×    (no target: Qt's default start loads the GL driver)\n",
                    "later start / OpenGL empty window",
                    medianMs(samples["later"]) / medianMs(samples["opengl"]));
    }
    const double floorCount = medianInstructions(samples["floor"]);
    const double laterCount = medianInstructions(samples["later"]);
    const double firstCount = medianInstructions(samples["first"]);
    if (floorCount > 0 && laterCount > 0) {
        std::printf("User-space instructions to the first frame (median; steadier than time on a busy machine)\n");
        std::printf("  %-40s %8.1f M\n", "empty window, raster only (floor)", floorCount / 1e6);
        std::printf("  %-40s %8.1f M   = %.2f × floor\n", "program, help already unpacked", laterCount / 1e6,
                    laterCount / floorCount);
        std::printf("  %-40s %8.1f M   = %.2f × later start\n", "program, first start (unpacks help)",
                    firstCount / 1e6, firstCount / laterCount);
    }
    std::printf("Peak memory at the first frame (VmHWM, median)\n");
    std::printf("  %-40s %8.1f MB\n", "empty window, raster only (floor)", medianPeakMb(samples["floor"]));
    std::printf("  %-40s %8.1f MB\n", "program, idle window", medianPeakMb(samples["later"]));
    std::printf("  %-40s %8.1f MB\n", "program, first start", medianPeakMb(samples["first"]));
    if (!openGlProbe.empty())
        std::printf("  %-40s %8.1f MB\n", "empty window with OpenGL", medianPeakMb(samples["opengl"]));
    return 0;
}
