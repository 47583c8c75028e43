// Shared by the benchmarks: a routine timed against its anchor (memcpy, memmove, SDL's blit)
// alternately inside every benchmark iteration, so that both see the machine in the same state
// at the same moment. Each repetition reports
//   ratio       the routine's time over the anchor's, summed over its iterations,
//   routine_us  the routine's time per call,
//   anchor_us   the anchor's time per call;
// run with --benchmark_repetitions to get their median, min and max (register with ->Apply(Compared)).
// Which of the two goes first alternates from one iteration to the next, so neither always
// finds the caches as the other left them.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kestova::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds taken by `calls` calls of `run`.
template <typename Run>
double TimeCalls(Run& run, int calls)
{
    auto const start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        run();
        benchmark::ClobberMemory();
    }
    return SecondsSince(start);
}

// The sums of one benchmark's alternating measurements.
struct Alternation {
    double routine_seconds = 0;
    double anchor_seconds = 0;
    double routine_calls = 0;
    double anchor_calls = 0;

    void Report(benchmark::State& state) const
    {
        if (anchor_seconds <= 0 || routine_calls <= 0 || anchor_calls <= 0)
            return;
        state.counters["ratio"] = routine_seconds / anchor_seconds * (anchor_calls / routine_calls);
        state.counters["routine_us"] = routine_seconds / routine_calls * 1e6;
        state.counters["anchor_us"] = anchor_seconds / anchor_calls * 1e6;
    }
};

// Each iteration times `calls` calls of the anchor and as many of the routine, one batch after
// the other. The benchmark's own time is the routine's (register with UseManualTime).
template <typename Anchor, typename Routine>
void CompareAlternately(benchmark::State& state, Anchor anchor, Routine routine, int calls)
{
    Alternation sums;
    bool anchor_first = true;
    for (auto _ : state) {
        double routine_seconds = 0;
        if (anchor_first) {
            sums.anchor_seconds += TimeCalls(anchor, calls);
            routine_seconds = TimeCalls(routine, calls);
        } else {
            routine_seconds = TimeCalls(routine, calls);
            sums.anchor_seconds += TimeCalls(anchor, calls);
        }
        anchor_first = !anchor_first;
        sums.routine_seconds += routine_seconds;
        state.SetIterationTime(routine_seconds);
    }
    sums.routine_calls = sums.anchor_calls = static_cast<double>(state.iterations()) * calls;
    sums.Report(state);
}

inline double Smallest(std::vector<double> const& values) { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
inline double Largest(std::vector<double> const& values) { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }

// For BENCHMARK(...)->Apply(Compared): manual time, and the spread over repetitions beside the
// median, mean and deviation.
inline void Compared(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->ComputeStatistics("min", Smallest)->ComputeStatistics("max", Largest);
}

}
