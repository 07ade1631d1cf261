/*
 * Turns what is known of one cell into short lines of text, places a box for them beside the cell,
 * and draws it. look_words reads the CellLook and finds adventurers, kobolds and critters in the
 * World by id. place_look_box sizes and positions the box from the lines. draw_look_box places and
 * draws it, or draws nothing when the box would run past the cave's rows.
 */
#include "screens/look_box.h"

#include <algorithm>

#include "content/text.h"
#include "render/screen_buffer.h"
#include "screens/message_log.h"
#include "world/world.h"

namespace bm {

namespace {

constexpr int32_t CAVE_ROWS = MAP_HEIGHT;
// Every line is cut to this length, so a box is at most 62 columns wide.
constexpr size_t LINE_LIMIT = 60;

std::string adventurer_words(const World& world, int32_t id) {
    const Adventurer* adventurer = world.find_adventurer(id);
    // An id the world no longer finds still gives a line.
    return adventurer ? adventurer->full_name() : std::string("An adventurer");
}

std::string critter_name(const World& world, int32_t id) {
    const Critter* critter = world.find_critter(id);
    return critter && !critter->name.empty() ? critter->name : std::string("critter");
}

// Adds an s except for one: count_of(1, "pit") is "1 pit" and count_of(3, "pit") is "3 pits".
std::string count_of(int32_t count, const std::string& one) {
    return int_to_text(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> look_words(const World& world, const CellLook& look) {
    std::vector<std::string> lines;
    // A cell no kobold sees gives only this line and nothing more.
    if (!look.seen) return {"None of your kobolds sees this cell."};
    if (look.adventurer != -1) {
        lines.push_back(adventurer_words(world, look.adventurer));
        if (const Adventurer* adventurer = world.find_adventurer(look.adventurer)) {
            const int32_t known = static_cast<int32_t>(adventurer->known_pit_x.size());
            lines.push_back(known == 0 ? std::string("It has seen no pit open.")
                                       : "It has seen " + count_of(known, "pit") + " open: those never catch it.");
        }
    }
    if (look.kobold != -1) {
        const Kobold* kobold = world.find_kobold(look.kobold);
        std::string who = MessageLog::kobold_name(look.kobold);
        if (kobold && kobold->def) who += ", " + kobold->def->name + " (" + int_to_text(kobold->def->xp) + " XP)";
        if (look.kobold == world.selected_kobold) who += ", selected";
        lines.push_back(who);
        if (kobold && kobold->carried != -1)
            lines.push_back("It carries the " + critter_name(world, kobold->carried) + ".");
        else lines.push_back("Its hands are empty.");
    }
    // Names at most two critters and counts the rest, so five on the ground read as the first, the
    // second "and 3 more".
    if (!look.critters.empty()) {
        std::string ground = "On the ground: ";
        for (size_t i = 0; i < look.critters.size() && i < 2; ++i)
            ground += (i ? ", " : "") + critter_name(world, look.critters[i]);
        if (look.critters.size() > 2)
            ground += " and " + int_to_text(static_cast<int32_t>(look.critters.size()) - 2) + " more";
        lines.push_back(ground + ".");
    }
    switch (look.cell) {
        case CellKind::OpenPit: lines.push_back("An open pit: a kobold can cover it."); break;
        case CellKind::CoveredPit:
            // A pit not covered by kobolds says nothing of what is inside. One that is gives the
            // count shut in, and shut_in_name when it is not empty.
            if (!look.covered_by_kobolds) lines.push_back("A covered pit.");
            else if (look.shut_in == 0) lines.push_back("A covered pit, nothing shut inside.");
            else
                lines.push_back("A covered pit, " + count_of(look.shut_in, "critter") + " shut inside" +
                                (look.shut_in_name.empty() ? std::string(".") : " (" + look.shut_in_name + ")."));
            break;
        case CellKind::Entrance: lines.push_back("An entrance: adventurers come in here."); break;
        case CellKind::Rock: lines.push_back("Rock."); break;
        case CellKind::Floor:
            // Floor is named only when nothing else on the cell gave a line.
            if (lines.empty()) lines.push_back("Floor.");
            break;
    }
    // Only the first watcher is named; the others are counted.
    if (look.seen_by.empty()) {
        lines.push_back("No adventurer in view sees it.");
    } else {
        std::string seen = "Seen by " + adventurer_words(world, look.seen_by.front());
        if (look.seen_by.size() > 1)
            seen += " and " + int_to_text(static_cast<int32_t>(look.seen_by.size()) - 1) + " more";
        lines.push_back(seen + ".");
    }
    // resize cuts at a byte count, not at a word.
    for (std::string& line : lines)
        if (line.size() > LINE_LIMIT) line.resize(LINE_LIMIT);
    return lines;
}

BoxPlace place_look_box(int32_t x, int32_t y, const std::vector<std::string>& lines) {
    BoxPlace box;
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    box.width = static_cast<int32_t>(widest) + 2;
    box.height = static_cast<int32_t>(lines.size()) + 2;
    // Above when it fits there, else below; either way off the cell's row.
    box.row = y - box.height >= 0 ? y - box.height : y + 1;
    // Centred on x, then held within the screen's columns.
    box.column = std::clamp(x - box.width / 2, 0, ScreenBuffer::COLUMNS - box.width);
    return box;
}

void draw_look_box(ScreenBuffer& screen, int32_t x, int32_t y, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const BoxPlace box = place_look_box(x, y, lines);
    // Only a box placed below can overrun the cave, since one placed above ends at row y - 1.
    if (box.row + box.height > CAVE_ROWS) return;  // taller than the room on either side: not shown
    screen.set_colour(7, 0, 1);
    for (int32_t r = 0; r < box.height; ++r) {
        const bool edge = r == 0 || r == box.height - 1;
        screen.move_cursor(box.row + r, box.column);
        // The code page's single-line box glyphs.
        screen.put_char(r == 0 ? 218 : r == box.height - 1 ? 192 : 179);
        // The top and bottom rows carry no text and are filled with the horizontal line. Middle
        // row r shows lines[r - 1], padded with spaces to the box's width.
        const std::string* line = edge ? nullptr : &lines[static_cast<size_t>(r - 1)];
        for (int32_t c = 1; c < box.width - 1; ++c) {
            const size_t at = static_cast<size_t>(c - 1);
            screen.put_char(!line ? 196 : at < line->size() ? static_cast<uint8_t>((*line)[at]) : ' ');
        }
        screen.put_char(r == 0 ? 191 : r == box.height - 1 ? 217 : 179);
    }
}

}  // namespace bm
