#pragma once

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <string>

namespace bench {

// A baseline and the name of its counters: "base" gives base_ms (its mean
// time) and x_base (ours over it).
template<class F>
struct Named
{
    const char *name;
    F run;
};
template<class F>
Named(const char *, F) -> Named<F>;

} // namespace bench

// Runs `ours` (the program) and each baseline in every iteration, the order
// turning round by one each iteration (with one baseline: alternating which
// runs first), so that all meet the same machine; each returns the seconds
// it took (timed from within, where only a part of it counts). The iteration
// time is ours (use UseManualTime); per baseline, the counters NAME_ms (its
// mean time) and x_NAME (the ratio of the sums, ours over it). `setup` runs
// untimed before each run (e.g. to bring back the state all start from).
template<class Setup, class Ours, class... Baselines>
void pairSelfTimedAgainst(benchmark::State &state, Setup setup, Ours ours, bench::Named<Baselines>... baselines)
{
    constexpr std::size_t n = 1 + sizeof...(Baselines);
    const std::array<const char *, n> names{nullptr, baselines.name...};
    const auto run = [&](std::size_t i) {
        if (i == 0)
            return double(ours());
        double t = 0;
        std::size_t k = 1;
        ((k++ == i ? void(t = baselines.run()) : void()), ...);
        return t;
    };
    std::array<double, n> sums{};
    std::size_t first = 0;
    for (auto _ : state) {
        std::array<double, n> t{};
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t i = (first + j) % n;
            setup();
            t[i] = run(i);
        }
        first = (first + 1) % n;
        state.SetIterationTime(t[0]);
        for (std::size_t i = 0; i < n; ++i)
            sums[i] += t[i];
    }
    for (std::size_t i = 1; i < n; ++i) {
        state.counters[std::string(names[i]) + "_ms"] = sums[i] * 1000 / double(state.iterations());
        state.counters["x_" + std::string(names[i])] = sums[i] > 0 ? sums[0] / sums[i] : 0;
    }
}

// One baseline, its counters base_ms and x_base.
template<class Ours, class Baseline, class Setup>
void pairSelfTimed(benchmark::State &state, Ours ours, Baseline baseline, Setup setup)
{
    pairSelfTimedAgainst(state, setup, ours, bench::Named{"base", baseline});
}

namespace bench {

// `f` timed whole, in seconds.
template<class F>
auto timedWhole(F &f)
{
    return [&f] {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
}

} // namespace bench

// As pairSelfTimedAgainst, `ours` and each baseline timed whole.
template<class Ours, class... Baselines>
void timeAgainst(benchmark::State &state, Ours ours, bench::Named<Baselines>... baselines)
{
    pairSelfTimedAgainst(state, [] {}, bench::timedWhole(ours),
                         bench::Named{baselines.name, bench::timedWhole(baselines.run)}...);
}

// As pairSelfTimed, each of `ours` and `baseline` timed whole.
template<class Ours, class Baseline, class Setup>
void timePaired(benchmark::State &state, Ours ours, Baseline baseline, Setup setup)
{
    pairSelfTimed(state, bench::timedWhole(ours), bench::timedWhole(baseline), setup);
}

template<class Ours, class Baseline>
void timePaired(benchmark::State &state, Ours ours, Baseline baseline)
{
    timePaired(state, ours, baseline, [] {});
}
