// Whole games with the shipped creature types and word lists: a simple
// player moves kobolds about, covers pits, picks up and throws critters, and
// turns run until every kobold is dead. Played under the sanitizers, this is
// where faults of the turn show themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/critter_text.h"
#include "content/text.h"
#include "support/temp_dir.h"
#include "world/world.h"
#include "world/world_fixture.h"

namespace {

using bm::CaveMap;
using bm::CellKind;
using bm::UnitKind;

// The adventurer roll, kept in memory from one game to the next.
class MemoryScores final : public bm::GameStore {
public:
    void load_scores(bm::World& world) override {
        for (const bm::Adventurer& kept : roll) {
            bm::Adventurer& adventurer = world.restore_adventurer();
            adventurer = kept;
            if (adventurer.id >= world.next_adventurer_id) world.next_adventurer_id = adventurer.id + 1;
        }
    }
    void save_scores(bm::World& world) override {
        roll.clear();
        for (const auto& adventurer : world.adventurers) {
            roll.push_back(*adventurer);
            roll.back().known_pit_x.clear();
            roll.back().known_pit_y.clear();
            roll.back().target_announced = 0;
        }
    }

    std::vector<bm::Adventurer> roll;
};

// What the player does with one kobold before a turn runs, through the
// same actions the game screen maps its commands to.
void player_acts(bm::World& world, bm::RandomGenerator& player, int turn) {
    if (world.kobolds.empty()) return;
    const int32_t kobold = world.kobolds[static_cast<size_t>(turn) % world.kobolds.size()]->id;
    const bm::Unit* unit = nullptr;
    for (const auto& candidate : world.units)
        if (candidate->kind == UnitKind::Kobold && candidate->link == kobold) unit = candidate.get();
    if (!unit) return;

    if (world.map.cell(unit->x, unit->y) == CellKind::OpenPit && player.random_below(2) == 0 && world.cover_pit(kobold))
        return;
    if (world.pick_up_critter(kobold)) return;
    if (world.begin_throw(kobold)) {
        world.aim_previous_target();  // the last in line of sight
        if (world.throw_critter(kobold)) return;
    }
    const int16_t dx = static_cast<int16_t>(static_cast<int>(player.random_below(3)) - 1);
    const int16_t dy = static_cast<int16_t>(static_cast<int>(player.random_below(3)) - 1);
    world.move_kobold(kobold, dx, dy);
}

template <class List>
bool ascending(const List& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i - 1]->id >= list[i]->id) return false;
    }
    return true;
}

void check_world(const bm::World& world) {
    for (const auto& unit : world.units) {
        ASSERT_TRUE(CaveMap::inside(unit->x, unit->y));
        CellKind cell = world.map.cell(unit->x, unit->y);
        ASSERT_NE(cell, CellKind::Rock);
        switch (unit->kind) {
            case UnitKind::Kobold:
                ASSERT_NE(cell, CellKind::Entrance);
                ASSERT_NE(world.find_kobold(unit->link), nullptr);
                for (const auto& other : world.units) {
                    if (other.get() == unit.get() || other->x != unit->x || other->y != unit->y) continue;
                    // Kobolds never share a cell with a kobold, and one that
                    // shared a cell with an adventurer would be dead.
                    ASSERT_EQ(other->kind, UnitKind::Critter);
                }
                break;
            case UnitKind::Adventurer: {
                const bm::Adventurer* adventurer = world.find_adventurer(unit->link);
                ASSERT_NE(adventurer, nullptr);
                ASSERT_TRUE(adventurer->death_text.empty());
                break;
            }
            case UnitKind::Critter:
                ASSERT_NE(cell, CellKind::Entrance);
                ASSERT_NE(world.find_critter(unit->link), nullptr);
                break;
        }
    }
    ASSERT_LE(world.critters.size(), 20u);
    ASSERT_TRUE(ascending(world.kobolds));
    ASSERT_TRUE(ascending(world.adventurers));
    ASSERT_TRUE(ascending(world.critters));
    ASSERT_TRUE(ascending(world.units));
}

struct GameRecord {
    std::vector<int> turns;  // per game
    uint64_t digest = 1469598103934665603ull;
    size_t adventurers = 0;
    int deaths = 0;
    size_t returned = 0;  // adventurers of earlier games seen in the cave again

    void mix(uint64_t value) { digest = (digest ^ value) * 1099511628211ull; }
};

GameRecord play_games(uint32_t seed, int games) {
    test_support::WorldFixture fixture(seed);
    bm::World& world = fixture.world;
    world.defs.load_object_files();
    bm::create_word_lists(fixture.words);
    EXPECT_FALSE(world.defs.kobold_defs().empty());
    MemoryScores scores;
    world.set_store(&scores);
    bm::RandomGenerator player = test_support::spread_seed(seed + 1000);

    GameRecord record;
    for (int game = 0; game < games; ++game) {
        world.open_game();
        const int32_t first_new_id = world.next_adventurer_id;
        std::set<int32_t> back_again;
        world.mode = bm::WorldMode::Playing;
        world.map.cave_name = "Game " + std::to_string(game);
        int turn = 0;
        while (!world.kobolds.empty() && turn < 8000) {
            player_acts(world, player, turn);
            world.turn_pending = 1;
            world.run_turn();
            ++turn;
            check_world(world);
            if (testing::Test::HasFatalFailure()) return record;
            for (const auto& unit : world.units) {
                record.mix(uint64_t(uint32_t(unit->id)) << 32 | uint32_t(uint16_t(unit->x)) << 16 | uint16_t(unit->y));
                if (unit->kind == UnitKind::Adventurer && unit->link < first_new_id) back_again.insert(unit->link);
            }
        }
        record.returned += back_again.size();
        record.turns.push_back(turn);
        for (const auto& adventurer : world.adventurers) record.deaths += !adventurer->death_text.empty();
        world.leave_game();
        EXPECT_TRUE(world.units.empty());
        record.adventurers = scores.roll.size();
    }
    return record;
}

class WholeGames : public testing::Test {
protected:
    // The creature types and word lists as shipped; anything the game writes
    // stays in the temporary folder.
    WholeGames() {
        for (const char* folder : {"data/objects", "data/text"}) {
            std::filesystem::create_directories(dir_.path() / folder);
            std::filesystem::copy(std::filesystem::path(BURROWMIRE_SOURCE_DIR) / folder, dir_.path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }
    test_support::TempDir dir_;
};

TEST_F(WholeGames, RunToTheLastKoboldWithoutFault) {
    GameRecord record = play_games(2024, 3);
    ASSERT_EQ(record.turns.size(), 3u);
    int total = 0;
    for (int turns : record.turns) {
        EXPECT_LT(turns, 8000);  // every game ends
        total += turns;
    }
    EXPECT_GT(total, 1000);
    EXPECT_GT(record.deaths, 0);
    EXPECT_GT(record.adventurers, 0u);
    EXPECT_GT(record.returned, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / bm::ERROR_LOG_PATH));
}

TEST_F(WholeGames, ReplayIdenticallyFromTheSameNumbers) {
    GameRecord first = play_games(99, 2);
    GameRecord second = play_games(99, 2);
    EXPECT_EQ(first.turns, second.turns);
    EXPECT_EQ(first.digest, second.digest);
    GameRecord other = play_games(100, 1);
    EXPECT_NE(first.digest, other.digest);
}

}  // namespace
