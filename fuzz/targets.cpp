#include "targets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/definitions.h"
#include "content/word_list.h"
#include "fuzz_input.h"
#include "interface/commands.h"
#include "interface/interface.h"
#include "interface/interface_file.h"
#include "interface/key_names.h"
#include "platform/headless/headless_platform.h"
#include "record/play_data.h"
#include "record/recording_format.h"
#include "record/replayer.h"
#include "render/bitmap.h"
#include "sample_world.h"
#include "shell/settings.h"
#include "support/fake_platform.h"
#include "support/replay.h"
#include "support/screen_fixture.h"
#include "system/files.h"

namespace fuzz_targets {

namespace {

std::string as_text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void put(const std::string& path, const uint8_t* data, size_t size) {
    test_support::put_file(path, as_text(data, size));
}

// A world with the sample types, and a cave carved once.
struct PersistHarness {
    PersistHarness() {
        // Monsters, so that retirements at a game's end have parties to fight.
        bm::MonsterDef& rat = player.world.defs.add_monster_def("RAT");
        rat.name = "Rat";
        rat.xp = 1;
        bm::MonsterDef& chief = player.world.defs.add_monster_def("CHIEF");
        chief.name = "Rat Chief";
        chief.xp = 7;
        chief.subordinate_ids = {"RAT"};
        chief.subordinate_chances = {80};
        chief.subordinate_min = {1};
        chief.subordinate_max = {4};
        player.world.map.generate(player.random);
        cave = player.world.map;
        player.world.reset();
        store.new_cave = &cave;
    }
    test_support::ScreenFixture screens;
    test_support::PersistWorld player{11};
    bm::CaveMap cave;
    bm::FileGameStore files;
    test_support::ReplayStore store{files};
};

PersistHarness& persist_harness() {
    static PersistHarness* harness = new PersistHarness;
    return *harness;
}

// The file as it lies on disk, or a plain stream made into one block.
std::string persist_file(const uint8_t* data, size_t size, uint8_t& mode) {
    mode = data[0];
    const std::string rest = as_text(data + 1, size - 1);
    return (mode & fuzz_input::PLAIN_STREAM) ? fuzz_input::one_block(rest) : rest;
}

// Damaged files are moved aside; the next input must not find them.
void clear_save_folder() {
    for (const std::string& name : platform::list_directory("data/save")) platform::remove_file("data/save/" + name);
}

}  // namespace

void settings(const uint8_t* data, size_t size) {
    put("init.txt", data, size);
    bm::InitSettings settings;
    bm::DisplaySettings display;
    bm::read_init_file("init.txt", settings, display);
}

void interface_file(const uint8_t* data, size_t size) {
    put("interface.txt", data, size);
    test_support::ScreenFixture screens;
    bm::Interface& interface = screens.interface;
    bm::read_interface_file(interface, "interface.txt");
    // What the game writes back must read the same.
    const std::string text = bm::interface_file_text(interface);
    test_support::put_file("interface.txt", text);
    bm::read_interface_file(interface, "interface.txt");
    // The guided screen's merge into the same file must read back to the
    // bindings it was given.
    test_support::put_file("interface.txt", bm::merged_interface_file_text(as_text(data, size), interface));
    test_support::ScreenFixture again;
    bm::read_interface_file(again.interface, "interface.txt");
    for (int16_t k = 0; k < bm::command_count(); ++k)
        if (again.interface.bindings[k].key != interface.bindings[k].key ||
            again.interface.bindings[k].shift != interface.bindings[k].shift) {
            std::fprintf(stderr, "The merged file binds %s otherwise.\n", bm::command_token(k).c_str());
            std::abort();
        }
}

void definitions(const uint8_t* data, size_t size) {
    // The input joins a small kobold tree and a class tree, so that whatever
    // kind of file it is, the rules below have every kind to work with.
    std::filesystem::remove_all(bm::OBJECT_FOLDER);
    const std::string folder = std::string(bm::OBJECT_FOLDER) + "/";
    test_support::put_file(folder + "a_kobolds.txt",
                           "[OBJECT:KOBOLD]\n[KOBOLD:WHELP][NAME:Whelp][XP:1]\n"
                           "[KOBOLD:BIG][NAME:Big][PREDECESSOR:WHELP][XP:30]\n");
    test_support::put_file(folder + "b_adventurers.txt",
                           "[OBJECT:ADVENTURER]\n[ADVENTURER:LAD][NAME:Lad][XP:0]\n"
                           "[ADVENTURER:HERO][NAME:Hero][PREDECESSOR:LAD][XP:40][TITLE:Sir]\n");
    put(folder + "c_fuzzed.txt", data, size);
    test_support::PersistWorld sample{3};
    bm::World& world = sample.world;
    world.defs = bm::Definitions();
    world.defs.load_object_files();
    // Everything the rules ask of the types: first picks, promotions, and a
    // retirement that spends a large budget on monster parties.
    bm::Adventurer& adventurer = world.new_adventurer();
    adventurer.xp_budget = 100000;
    for (int i = 0; i < 3; ++i) {
        if (const bm::KoboldDef* kobold = world.defs.pick_first_kobold_def(world.random))
            adventurer.record_kill(world, kobold->name, kobold->xp);
    }
    adventurer.retire(world);
}

void word_list(const uint8_t* data, size_t size) {
    put("words.txt", data, size);
    test_support::PersistWorld sample{5};
    bm::WordList list("words.txt", 0);
    list.count_lines();
    bm::WordPieces pieces;
    for (int i = 0; i < 4; ++i) list.pick_line(pieces, sample.random);
}

void bitmap(const uint8_t* data, size_t size) {
    put("picture.bmp", data, size);
    if (std::optional<bm::Bitmap> rgba = bm::read_bmp_rgba("picture.bmp"))
        bm::soften_edges(rgba->pixels.data(), rgba->width, rgba->height, true);
}

void script(const uint8_t* data, size_t size) {
    put("script.txt", data, size);
    auto file = std::make_unique<platform::InputFile>();
    if (!file->open("script.txt")) return;
    std::FILE* out = std::fopen("dump.txt", "wb");
    if (!out) return;
    platform::HeadlessPlatform headless(std::move(file), out, true, 1, bm::resolve_script_key_token);
    platform::WindowRequest window;
    window.width = 640;
    window.height = 300;
    headless.create_window(window);
    // A script may ask for a hundred million frames; a few thousand steps
    // reach every command.
    platform::Message message;
    for (int step = 0; step < 20000; ++step) {
        bool ended = false;
        while (headless.peek_message(message)) ended = ended || message.kind == platform::MessageKind::EndSession;
        if (ended) break;
        headless.frame_started();
    }
}

void saved_game(const uint8_t* data, size_t size) {
    if (size == 0) return;
    PersistHarness& harness = persist_harness();
    uint8_t mode = 0;
    const std::string file = persist_file(data, size, mode);
    clear_save_folder();
    test_support::replay_saved_game(harness.player.world, harness.store, file);
}

void high_scores(const uint8_t* data, size_t size) {
    if (size == 0) return;
    PersistHarness& harness = persist_harness();
    uint8_t mode = 0;
    const std::string file = persist_file(data, size, mode);
    clear_save_folder();
    test_support::replay_roll(harness.screens.context, harness.player.world, harness.store, harness.cave, file);
}

void recording(const uint8_t* data, size_t size) {
    if (size == 0) return;
    std::string bytes = as_text(data + 1, size - 1);
    if (data[0] & 1) {
        // Events behind a header that reads, so they are the part tried.
        bm::record::Header header;
        header.game_version = "fuzz";
        header.play_settings = "[KEY_HOLD_MS:150]\n[GUIDED_INTERFACE:NO]\n\n";
        header.data_hash = bm::record::play_data_hash(header.play_settings);
        bytes.insert(0, bm::record::encode_header(header));
    }
    test_support::put_file("game.bmrec", bytes);
    bm::record::Recording read;
    if (!bm::record::read_recording("game.bmrec", "fuzz", read).empty()) return;
    if (read.header.account.size() > bm::record::MAX_CARRIED_FILE_BYTES || read.body_at > read.bytes.size())
        std::abort();
    // Every event up to the playable end decodes, within what the file holds.
    bm::record::EventDecoder decoder(read.bytes, read.body_at, read.end);
    bm::record::Event event;
    while (decoder.next(event) == bm::record::EventDecoder::Result::Event) {
        if (decoder.position() > read.end) std::abort();
        if (event.kind == bm::record::EventKind::Settings && event.text.size() > bm::record::MAX_PLAY_SETTINGS_BYTES)
            std::abort();
        if (event.kind == bm::record::EventKind::Repeats && event.presses.size() > bm::record::MAX_REPEATS_A_FRAME)
            std::abort();
    }
}

}  // namespace fuzz_targets
