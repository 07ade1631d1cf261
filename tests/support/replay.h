#pragma once
// Puts a possibly damaged file where the game keeps its saved game or its
// roll, and does everything the game does with it: resume or start a game
// and play some turns, leave it (which writes the files again), and show the
// roll in both views. Shared by the damaged-file test and the fuzz target,
// so it uses nothing of the test framework and builds no Game. Call it
// inside a scratch working directory.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "interface/interface.h"
#include "interface/screen_context.h"
#include "persist/file_game_store.h"
#include "persist/saved_game.h"
#include "screens/high_score_screen.h"
#include "world/world.h"

namespace test_support {

inline void put_file(const std::string& path, const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline constexpr int REPLAY_TURNS = 3;

// Reads the real files; writes them only when asked, since every write is
// synced to disk and a corpus of a thousand files would spend its time there.
class ReplayStore final : public bm::GameStore {
public:
    explicit ReplayStore(bm::FileGameStore& files) : files_(files) {}
    // A file that does not load begins a new game, as open_game would, but
    // in `new_cave` when one is given: carving a cave for each damaged file
    // would cost more than everything else.
    bool load_game(bm::World& world) override {
        if (files_.load_game(world)) return true;
        if (!new_cave) return false;
        world.map = *new_cave;
        world.next_unit_id = world.next_kobold_id = world.next_adventurer_id = world.next_critter_id = 0;
        files_.load_scores(world);
        world.create_starting_kobolds();
        world.arrival_countdown = bm::ARRIVAL_INTERVAL;
        world.mode = bm::WorldMode::Naming;
        return true;
    }
    void save_game(bm::World& world) override {
        if (write) files_.save_game(world);
    }
    void load_scores(bm::World& world) override { files_.load_scores(world); }
    void save_scores(bm::World& world) override {
        if (write) files_.save_scores(world);
    }
    void delete_game() override { files_.delete_game(); }
    void read_roll(const bm::Definitions& defs, bm::AdventurerList& roll) { files_.read_roll(defs, roll); }

    bool write = false;
    const bm::CaveMap* new_cave = nullptr;

private:
    bm::FileGameStore& files_;
};

// The file as save.dat: Play resumes it, the game goes on, and is left
// (saved, or over and recorded when no kobold is left).
inline void replay_saved_game(bm::World& world, ReplayStore& store, const std::string& bytes) {
    std::filesystem::remove(bm::SCORE_PATH);
    put_file(bm::SAVE_PATH, bytes);
    world.set_store(&store);
    world.open_game();
    for (int turn = 0; turn < REPLAY_TURNS; ++turn) world.run_turn();
    world.leave_game();
    world.set_store(nullptr);
}

// The file as score.dat: the high-score screen in both views, then a new
// game in `cave` (carving one each time would cost more than the rest) with
// the roll's adventurers arriving in its first turn.
inline void replay_roll(bm::ScreenContext& context, bm::World& world, ReplayStore& store, const bm::CaveMap& cave,
                        const std::string& bytes) {
    std::filesystem::remove(bm::SAVE_PATH);
    put_file(bm::SCORE_PATH, bytes);
    {
        bm::HighScoreScreen screen(context, [&](bm::AdventurerList& roll) { store.read_roll(world.defs, roll); });
        context.interface.current = bm::KeyEvent{};
        screen.logic();
        const int32_t shown = static_cast<int32_t>(std::min<size_t>(screen.ranking.size(), 40));
        for (int32_t i = 0; i < shown; ++i) {
            screen.cursor = i;
            screen.logic();
            screen.selected = i;
            screen.kill_scroll = 0;
            screen.logic();
            screen.selected = -1;
        }
    }
    // A new game as open_game makes one, but in the given cave.
    world.set_store(&store);
    world.reset();
    world.map = cave;
    world.next_unit_id = world.next_kobold_id = world.next_adventurer_id = world.next_critter_id = 0;
    store.load_scores(world);
    world.create_starting_kobolds();
    world.arrival_countdown = 0;
    world.map.update_visibility(world.units);
    for (int turn = 0; turn < REPLAY_TURNS; ++turn) world.run_turn();
    while (!world.kobolds.empty()) world.kobolds.pop_back();  // the game is over: the roll is retired
    world.leave_game();
    world.set_store(nullptr);
}

}  // namespace test_support
