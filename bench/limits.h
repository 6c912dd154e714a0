// A figure measured beside its physical limit in the same run: every iteration times the limit
// and then the figure, so that a busy machine slows both alike. Both are timed in the CPU time
// of the thread (its system time included), which time spent waiting for a processor does not
// count. The benchmark's time is the figure's (register it with UseManualTime); its counters are
// the limit's mean time and the ratio of the figure's total time to the limit's.
//
// The limits themselves: inflating text records without parsing them, and a plain scan of text
// held in memory for a word.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "store/engine_buffers.h"
#include "store/pdb_file.h"

namespace kel {

class LimitRun {
public:
    // The counters' unit: seconds are multiplied by scale for the counter named limitName.
    LimitRun(benchmark::State& state, double scale, const char* limitName)
        : state_(state), scale_(scale), limitName_(limitName) {}
    LimitRun(const LimitRun&) = delete;
    LimitRun& operator=(const LimitRun&) = delete;
    ~LimitRun() {
        if (state_.iterations() == 0 || limit_ <= 0) {
            return;
        }
        state_.counters[limitName_] = limit_ / static_cast<double>(state_.iterations()) * scale_;
        state_.counters["ratio"] = figure_ / limit_;
    }

    template <typename F>
    void Limit(F&& f) {
        limit_ += Seconds(f);
    }
    template <typename F>
    void Figure(F&& f) {
        const double seconds = Seconds(f);
        figure_ += seconds;
        state_.SetIterationTime(seconds);
    }

private:
    static double Now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    template <typename F>
    static double Seconds(F& f) {
        const double start = Now();
        f();
        return Now() - start;
    }

    benchmark::State& state_;
    double scale_;
    const char* limitName_;
    double limit_ = 0;
    double figure_ = 0;
};

// Reads the records [first, end) of a database and inflates each into the text buffer, parsing
// nothing: the bare cost of a zlib module's text. The characters inflated.
inline std::size_t InflateRecords(PdbFile& file, std::uint32_t first, std::uint32_t end,
                                  EngineBuffers& buffers) {
    std::size_t characters = 0;
    for (std::uint32_t record = first; record < end; ++record) {
        const auto bytes = file.ReadRecord(read_slots::kText, record);
        std::size_t produced = 0;
        if (bytes && InflateRecord(*bytes, std::span<char>(buffers.text),
                                   EngineBuffers::kInflateCapacity, buffers.text, &produced) == 0) {
            characters += produced;
        }
        file.ReleaseRecord(read_slots::kText);
    }
    benchmark::DoNotOptimize(buffers.text.data());
    return characters;
}

// The places of a word in text held in memory, found by memmem: the plain text scan that a
// word index should beat.
inline std::size_t ScanText(std::string_view text, std::string_view word) {
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (const void* found =
               memmem(at, static_cast<std::size_t>(end - at), word.data(), word.size())) {
        ++count;
        at = static_cast<const char*>(found) + 1;
    }
    return count;
}

}  // namespace kel
