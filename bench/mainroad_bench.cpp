// The main road of the sample content as fast as frames go: simulated game time over the wall time
// of the whole run (the service's start and stop included), and of the frame loop alone. The goal,
// at least 250x, is for the whole `lessonhub --quiet` process, timed from outside (median of 10).
#include <benchmark/benchmark.h>

#include "app/Player.h"

namespace {

void BM_MainRoad(benchmark::State& state) {
    double game = 0, wall = 0, loop = 0;
    int exitCode = 0;
    for (auto _ : state) {
        lh::app::PlayerOptions options;
        options.dataPath = LH_SAMPLE_CONTENT_DIR;
        options.quiet = true;
        auto r = lh::app::Player::Run(options);
        game += r.gameSeconds;
        wall += r.wallSeconds;
        loop += r.loopWallSeconds;
        exitCode |= r.exitCode;
    }
    state.counters["speedup"] = wall > 0 ? game / wall : 0;
    state.counters["loop_speedup"] = loop > 0 ? game / loop : 0;
    state.counters["passed"] = exitCode == 0 ? 1 : 0;
    state.counters["roads"] = static_cast<double>(state.iterations());
}
// Several roads in one process: each run resets the runtime, and every static resets with it.
BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
