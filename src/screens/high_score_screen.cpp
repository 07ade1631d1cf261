/*
 * Shows a roll of adventurers ranked by total XP as a paged list and, for the chosen one, a paged
 * list of its kills. The constructor reads the roll once through the RollReader into roll_ and
 * builds ranking, pointers into it with the highest score first. Each logic call draws the list or
 * the detail, presents the screen, then applies the commands. selected switches between the two
 * views, while cursor and kill_scroll keep each view's place. The guided subclass indents the list
 * for a marker and maps the mouse onto entries.
 */
#include "screens/high_score_screen.h"

#include <algorithm>
#include <memory>

#include "content/definitions.h"
#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/menu_look.h"

namespace bm {

namespace {

int32_t kill_entries(const Adventurer& adventurer) { return static_cast<int32_t>(adventurer.kill_names.size()); }

}  // namespace

// ranking holds raw pointers into roll_, so it stays valid only as long as roll_ keeps its
// entries.
HighScoreScreen::HighScoreScreen(ScreenContext& context, const RollReader& read_roll) : context_(context) {
    read_roll(roll_);

    std::vector<int32_t> scores;
    for (const auto& adventurer : roll_) {
        ranking.push_back(adventurer.get());
        // Each score is taken once here, not in every comparison.
        scores.push_back(adventurer->total_xp());
    }
    std::vector<size_t> order(ranking.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices by descending score with a stable sort keeps equal scores in roll order:
    // scores 50, 80, 50 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
    std::vector<const Adventurer*> ranked;
    for (size_t i : order) ranked.push_back(ranking[i]);
    ranking = std::move(ranked);
}

void HighScoreScreen::logic() {
    context_.play_song(0);
    ScreenBuffer& screen = context_.screen;
    screen.clear_screen();
    // A selected index outside the ranking counts as the list.
    const bool detail = showing_detail();
    if (detail) draw_detail(*ranking[selected]);
    else draw_list(0);
    screen.present();

    if (detail) detail_commands(*ranking[selected], false);
    else list_commands(false);
}

void GuidedHighScoreScreen::logic() {
    context_.play_song(0);
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.clear_screen();
    if (showing_detail()) {
        draw_detail(*ranking[selected]);
        screen.present();
        // A click goes back to the list, as Escape does.
        detail_commands(*ranking[selected], interface.pointer_clicked());
        return;
    }
    draw_list(1);
    screen.present();
    // The mouse: the entry under the pointer (two rows each) lights up, a
    // click shows its kills.
    const PointerCell pointer = interface.pointer_cell();
    // Entry k of the page sits on rows 2 + 2k and 3 + 2k, so the page's first index plus (row - 2)
    // / 2 gives the entry. For example, cursor 13 and pointer row 7 give 10 + 2 = 12. Rows above 2
    // or past the page, and indices past the ranking, are not an entry.
    const int32_t index = (cursor / PAGE) * PAGE + (pointer.row - 2) / 2;
    const bool on_entry =
        pointer.row >= 2 && pointer.row < 2 + 2 * PAGE && index < static_cast<int32_t>(ranking.size());
    const bool clicked = on_entry && interface.pointer_clicked();
    // Off an entry, hover gets -1 as the index.
    hover.follow(pointer.row, pointer.column, on_entry ? index : -1, cursor, clicked);
    list_commands(clicked);
}

void HighScoreScreen::draw_list(int32_t indent) {
    ScreenBuffer& screen = context_.screen;
    screen.set_colour(7, 0, 1);
    screen.move_cursor(0, 0);
    screen.print("High Scores");
    if (ranking.empty()) {
        screen.move_cursor(2, 0);
        screen.print("None yet");
    }
    const int32_t count = static_cast<int32_t>(ranking.size());
    // The page holding the cursor: cursor 13, ten to a page, shows indices 10 to 19.
    const int32_t first = (cursor / PAGE) * PAGE;
    for (int32_t k = 0; k < PAGE; ++k) {
        const int32_t index = first + k;
        if (index < 0 || index >= count) continue;
        const Adventurer& adventurer = *ranking[index];
        const int32_t row = 2 + 2 * k;
        // The guided list (indent 1) puts the marker in column 0 and colours the entry by its
        // look; the classic one only brightens the cursor's entry.
        if (indent) {
            print_menu_marker(screen, row, 0, menu_look(index == cursor));
            set_menu_entry_colour(screen, menu_look(index == cursor));
        } else {
            screen.set_colour(7, 0, index == cursor ? 1 : 0);
        }
        screen.move_cursor(row, indent);
        screen.print(adventurer.full_name() + (adventurer.def ? "," : ""));
        // A dead adventurer's entry takes two rows, the second giving its death place one column
        // in.
        if (!adventurer.death_text.empty()) {
            screen.print(adventurer.death_text);
            screen.move_cursor(row + 1, 1 + indent);
            screen.print(adventurer.death_place);
        } else {
            screen.print(" still adventuring");
        }
        screen.print(", " + int_to_text(adventurer.total_xp()) + " XP.");
    }
}

void HighScoreScreen::draw_detail(const Adventurer& adventurer) {
    ScreenBuffer& screen = context_.screen;
    screen.set_colour(7, 0, 1);
    screen.move_cursor(0, 0);
    screen.print("High Scores: ");
    screen.print(adventurer.full_name());
    screen.print(", " + int_to_text(adventurer.total_xp()) + " XP");
    if (!adventurer.death_text.empty()) screen.print(", Deceased");

    const int32_t kills = kill_entries(adventurer);
    if (kills == 0) {
        screen.move_cursor(2, 0);
        screen.print("No kills");
    }
    // One row per kill from row 2, starting at kill_scroll. kill_xp and kill_counts are read at
    // the same index as kill_names, so they must be at least as long.
    for (int32_t i = std::max(kill_scroll, 0); i < kill_scroll + KILL_PAGE && i < kills; ++i) {
        screen.set_colour(7, 0, 1);
        screen.move_cursor(i - kill_scroll + 2, 0);
        screen.print(adventurer.kill_names[i] + ", " + int_to_text(adventurer.kill_xp[i]) + " XP");
        if (adventurer.kill_counts[i] > 1) screen.print(" x " + int_to_text(adventurer.kill_counts[i]));
    }
}

void HighScoreScreen::list_commands(bool clicked) {
    Interface& interface = context_.interface;
    // Bounds the cursor between 0 and the last ranking index, with PAGE as its page step; with no
    // entries the upper bound is -1.
    interface.menu_move(cursor, 0, static_cast<int32_t>(ranking.size()) - 1, PAGE, false);
    // Choosing opens the detail of the entry at the cursor from its first kill. The return keeps
    // LEAVESCREEN from being acted on in the same call.
    if ((interface.command_fired(SELECT) || clicked) && !ranking.empty()) {
        context_.request_sound(SOUND_CLICK);
        kill_scroll = 0;
        selected = cursor;
        return;
    }
    if (interface.command_fired(LEAVESCREEN)) {
        context_.request_sound(SOUND_CLICK);
        state = Close;
    }
}

void HighScoreScreen::detail_commands(const Adventurer& adventurer, bool back) {
    Interface& interface = context_.interface;
    // With no kills the upper bound is -1.
    interface.menu_move(kill_scroll, 0, kill_entries(adventurer) - 1, KILL_PAGE, true);
    if (interface.command_fired(LEAVESCREEN) || back) {
        context_.request_sound(SOUND_CLICK);
        // Back to the list. cursor is untouched, so the list reopens on the same page.
        selected = -1;
    }
}

void open_high_score_screen(ScreenContext& context, const RollReader& read_roll, ScreenPlacement placement,
                            ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<HighScoreScreen>(context, read_roll), placement, anchor);
}

void open_guided_high_score_screen(ScreenContext& context, const RollReader& read_roll, ScreenPlacement placement,
                                   ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<GuidedHighScoreScreen>(context, read_roll), placement, anchor);
}

}  // namespace bm
