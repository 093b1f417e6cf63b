// The machine's thread against an indicator on a socket that answers every
// poll at once: the time from a reply's write to the end of its limit check
// on the machine's thread.
//   BM_ReplyToCheck/0  the event thread runs its loop (the reference)
//   BM_ReplyToCheck/1  the event thread held (asleep, no event handled)
//   BM_ReplyToCheck/2  every processor busy with a spinning thread each, the
//                      event thread running its loop
// Each run measures the reference first, then its own case, on as many
// readings each; the figures are the case's mean and 99th percentile in
// microseconds and their ratios to the reference's.
// Run: build/bench/bench_machine_thread
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "core/calibration_records.h"
#include "core/records.h"
#include "core/settings_record.h"
#include "machine/indicator_commands.h"
#include "machine/ui/machine_thread.h"
#include "bench_support.h"

namespace {

using namespace qirel;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Answers "L0" and "S0" at once, noting when each reply went.
class Responder {
public:
    Responder() {
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_);
        thread_ = std::thread([this] { Run(); });
    }
    ~Responder() {
        done_ = true;
        thread_.join();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int ProgramEnd() const { return fds_[0]; }
    // The write time of the oldest reply not yet checked.
    bool Take(double& written) {
        std::lock_guard lock(mutex_);
        if (sent_.empty()) return false;
        written = sent_.front();
        sent_.pop_front();
        return true;
    }

private:
    void Run() {
        std::string pending;
        while (!done_) {
            pollfd p{fds_[1], POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(fds_[1], buf, sizeof buf);
            if (n <= 0) continue;
            pending.append(buf, static_cast<std::size_t>(n));
            for (std::size_t at; (at = pending.find_first_of("LS")) != std::string::npos && pending.size() >= at + 2;) {
                const char head = pending[at];
                pending.erase(0, at + 2);
                const std::string reply = std::string(1, head) + "0 +0000102\x03";
                {
                    std::lock_guard lock(mutex_);
                    sent_.push_back(Now());
                }
                [[maybe_unused]] const ssize_t w = ::write(fds_[1], reply.data(), reply.size());
            }
        }
    }

    int fds_[2] = {-1, -1};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::deque<double> sent_;
    std::thread thread_;
};

struct Figures {
    double mean = 0;
    double p99 = 0;
};

// `readings` checks measured; `hold` keeps the event thread from its loop.
Figures Measure(int readings, bool hold) {
    SetCalibrationDefaults();
    tSettings().TestKind = 0;
    tSettings().Limit[0].LoadMax.fill(1e9);
    tSettings().Limit[0].Enable = {-1, 0, 0, 0};
    Responder responder;
    MachineThread machine(MachineRecords::OfProgram());
    std::mutex mutex;
    std::vector<double> delays;
    std::atomic<int> checked{0};
    machine.CheckedOnThread = [&](double) {
        const double now = Now();
        double written = 0;
        if (!responder.Take(written)) return;
        std::lock_guard lock(mutex);
        delays.push_back(now - written);
        ++checked;
    };
    machine.Start(DescriptorPort(responder.ProgramEnd()));
    MachineCommands(machine).StartPolling(0);
    // The first readings settle the poll; then the measured ones.
    const int skip = 50;
    QElapsedTimer bound;
    bound.start();
    while (checked.load() < skip + readings && bound.elapsed() < 120000) {
        if (hold) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        else QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::vector<double> d;
    {
        std::lock_guard lock(mutex);
        d.assign(delays.begin() + std::min<std::size_t>(skip, delays.size()), delays.end());
    }
    Figures f;
    if (d.empty()) return f;
    std::sort(d.begin(), d.end());
    f.mean = std::accumulate(d.begin(), d.end(), 0.0) / static_cast<double>(d.size());
    f.p99 = d[std::min(d.size() - 1, d.size() * 99 / 100)];
    return f;
}

void BM_ReplyToCheck(benchmark::State& state) {
    const int readings = 2000;
    for (auto _ : state) {
        Records records;
        RecordsInUse inUse(records);
        const Figures reference = Measure(readings, false);
        std::atomic<bool> spin{state.range(0) == 2};
        std::vector<std::thread> busy;
        if (spin) {
            const unsigned n = std::max(1u, std::thread::hardware_concurrency());
            for (unsigned i = 0; i < n; ++i)
                busy.emplace_back([&] {
                    volatile unsigned long x = 0;
                    while (spin.load(std::memory_order_relaxed)) x = x + 1;
                });
        }
        const auto start = std::chrono::steady_clock::now();
        const Figures f = Measure(readings, state.range(0) == 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        spin = false;
        for (std::thread& t : busy) t.join();
        state.counters["mean_us"] = f.mean * 1e6;
        state.counters["p99_us"] = f.p99 * 1e6;
        state.counters["ref_mean_us"] = reference.mean * 1e6;
        state.counters["ratio_mean"] = reference.mean > 0 ? f.mean / reference.mean : 0.0;
        state.counters["ratio_p99"] = reference.p99 > 0 ? f.p99 / reference.p99 : 0.0;
    }
}
BENCHMARK(BM_ReplyToCheck)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The application lives in main, so it goes before Qt's own globals at exit.
int main(int argc, char** argv) { return qirel::bench::RunWindowBenchmarks(argc, argv); }
