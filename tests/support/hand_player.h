#pragma once
// A player at a window, in this process: the scripted back end with what a
// real window adds and the headless mode leaves out. Keys are held down (the
// window repeats them, as a system does, and the game sees them down), the
// window can take any size and be resized, the pointer moves in the
// window's own pixels, and the Settings screen offers what a window offers.
// Its script is the headless one with four more lines:
//   hold TOKEN          the key goes down and stays down
//   let TOKEN           the key comes up
//   window W H          the window is given W x H client pixels
//   at X Y              the pointer moves to that client pixel
// A game played here is recorded as a real one is; replay_recorded plays the
// recording back headless, as `--headless --replay` does.

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interface/key_names.h"
#include "platform/forwarding_platform.h"
#include "platform/headless/headless_platform.h"
#include "shell/recorded_run.h"
#include "support/run_game.h"

namespace test_support {

class HandPlayedPlatform final : public platform::ForwardingPlatform {
public:
    HandPlayedPlatform(platform::HeadlessPlatform& inner, const std::string& script)
        : ForwardingPlatform(inner), headless_(inner) {
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
        headless_.set_line_source([this] { return next_chunk(); });
    }

    platform::LiveAbilities live_abilities() const override { return {true, true, true, true}; }
    bool sizable_window() const override { return true; }
    bool resize_window(int width, int height) override {
        post(platform::MessageKind::SizeRestored, 0, width, height);
        return true;
    }
    uint16_t key_state(int key) override {
        return static_cast<uint16_t>(inner_.key_state(key) | (held_.count(key) ? 0x8000 : 0));
    }
    void frame_started() override {
        // A held key repeats as the system repeats it: the game ignores
        // these, and repeats by its own rule.
        for (int key : held_) {
            platform::Message again;
            again.kind = platform::MessageKind::KeyDown;
            again.key = key;
            again.repeat = true;
            inner_.post_message(again);
        }
        inner_.frame_started();
    }

    std::string problem;  // a line this player could not read

private:
    void post(platform::MessageKind kind, int key = 0, int x = 0, int y = 0) {
        platform::Message message;
        message.kind = kind;
        message.key = key;
        message.x = x;
        message.y = y;
        inner_.post_message(message);
    }
    // The headless lines up to the next line of this player's own, which is
    // done once the lines before it have run.
    std::string next_chunk() {
        std::string chunk;
        while (at_ < lines_.size()) {
            std::istringstream words(lines_[at_]);
            std::string command, first, second;
            words >> command >> first >> second;
            const bool own = command == "hold" || command == "let" || command == "window" || command == "at";
            if (own && !chunk.empty()) return chunk;
            ++at_;
            if (!own) {
                chunk += lines_[at_ - 1] + "\n";
                continue;
            }
            if (command == "window") {
                post(platform::MessageKind::SizeRestored, 0, std::stoi(first), std::stoi(second));
            } else if (command == "at") {
                post(platform::MessageKind::MouseMove, 0, std::stoi(first), std::stoi(second));
            } else {
                int key = 0;
                bool shift = false;
                if (!bm::resolve_script_key_token(first, key, shift)) problem = "no key " + first;
                if (command == "hold") {
                    post(platform::MessageKind::KeyDown, key);
                    held_.insert(key);
                } else {
                    post(platform::MessageKind::KeyUp, key);
                    held_.erase(key);
                }
            }
        }
        return chunk;
    }

    platform::HeadlessPlatform& headless_;
    std::vector<std::string> lines_;
    size_t at_ = 0;
    std::set<int> held_;
};

// The end of a run and what it showed last.
struct HandPlayed {
    int status = -1;
    std::string dumps;  // every dump of the script, as the headless mode writes them
    std::string problem;
};

inline constexpr const char* HAND_PLAYED_VERSION = "hand-played";

// Plays `script` with seed `seed` in the current directory, recorded to `recording`.
inline HandPlayed play_by_hand(const std::string& script, uint32_t seed, const std::string& recording) {
    HandPlayed played;
    std::FILE* out = std::fopen("hand_played.txt", "wb");
    {
        platform::HeadlessPlatform headless(std::string(), out, true, seed, bm::resolve_script_key_token);
        HandPlayedPlatform hand(headless, script);
        platform::LaunchOptions options;
        options.headless = true;
        options.seed = seed;
        options.seed_given = true;
        options.record_path = recording;
        played.status = bm::run_game_recorded(hand, options, "--hand-played", HAND_PLAYED_VERSION);
        played.problem = hand.problem;
    }
    played.dumps = read_whole("hand_played.txt");
    return played;
}

// Plays a recording back headless, as `--headless --replay FILE` does: the
// exit status and the final screen.
inline HandPlayed replay_recorded(const std::string& recording) {
    platform::LaunchOptions options;
    options.headless = true;
    options.replay_path = recording;
    options.out_path = "replayed.txt";
    HandPlayed replayed;
    replayed.status = bm::run_replay(options, HAND_PLAYED_VERSION, bm::resolve_script_key_token);
    replayed.dumps = read_whole("replayed.txt");
    return replayed;
}

}  // namespace test_support
