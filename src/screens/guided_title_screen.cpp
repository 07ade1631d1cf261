/*
 * Shows the guided title menu, one frame per call of logic(). Whenever the screen runs after a
 * frame it did not run in, it re-reads the saved game and rebuilds shown_ from the ENTRIES table,
 * keeping Watch only when a recorded game is offered. The selection, mouse hits and choose() all
 * index that shown list. Each frame draws the menu, the resume and sound lines and the How to Play
 * row, then acts on the input.
 */
#include "screens/guided_title_screen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/game_version.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/how_to_play_screen.h"
#include "screens/menu_look.h"
#include "screens/options_screen.h"

namespace bm {

namespace {

// The menu, top to bottom; a new entry is one more line here and one more
// case in choose().
enum class TitleAction : uint8_t { Play, HighScores, Watch, Settings, Quit };
struct TitleEntry {
    const char* text;
    int32_t row;
    int32_t column;
    TitleAction action;
};
// The columns put each text near the middle of 80: "Play", 4 wide, at 38 and "Settings", 8 wide,
// at 36.
constexpr TitleEntry ENTRIES[] = {
    {"Play", TitleScreen::PLAY_ROW, 38, TitleAction::Play},
    {"View High Scores", TitleScreen::HIGH_SCORES_ROW, 32, TitleAction::HighScores},
    {"Watch the Last Game", GuidedTitleScreen::WATCH_ROW, 31, TitleAction::Watch},
    {"Settings", GuidedTitleScreen::SETTINGS_ROW, 36, TitleAction::Settings},
    {"Quit", GuidedTitleScreen::QUIT_ROW, 38, TitleAction::Quit},
};
constexpr int32_t ENTRY_COUNT = static_cast<int32_t>(sizeof ENTRIES / sizeof ENTRIES[0]);
constexpr const char* SOUND_OFF_TEXT = "Sound is off: no sound device could be opened.";

}  // namespace

GuidedTitleScreen::GuidedTitleScreen(ScreenContext& context, DisplayControls& display, int32_t picture,
                                     TitleChoices choices, std::function<bool(std::string&)> saved_cave)
    : context_(context),
      display_(display),
      picture_(picture),
      choices_(std::move(choices)),
      saved_cave_(std::move(saved_cave)) {}

void GuidedTitleScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.play_song(0);

    // Back on the title after another screen: the saved game, or a recorded
    // one, may have come or gone.
    if (last_frame_ == 0 || interface.frame_number() != last_frame_ + 1) {
        // A gap in frame numbers means another screen ran in between, and the first frame
        // refreshes too. The clamp keeps the selection on the last entry when Watch drops out:
        // with five shown and Quit at 4, four remain and it moves to 3, still Quit.
        cave_name_.clear();
        has_save_ = saved_cave_ && saved_cave_(cave_name_);
        shown_.clear();
        const bool watchable = context_.offers_last_game();
        for (int32_t i = 0; i < ENTRY_COUNT; ++i)
            if (ENTRIES[i].action != TitleAction::Watch || watchable) shown_.push_back(i);
        selection = std::min(selection, static_cast<int32_t>(shown_.size()) - 1);
    }
    const int32_t shown_count = static_cast<int32_t>(shown_.size());
    last_frame_ = interface.frame_number();
    // The sound failure is read on the first frame only, so once the note is cleared it never
    // comes back.
    if (!sound_checked_) {
        sound_checked_ = true;
        sound_note_ = context_.sound_failed();
    }

    const PointerCell pointer = interface.pointer_cell();
    int32_t entry = -1;
    // Only the row is compared, so a click anywhere on an entry's row picks it; the rows differ,
    // so at most one entry matches.
    for (int32_t i = 0; i < shown_count; ++i)
        if (pointer.row == ENTRIES[shown_[i]].row) entry = i;
    const bool clicked = interface.pointer_clicked() && entry >= 0;
    hover_.follow(pointer.row, pointer.column, entry, selection, clicked);

