// The world's costly operations: carving a cave, the kobolds' sight, a path
// across the whole cave, and one busy turn (ten kobolds, six hunting
// adventurers, twenty critters). A turn runs after a key press, within one
// frame; it must stay well under a millisecond.
//
// Then the goals of long games, as ratios of processor time measured in one
// run (each pair takes turns, so the machine's load falls on both alike):
// a turn with 400 adventurers against one with 100; an arrival with a roll
// of 50,000 and 400 adventurers in the cave against 10 in it; and the worst
// turn of a 50,000-turn game against the worst of its first thousand.
//   build/bench/world_bench [--benchmark_filter=NONE to print the goals alone]

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

#include "content/definitions.h"
#include "content/word_list.h"
#include "core/random.h"
#include "platform/silent_audio.h"
#include "sound/sound_system.h"
#include "world/cave_map.h"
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

    // Tops the cave up to ten kobolds, `adventurers` adventurers and twenty critters.
    void fill(size_t adventurers = 6) {
        while (count(bm::UnitKind::Kobold) < 10) {
            world.new_unit(bm::UnitKind::Kobold, world.new_kobold().id).place_randomly(world);
        }
        while (count(bm::UnitKind::Adventurer) < adventurers) {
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

// Processor time of this thread alone, whatever else the machine runs.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Turns in two caves of ten kobolds, twenty critters and 100 or 400
// adventurers, taking turns; the kobolds the hunt kills come back between turns.
double crowded_turn_ratio() {
    constexpr size_t CROWDS[2] = {100, 400};
    BenchWorld caves[2] = {BenchWorld(13579), BenchWorld(13579)};
    double seconds[2] = {};
    for (int c = 0; c < 2; ++c) {
        caves[c].world.arrival_countdown = 1 << 30;
        caves[c].fill(CROWDS[c]);
    }
    for (int turn = 0; turn < 400; ++turn) {
        for (int c = 0; c < 2; ++c) {
            bm::World& world = caves[c].world;
            world.turn_pending = 1;
            const double start = thread_seconds();
            world.run_turn();
            if (turn >= 20) seconds[c] += thread_seconds() - start;
            caves[c].fill(CROWDS[c]);
        }
    }
    std::printf("turn with 100 adventurers %.1f us, with 400 %.1f us\n", seconds[0] / 380 * 1e6,
                seconds[1] / 380 * 1e6);
    return seconds[1] / seconds[0];
}

// A roll of 50,000 adventurers of earlier turns, all dead but those in the
// cave: an arrival reads every entry once.
double arrival_ratio() {
    constexpr int32_t ROLL = 50000;
    constexpr size_t CROWDS[2] = {10, 400};
    BenchWorld caves[2] = {BenchWorld(24680), BenchWorld(24680)};
    for (int c = 0; c < 2; ++c) {
        bm::World& world = caves[c].world;
        for (int32_t i = 0; i < ROLL; ++i) world.new_adventurer().death_text = " fell into a covered pit";
        caves[c].fill(CROWDS[c]);
        // Those in the cave are alive and on the roll.
        for (const auto& unit : world.units) {
            if (unit->kind == bm::UnitKind::Adventurer) world.find_adventurer(unit->link)->death_text.clear();
        }
    }
    double seconds[2] = {};
    for (int round = 0; round < 200; ++round) {
        for (int c = 0; c < 2; ++c) {
            bm::World& world = caves[c].world;
            const double start = thread_seconds();
            world.arrive_adventurers();
            seconds[c] += thread_seconds() - start;
            // The newcomers go again, so each round meets the same roll.
            while (world.units.back()->kind == bm::UnitKind::Adventurer &&
                   world.units.back()->link >= ROLL + int32_t(CROWDS[c])) {
                world.units.pop_back();
            }
            while (world.adventurers.size() > size_t(ROLL) + CROWDS[c]) world.adventurers.pop_back();
            world.next_adventurer_id = ROLL + int32_t(CROWDS[c]);
        }
    }
    std::printf("arrival with a roll of 50,000: 10 adventurers in the cave %.1f us, 400 %.1f us\n",
                seconds[0] / 200 * 1e6, seconds[1] / 200 * 1e6);
    return seconds[1] / seconds[0];
}

// 50,000 turns of one game that began with a roll of 50,000 from earlier
// games, one in ten of them alive: parties at the game's own interval, the
// oldest of more than 100 adventurers in the cave dying in a pit, and the
// kobolds the hunt kills coming back.
double stress_ratio() {
    constexpr int TURNS = 50000;
    BenchWorld bench(97531);
    bm::World& world = bench.world;
    for (int32_t i = 0; i < 50000; ++i) {
        bm::Adventurer& earlier = world.new_adventurer();
        if (i % 10 != 0) earlier.death_text = " fell into a covered pit";
    }
    bench.fill(100);
    double first_thousand = 0;
    double worst = 0;
    int worst_turn = 0;
    for (int turn = 0; turn < TURNS; ++turn) {
        world.turn_pending = 1;
        const double start = thread_seconds();
        world.run_turn();
        const double spent = thread_seconds() - start;
        if (turn < 1000) first_thousand = std::max(first_thousand, spent);
        if (spent > worst) {
            worst = spent;
            worst_turn = turn;
        }
        if (bench.count(bm::UnitKind::Adventurer) > 100) {
            for (const auto& unit : world.units) {
                if (unit->kind != bm::UnitKind::Adventurer) continue;
                if (bm::Adventurer* record = world.find_adventurer(unit->link)) record->die(world, false, "");
                world.remove_unit(unit.get());
                break;
            }
        }
        bench.fill(0);
    }
    std::printf(
        "50,000-turn game: worst of the first thousand turns %.2f ms, worst turn %.2f ms (turn %d), "
        "roll %zu\n",
        first_thousand * 1e3, worst * 1e3, worst_turn, world.adventurers.size());
    return worst / first_thousand;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double crowded = crowded_turn_ratio();
    const double arrival = arrival_ratio();
    const double stress = stress_ratio();
    std::printf("\ngoal ratio turn 400/100 adventurers: %.2f (goal 4.5 or less)\n", crowded);
    std::printf("goal ratio arrival 400/10 in the cave, roll of 50,000: %.2f (goal about 1)\n", arrival);
    std::printf("goal ratio worst turn of 50,000 / of the first 1,000: %.2f (goal 2 or less)\n", stress);
    return 0;
}
