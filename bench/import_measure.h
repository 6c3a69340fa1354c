#pragma once

// Time and peak memory of one import, for the genealogy import benchmarks: the peak is the
// resident high-water mark the work itself adds.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace orvane::bench {

// The kernel counts the resident high-water mark from the moment "5" is written to clear_refs;
// reading it after the work gives the work's own peak.
inline long ResidentKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Hands freed heap back first, so that what an earlier run left resident does not hide this
// run's own growth.
inline void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs `work(path)` once per iteration; what it returns is freed outside the timing. Reports the
// size of what is read (`fileBytes`, the file's own size when 0) and the import's peak memory.
template <typename Work>
void MeasureImport(benchmark::State& state, const std::filesystem::path& path, Work work, double fileBytes = 0)
{
    if (fileBytes == 0)
        fileBytes = static_cast<double>(std::filesystem::file_size(path));
    long peakKilobytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const long before = ResidentKilobytes("VmRSS:");
        state.ResumeTiming();
        auto result = work(path);
        state.PauseTiming();
        peakKilobytes = std::max(peakKilobytes, ResidentKilobytes("VmHWM:") - before);
        result.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) * 1024 / 1e6;
    state.counters["peak_per_file_size"] = static_cast<double>(peakKilobytes) * 1024 / fileBytes;
}

}  // namespace orvane::bench
