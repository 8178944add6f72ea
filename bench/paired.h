// Two ways of doing one piece of work, timed by turns within one run. Whatever else the machine does
// meanwhile weighs on both alike, so their ratio holds where their times alone wander; the benchmark
// reports both times and the ratio of the second to the first.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

class Paired {
 public:
  // Runs the work and adds its time to the first or the second side; returns the seconds it took.
  template <class F>
  double First(F&& work) { return add(first_, work); }
  template <class F>
  double Second(F&& work) { return add(second_, work); }

  // Milliseconds per iteration of each side, and the second over the first.
  void Report(benchmark::State& state, const std::string& first, const std::string& second) const {
    const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters[first + "_ms"] = first_ * 1e3 / n;
    state.counters[second + "_ms"] = second_ * 1e3 / n;
    state.counters["ratio"] = first_ > 0 ? second_ / first_ : 0.0;
  }

 private:
  template <class F>
  static double add(double& total, F& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total += s;
    return s;
  }
  double first_ = 0;
  double second_ = 0;
};

}  // namespace bench
