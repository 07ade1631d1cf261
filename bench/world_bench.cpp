// The world's costly operations: carving a cave, the kobolds' sight, a path
// across the whole cave, and one busy turn (ten kobolds, six hunting
// adventurers, twenty critters). A turn runs after a key press, within one
// frame; it must stay well under a millisecond.

#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <utility>

#include "content/definitions.h"
#include "content/word_list.h"
#include "platform/silent_audio.h"
#include "sound/sound_system.h"
#include "world/cave_map.h"
#include "core/random.h"
#include "world/world.h"

namespace {

bm::RandomGenerator seeded(uint32_t tick) {
    bm::RandomGenerator random;
    random.seed_random([tick] { return tick; });
    return random;
}

struct BenchWorld {
    explicit BenchWorld(uint32_t tick) : random(seeded(tick)) {
        bm::KoboldDef& whelp = world.defs.add_kobold_def("WHELP");
        whelp.name = "Whelp";
        whelp.xp = 3;
        bm::KoboldDef& grubber = world.defs.add_kobold_def("GRUBBER");
        grubber.name = "Grubber";
        grubber.xp = 5;
        grubber.predecessor = "WHELP";
        bm::AdventurerDef& sellsword = world.defs.add_adventurer_def("SELLSWORD");
        sellsword.name = "Sellsword";
        world.map.generate(random);
    }

    size_t count(bm::UnitKind kind) const {
        size_t n = 0;
        for (const auto& unit : world.units) n += unit->kind == kind;
        return n;
    }

    // Tops the cave up to ten kobolds, six adventurers and twenty critters.
    void fill() {
        while (count(bm::UnitKind::Kobold) < 10) {
            world.new_unit(bm::UnitKind::Kobold, world.new_kobold().id).place_randomly(world);
        }
        while (count(bm::UnitKind::Adventurer) < 6) {
            world.new_unit(bm::UnitKind::Adventurer, world.new_adventurer().id).place_randomly(world);
        }
        while (count(bm::UnitKind::Critter) < 20) {
            // Only records count towards the birth limit; keep them at 20.
            int32_t id = world.critters.size() < 20 ? world.new_critter().id : world.critters.back()->id;
            world.new_unit(bm::UnitKind::Critter, id).place_randomly(world);
        }
        world.selected_kobold = world.kobolds.back()->id;
    }

    platform::SilentAudio audio;
    bm::SoundSystem sound{audio};
    bm::RandomGenerator random;
    bm::WordLists words;
    bm::SoundRequests sounds{sound, random};
    bm::World world{random, sounds, words};
};

void BM_Generate(benchmark::State& state) {
    bm::RandomGenerator random = seeded(123456789);
    bm::CaveMap map;
    for (auto _ : state) {
        map.generate(random);
        benchmark::DoNotOptimize(map.cells.data());
    }
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdateVisibilityTenKobolds(benchmark::State& state) {
    BenchWorld bench(987654321);
    for (int i = 0; i < 10; ++i) {
        bench.world.new_unit(bm::UnitKind::Kobold, bench.world.new_kobold().id).place_randomly(bench.world);
    }
    for (auto _ : state) {
        bench.world.map.update_visibility(bench.world.units);
        benchmark::DoNotOptimize(bench.world.map.visibility.data());
    }
}
BENCHMARK(BM_UpdateVisibilityTenKobolds)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From the first entrance to the open cell farthest from it.
void BM_BuildPathAcrossTheCave(benchmark::State& state) {
    BenchWorld bench(555555555);
    bm::CaveMap& map = bench.world.map;
    const int fx = map.entrance_x[0];
    const int fy = map.entrance_y[0];
    std::array<int, bm::MAP_CELLS> distance;
    distance.fill(-1);
    std::deque<std::pair<int, int>> queue{{fx, fy}};
    distance[bm::CaveMap::index(fx, fy)] = 0;
    std::pair<int, int> far{fx, fy};
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        far = {x, y};
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                int nx = x + dx;
                int ny = y + dy;
                if (!bm::CaveMap::inside(nx, ny) || distance[bm::CaveMap::index(nx, ny)] != -1) continue;
                if (bm::CaveMap::is_wall(map.cell(nx, ny))) continue;
                distance[bm::CaveMap::index(nx, ny)] = distance[bm::CaveMap::index(x, y)] + 1;
                queue.push_back({nx, ny});
            }
        }
    }
    bm::Unit walker;
    walker.kind = bm::UnitKind::Adventurer;
    std::vector<int16_t> path_x;
    std::vector<int16_t> path_y;
    for (auto _ : state) {
        map.build_path(fx, fy, far.first, far.second, path_x, path_y, &walker, bench.random);
        benchmark::DoNotOptimize(path_x.data());
    }
    state.counters["steps"] = static_cast<double>(path_x.size());
}
BENCHMARK(BM_BuildPathAcrossTheCave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RunTurnBusy(benchmark::State& state) {
    BenchWorld bench(246813579);
    bm::World& world = bench.world;
    // No new groups: the cave stays as full as it is kept below.
    world.arrival_countdown = 1 << 30;
    bench.fill();
    for (auto _ : state) {
        world.turn_pending = 1;
        world.run_turn();
        if (bench.count(bm::UnitKind::Kobold) < 10 || bench.count(bm::UnitKind::Adventurer) < 6 ||
            bench.count(bm::UnitKind::Critter) < 20) {
            state.PauseTiming();
            bench.fill();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RunTurnBusy)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
