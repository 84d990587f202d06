// export_bench.cpp - how long "Rdata.csv" takes next to merely reading its two
// input files, and how much memory the export needs for a small and a large
// save. Game folders come from tools/make_game.py:
//
//   velkart_bench --big=GAME_DIR --small=GAME_DIR [benchmark flags]
//
// Slot 0 of each folder is used; the CSV is written into GAME_DIR/tool.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export.h"
#include "export/tables.h"

namespace fs = std::filesystem;

namespace {

std::string bigGame;
std::string smallGame;
const char* const kRssChildFlag = "--rss-child=";

std::int64_t inputBytes(const std::string& game) {
    std::uintmax_t bytes = 0;
    for (SaveFile file : kRdataTable.inputs) bytes += fs::file_size(export_SlotPath(game, 0, file));
    return static_cast<std::int64_t>(bytes);
}

void BM_ExportRetiredWrestlers(benchmark::State& state) {
    fs::current_path(fs::path(bigGame) / "tool");
    for (auto _ : state) {
        const ExportOutcome out = export_WriteCsv(kRdataTable, 0, {"..", kRdataTable.fileName}, ExportProgress{});
        if (out.status != kExportFinished) state.SkipWithError("the export did not finish");
    }
    state.SetBytesProcessed(state.iterations() * inputBytes(bigGame));
}

// The floor for the export: the same bytes through stdio, nothing decoded.
bool readRaw(std::vector<char>& buffer) {
    std::size_t total = 0;
    for (SaveFile input : kRdataTable.inputs) {
        std::FILE* file = std::fopen(export_SlotPath("..", 0, input).c_str(), "rb");
        if (file == nullptr) return false;
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) total += got;
        std::fclose(file);
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(buffer.data());
    return true;
}

void BM_RawReadOfTheSameFiles(benchmark::State& state) {
    fs::current_path(fs::path(bigGame) / "tool");
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        if (!readRaw(buffer)) state.SkipWithError("cannot open the input");
    }
    state.SetBytesProcessed(state.iterations() * inputBytes(bigGame));
}

struct Clocks {
    double realMs;
    double cpuMs;
};

Clocks now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const auto real = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double, std::milli>(real).count(),
            static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6};
}

// Export and raw read taken turn about, so that both meet the same load on a
// shared machine; the fastest turn of each is compared.
void BM_ExportAgainstRawRead(benchmark::State& state) {
    fs::current_path(fs::path(bigGame) / "tool");
    std::vector<char> buffer(64 * 1024);
    Clocks bestExport{1e300, 1e300}, bestRaw{1e300, 1e300};
    for (auto _ : state) {
        const Clocks t0 = now();
        if (export_WriteCsv(kRdataTable, 0, {"..", kRdataTable.fileName}, ExportProgress{}).status != kExportFinished)
            state.SkipWithError("the export did not finish");
        const Clocks t1 = now();
        if (!readRaw(buffer)) state.SkipWithError("cannot open the input");
        const Clocks t2 = now();
        bestExport = {std::min(bestExport.realMs, t1.realMs - t0.realMs), std::min(bestExport.cpuMs, t1.cpuMs - t0.cpuMs)};
        bestRaw = {std::min(bestRaw.realMs, t2.realMs - t1.realMs), std::min(bestRaw.cpuMs, t2.cpuMs - t1.cpuMs)};
    }
    state.counters["export_ms"] = bestExport.realMs;
    state.counters["raw_ms"] = bestRaw.realMs;
    state.counters["ratio_real"] = bestExport.realMs / bestRaw.realMs;
    state.counters["export_cpu_ms"] = bestExport.cpuMs;
    state.counters["raw_cpu_ms"] = bestRaw.cpuMs;
    state.counters["ratio_cpu"] = bestExport.cpuMs / bestRaw.cpuMs;
}

// Peak resident memory of a fresh process that runs one export, so nothing
// of this process's own buffers or earlier benchmarks is counted.
long childPeakRssKib(const std::string& game) {
    const std::string flag = kRssChildFlag + game;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        char* const args[] = {const_cast<char*>("velkart_bench"), const_cast<char*>(flag.c_str()), nullptr};
        execv("/proc/self/exe", args);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;  // KiB on Linux
}

void peakRss(benchmark::State& state, const std::string& game) {
    long kib = -1;
    for (auto _ : state) kib = childPeakRssKib(game);
    if (kib < 0) state.SkipWithError("the export in the child process failed");
    state.counters["peak_rss_KiB"] = static_cast<double>(kib);
    state.counters["input_MB"] = static_cast<double>(inputBytes(game)) / 1e6;
}

void BM_PeakRssSmallSave(benchmark::State& state) {
    peakRss(state, smallGame);
}

void BM_PeakRssLargeSave(benchmark::State& state) {
    peakRss(state, bigGame);
}

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

int runRssChild(const char* game) {
    fs::current_path(fs::path(game) / "tool");
    return export_WriteCsv(kRdataTable, 0, {"..", kRdataTable.fileName}, ExportProgress{}).status == kExportFinished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kRssChildFlag, std::strlen(kRssChildFlag)) == 0)
        return runRssChild(argv[1] + std::strlen(kRssChildFlag));
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--big=", 0) == 0) bigGame = fs::absolute(arg.substr(6)).string();
        if (arg.rfind("--small=", 0) == 0) smallGame = fs::absolute(arg.substr(8)).string();
    }
    if (bigGame.empty() || smallGame.empty()) {
        std::fprintf(stderr, "usage: %s --big=GAME_DIR --small=GAME_DIR [benchmark flags]\n", argv[0]);
        return 2;
    }
    // A shared machine is noisy: the fastest of several repetitions is the
    // steadiest figure for both, and the ratio compares like with like.
    for (auto* b : {benchmark::RegisterBenchmark("RawReadOfTheSameFiles", BM_RawReadOfTheSameFiles),
                    benchmark::RegisterBenchmark("ExportRetiredWrestlers", BM_ExportRetiredWrestlers)})
        b->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5)
            ->Repetitions(10)
            ->ComputeStatistics("min", fastest)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ExportAgainstRawRead", BM_ExportAgainstRawRead)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(30);
    benchmark::RegisterBenchmark("PeakRssSmallSave", BM_PeakRssSmallSave)->Iterations(1);
    benchmark::RegisterBenchmark("PeakRssLargeSave", BM_PeakRssLargeSave)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
