// Whole-process time of corvenda against a minimal C program that writes the same lines:
// both are started alternately, standard output on /dev/null, and the medians compared.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Starts the program, waits for it to end and answers the elapsed wall-clock time in
// microseconds; a run that fails ends the benchmark.
double runOnce(const char* path, const posix_spawn_file_actions_t& toDevNull) {
  char* argv[] = {const_cast<char*>(path), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, path, &toDevNull, nullptr, argv, environ) != 0) std::abort();
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

double median(std::vector<double> samples) {
  auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

// One iteration starts each program once, alternating which goes first, so that drift in the
// machine's load affects both alike.
void BM_StartupAgainstMinimalC(benchmark::State& state) {
  posix_spawn_file_actions_t toDevNull;
  posix_spawn_file_actions_init(&toDevNull);
  posix_spawn_file_actions_addopen(&toDevNull, 1, "/dev/null", O_WRONLY, 0);
  std::vector<double> corvenda;
  std::vector<double> minimal;
  bool corvendaFirst = true;
  for (auto _ : state) {
    if (corvendaFirst) corvenda.push_back(runOnce(QZB_CORVENDA, toDevNull));
    minimal.push_back(runOnce(QZB_MINIMAL_REPORT, toDevNull));
    if (!corvendaFirst) corvenda.push_back(runOnce(QZB_CORVENDA, toDevNull));
    corvendaFirst = !corvendaFirst;
  }
  posix_spawn_file_actions_destroy(&toDevNull);
  double corvendaMedian = median(corvenda);
  double minimalMedian = median(minimal);
  state.counters["corvenda_us"] = corvendaMedian;
  state.counters["minimal_c_us"] = minimalMedian;
  state.counters["ratio"] = corvendaMedian / minimalMedian;
}
BENCHMARK(BM_StartupAgainstMinimalC)
    ->Iterations(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
