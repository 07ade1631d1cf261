#include "screens/guided_title_screen.h"

#include <memory>
#include <utility>

#include "interface/interface.h"
#include "render/screen_buffer.h"

namespace bm {

namespace {

constexpr int32_t ITEMS = 4;
constexpr int32_t ITEM_ROWS[ITEMS] = {TitleScreen::PLAY_ROW, TitleScreen::HIGH_SCORES_ROW,
                                      GuidedTitleScreen::SETTINGS_ROW, TitleScreen::QUIT_ROW};
constexpr int32_t ITEM_COLUMNS[ITEMS] = {38, 32, 36, 38};
constexpr const char* ITEM_TEXT[ITEMS] = {"Play", "View High Scores", "Settings", "Quit"};
constexpr const char* SOUND_OFF_TEXT = "Sound is off: no sound device could be opened.";

}  // namespace

GuidedTitleScreen::GuidedTitleScreen(ScreenContext& context, DisplayControls& display, int32_t picture,
                                     TitleChoices choices, std::function<bool(std::string&)> saved_cave)
    : context_(context), display_(display), picture_(picture), choices_(std::move(choices)),
      saved_cave_(std::move(saved_cave)) {}

void GuidedTitleScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.play_song(0);

    // Back on the title after another screen: the saved game may have come or gone.
    if (last_frame_ == 0 || interface.frame_number() != last_frame_ + 1) {
        cave_name_.clear();
        has_save_ = saved_cave_ && saved_cave_(cave_name_);
    }
    last_frame_ = interface.frame_number();
    if (!sound_checked_) {
        sound_checked_ = true;
        sound_note_ = context_.sound_failed();
    }

    const PointerCell pointer = interface.pointer_cell();
    int32_t entry = -1;
    for (int32_t i = 0; i < ITEMS; ++i)
        if (pointer.row == ITEM_ROWS[i]) entry = i;
    hover_.follow(pointer.row, entry, selection);

    screen.clear_screen();
    screen.set_colour(0, 0, 1);
    screen.move_cursor(24, 0);
    screen.print("Version 1.02");
    for (int32_t i = 0; i < ITEMS; ++i) {
        screen.set_colour(7, 0, i == selection ? 1 : 0);
        screen.move_cursor(ITEM_ROWS[i], ITEM_COLUMNS[i]);
        screen.print(ITEM_TEXT[i]);
    }
    screen.set_colour(7, 0, 0);
    if (has_save_) {
        std::string line = "Play resumes your kobolds in " + (cave_name_.empty() ? std::string("their cave") : cave_name_) + ".";
        if (line.size() > 80) line.resize(80);
        screen.move_cursor(RESUME_ROW, (80 - static_cast<int32_t>(line.size())) / 2);
        screen.print(line);
    }
    if (sound_note_) {
        const std::string line = SOUND_OFF_TEXT;
        screen.move_cursor(SOUND_ROW, (80 - static_cast<int32_t>(line.size())) / 2);
        screen.print(line);
    }
    screen.set_colour(0, 0, 1);
    screen.move_cursor(24, 46);
    screen.print("Up/down and Enter, or the mouse");

    display_.draw_picture(picture_, interface.input().viewport_width / 2 - 128, 0);
    screen.present();

    if (interface.pointer_clicked()) {
        for (int32_t i = 0; i < ITEMS; ++i) {
            if (pointer.row == ITEM_ROWS[i]) {
                choose(i);
                return;
            }
        }
    }
    if (interface.command_fired(SELECT)) {
        interface.consume_key_event();
        choose(selection);
        return;
    }
    interface.menu_move(selection, 0, ITEMS - 1, ITEMS, false);
    if (interface.command_fired(LEAVESCREEN)) {
        context_.request_sound(SOUND_CLICK);
        state = EndProgram;
    }
}

void GuidedTitleScreen::choose(int32_t item) {
    context_.request_sound(SOUND_CLICK);
    sound_note_ = false;
    if (item == 0 && choices_.play) choices_.play();
    else if (item == 1 && choices_.high_scores) choices_.high_scores();
    else if (item == 2 && choices_.settings) choices_.settings();
    else if (item == 3) state = EndProgram;
}

void open_guided_title_screen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices,
                              std::function<bool(std::string&)> saved_cave, ScreenPlacement placement,
                              ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<GuidedTitleScreen>(context, display, picture, std::move(choices),
                                                                       std::move(saved_cave)),
                                   placement, anchor);
}

}  // namespace bm
