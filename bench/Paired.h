#pragma once

#include <benchmark/benchmark.h>
#include <chrono>

// Runs `ours` (the program) and `baseline` in every iteration, alternating
// which runs first, so that both meet the same machine; each returns the
// seconds it took (timed from within, where only a part of it counts). The
// iteration time is ours (use UseManualTime); the counters give the
// baseline's mean time ("base_ms") and the ratio of the sums ("x_base").
// `setup` runs untimed before each of the two (e.g. to bring back the state
// both start from).
template<class Ours, class Baseline, class Setup>
void pairSelfTimed(benchmark::State &state, Ours ours, Baseline baseline, Setup setup)
{
    double sum = 0, baseSum = 0;
    bool baseFirst = false;
    for (auto _ : state) {
        double t, tb;
        if (baseFirst) {
            setup();
            tb = baseline();
            setup();
            t = ours();
        } else {
            setup();
            t = ours();
            setup();
            tb = baseline();
        }
        baseFirst = !baseFirst;
        state.SetIterationTime(t);
        sum += t;
        baseSum += tb;
    }
    state.counters["base_ms"] = baseSum * 1000 / double(state.iterations());
    state.counters["x_base"] = baseSum > 0 ? sum / baseSum : 0;
}

// As pairSelfTimed, each of `ours` and `baseline` timed whole.
template<class Ours, class Baseline, class Setup>
void timePaired(benchmark::State &state, Ours ours, Baseline baseline, Setup setup)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto &f) {
        return [&f] {
            const auto t0 = Clock::now();
            f();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
    };
    pairSelfTimed(state, timed(ours), timed(baseline), setup);
}

template<class Ours, class Baseline>
void timePaired(benchmark::State &state, Ours ours, Baseline baseline)
{
    timePaired(state, ours, baseline, [] {});
}
