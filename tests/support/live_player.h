#pragma once
// Plays the real game in this process through the scripted back end, one
// step at a time: the test sends script text, the game runs it in its own
// thread, and the test looks at the game between steps. The two threads
// never touch the game at the same time.

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "interface/key_names.h"
#include "platform/headless/headless_platform.h"
#include "screens/game_screen.h"
#include "screens/guided_game_screen.h"
#include "shell/game.h"
#include "support/run_game.h"

namespace test_support {

class LivePlayer {
public:
    // `guided`: with the guided interface on (the settings are read as the
    // game starts, in its thread). The script's dumps go to `out` (a file
    // in the working directory).
    explicit LivePlayer(uint32_t seed, bool guided = false, const char* out = NULL_DEVICE)
        : sink_(std::fopen(out, "w")),
          platform_(std::string(), sink_, true, seed, bm::resolve_script_key_token),
          game_(platform_, "--headless") {
        sandbox_.set_guided_interface(guided);
        platform_.set_line_source([this] { return next_script(); });
        thread_ = std::thread([this] {
            status_ = game_.run();
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            changed_.notify_all();
        });
    }
    ~LivePlayer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }
    LivePlayer(const LivePlayer&) = delete;
    LivePlayer& operator=(const LivePlayer&) = delete;

    // Runs script text and returns once the game has done all of it (or ended).
    void send(const std::string& script) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return finished_ || waiting_ > served_; });
        if (finished_) return;
        pending_ = script;
        has_pending_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return finished_ || (!has_pending_ && waiting_ > served_); });
    }
    void key(const std::string& token, int frames = 2) {
        send("key " + token + "\nframes " + std::to_string(frames) + "\n");
    }

    bool finished() {
        std::lock_guard<std::mutex> lock(mutex_);
        return finished_;
    }
    int status() const { return status_; }
    // The guided game on top of the stack, or null.
    bm::GuidedGameScreen* guided_screen() { return dynamic_cast<bm::GuidedGameScreen*>(game_.interface.top_screen()); }
    bm::Game& game() { return game_; }
    GameSandbox& sandbox() { return sandbox_; }
    std::string row(int r) const { return game_.screen.row_text(r); }
    uint32_t last_tick() const { return static_cast<uint32_t>(platform_.frames_run() - 1) * 10u; }
    // The guided message history of the game being played, one message a
    // line; "(no game screen)" when no guided game is on top.
    std::string guided_history() {
        bm::GuidedGameScreen* guided = guided_screen();
        if (!guided) return "(no game screen)";
        std::string text;
        for (const bm::LoggedMessage& message : guided->log.history()) text += message.text + "\n";
        return text;
    }

private:
    std::string next_script() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return has_pending_ || done_; });
        if (!has_pending_) return std::string();
        has_pending_ = false;
        ++served_;
        return pending_;
    }

    GameSandbox sandbox_;  // the working directory, made before the game starts
    std::FILE* sink_;
    platform::HeadlessPlatform platform_;
    bm::Game game_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string pending_;
    bool has_pending_ = false, done_ = false, finished_ = false;
    long waiting_ = 0, served_ = 0;
    int status_ = -1;
};

// The open game's cave made one open room (columns 1 to 59, rows 1 to 20)
// holding only what a test puts there, with no party due for a long while;
// with an entrance given, the cave's one entrance stands there.
inline bm::World& stage_open_room(bm::World& world, int entrance_x = -1, int entrance_y = -1) {
    world.units.clear();
    world.map.clear_pits();
    world.map.cells.fill(bm::CellKind::Rock);
    for (int x = 1; x < 60; ++x)
        for (int y = 1; y < 21; ++y) world.map.set_cell(x, y, bm::CellKind::Floor);
    if (entrance_x >= 0) {
        world.map.entrance_x = {static_cast<int16_t>(entrance_x)};
        world.map.entrance_y = {static_cast<int16_t>(entrance_y)};
        world.map.set_cell(entrance_x, entrance_y, bm::CellKind::Entrance);
    }
    world.arrival_countdown = 1000;
    return world;
}

}  // namespace test_support
