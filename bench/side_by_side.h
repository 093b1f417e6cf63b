// A figure measured beside its reference in the same run: each iteration
// times the reference and the measured work one after the other, so both see
// the same load on the machine; the counters give both times and their ratio,
// by the clock on the wall and by the processor time of the process (this
// program's own work, whatever else runs on the machine).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace qirel::bench {

class SideBySide {
public:
    // Times `work` as the reference (`reference` true) or as the measured work.
    template <class Work>
    void Time(bool reference, Work&& work) {
        const double wall0 = Wall(), cpu0 = Cpu();
        work();
        const double wall = Wall() - wall0, cpu = Cpu() - cpu0;
        (reference ? refWall_ : wall_) += wall;
        (reference ? refCpu_ : cpu_) += cpu;
    }
    // Counters `<name>_ms`, `<refName>_ms` (per iteration, wall clock), `ratio`
    // and `cpu_ratio`.
    void Report(benchmark::State& state, const std::string& name, const std::string& refName) const {
        const double n = static_cast<double>(state.iterations());
        if (n == 0 || refWall_ <= 0 || refCpu_ <= 0) return;
        state.counters[name + "_ms"] = wall_ / n * 1e3;
        state.counters[refName + "_ms"] = refWall_ / n * 1e3;
        state.counters["ratio"] = wall_ / refWall_;
        state.counters["cpu_ratio"] = cpu_ / refCpu_;
    }

private:
    static double Wall() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    static double Cpu() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double wall_ = 0, refWall_ = 0, cpu_ = 0, refCpu_ = 0;
};

}  // namespace qirel::bench
