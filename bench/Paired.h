#pragma once

#include <benchmark/benchmark.h>
#include <chrono>

// Times `ours` (the program) and `baseline` in every iteration, alternating
// which runs first, so that both meet the same machine. The iteration time
// is ours (use UseManualTime); the counters give the baseline's mean time
// ("base_ms") and the ratio of the sums ("x_base").
//
// `setup`, when given, runs untimed before each of the two (e.g. to bring
// back the state both start from).
template<class Ours, class Baseline, class Setup>
void timePaired(benchmark::State &state, Ours ours, Baseline baseline, Setup setup)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto &&f) {
        const auto t0 = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double sum = 0, baseSum = 0;
    bool baseFirst = false;
    for (auto _ : state) {
        double t, tb;
        if (baseFirst) {
            setup();
            tb = timed(baseline);
            setup();
            t = timed(ours);
        } else {
            setup();
            t = timed(ours);
            setup();
            tb = timed(baseline);
        }
        baseFirst = !baseFirst;
        state.SetIterationTime(t);
        sum += t;
        baseSum += tb;
    }
    state.counters["base_ms"] = baseSum * 1000 / double(state.iterations());
    state.counters["x_base"] = baseSum > 0 ? sum / baseSum : 0;
}

template<class Ours, class Baseline>
void timePaired(benchmark::State &state, Ours ours, Baseline baseline)
{
    timePaired(state, ours, baseline, [] {});
}