    screen.clear_screen();
    screen.set_colour(0, 0, 1);
    screen.move_cursor(24, 0);
    screen.print(std::string("Version ") + core::GAME_VERSION);
    for (int32_t i = 0; i < shown_count; ++i) {
        const TitleEntry& shown = ENTRIES[shown_[i]];
        print_menu_entry(screen, shown.row, shown.column, shown.text, menu_look(i == selection));
    }
    screen.set_colour(7, 0, 0);
    if (has_save_) {
        std::string line =
            "Play resumes your kobolds in " + (cave_name_.empty() ? std::string("their cave") : cave_name_) + ".";
        // Cut to the 80-column width, then centred: with no cave name the line is 40 wide and
        // starts at column 20.
        if (line.size() > 80) line.resize(80);
        screen.move_cursor(RESUME_ROW, (80 - static_cast<int32_t>(line.size())) / 2);
        screen.print(line);
    }
    if (sound_note_) {
        const std::string line = SOUND_OFF_TEXT;
        screen.move_cursor(SOUND_ROW, (80 - static_cast<int32_t>(line.size())) / 2);
        screen.print(line);
    }
    // How to Play is offered on its own row, by its key or a click, outside
    // the menu's up and down.
    const std::string how = "How to Play: ";
    // The width counts the key's name too, so the whole line, label and key, is centred.
    const int32_t how_width = static_cast<int32_t>(how.size() + command_key_name(interface, HELP).size());
    screen.set_colour(7, 0, 0);
    screen.move_cursor(HOW_TO_PLAY_ROW, (80 - how_width) / 2);
    screen.print(how);
    print_command_key(context_, HELP);
    screen.set_colour(0, 0, 1);
    screen.move_cursor(24, 46);
    screen.print("Up/down and Enter, or the mouse");

    display_.draw_picture(picture_, interface.input().viewport_width / 2 - 128, 0);
    screen.present();

    // Input is taken only after the frame is drawn and presented, and the click, How to Play and
    // SELECT branches each return, so only one of them acts in a frame, a click first.
    if (clicked) {
        choose(entry);
        return;
    }
    const bool how_clicked = interface.pointer_clicked() && pointer.row == HOW_TO_PLAY_ROW;
    if (how_clicked || interface.command_fired(HELP) || interface.command_fired(HELP_ALTERNATE)) {
        interface.consume_key_event();
        context_.request_sound(SOUND_CLICK);
        // Leaving the title, even for How to Play, ends the sound note.
        sound_note_ = false;
        open_how_to_play_screen(context_, OnTop, nullptr);
        return;
    }
    if (interface.command_fired(SELECT)) {
        interface.consume_key_event();
        choose(selection);
        return;
    }
    interface.menu_move(selection, 0, shown_count - 1, shown_count, false);
    if (interface.command_fired(LEAVESCREEN)) {
        context_.request_sound(SOUND_CLICK);
        // Leaving the title by its key ends the program, as Quit does.
        state = EndProgram;
    }
}

void GuidedTitleScreen::choose(int32_t item) {
    context_.request_sound(SOUND_CLICK);
    sound_note_ = false;
    // `item` indexes the shown entries, so it goes through shown_ to reach the table entry.
    const TitleAction action = ENTRIES[shown_[static_cast<size_t>(item)]].action;
    // A choice whose callback is unset does nothing beyond the click sound and clearing the note;
    // Quit needs none.
    if (action == TitleAction::Play && choices_.play) choices_.play();
    else if (action == TitleAction::HighScores && choices_.high_scores) choices_.high_scores();
    else if (action == TitleAction::Watch && context_.watch_last_game) context_.watch_last_game();
    else if (action == TitleAction::Settings && choices_.settings) choices_.settings();
    else if (action == TitleAction::Quit) state = EndProgram;
}

void open_guided_title_screen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices,
                              std::function<bool(std::string&)> saved_cave, ScreenPlacement placement,
                              ViewScreen* anchor) {
    context.interface.place_screen(
        std::make_unique<GuidedTitleScreen>(context, display, picture, std::move(choices), std::move(saved_cave)),
        placement, anchor);
}

}  // namespace bm
