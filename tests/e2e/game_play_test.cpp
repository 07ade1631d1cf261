// Whole games played through the scripted back end, step by step, the way a
// player would: every action is a key press or a click, and every check reads
// the screen the game printed.

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "screens/game_screen.h"
#include "support/live_player.h"

namespace {

using bm::CellKind;
using bm::Unit;
using bm::UnitKind;
using bm::World;
using test_support::GameSandbox;
using test_support::LivePlayer;

struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

// The keypad digit for a step.
std::string direction_key(int dx, int dy) {
    static const char* KEYS[3][3] = {{"7", "4", "1"}, {"8", "", "2"}, {"9", "6", "3"}};
    return KEYS[dx + 1][dy + 1];
}

class Player {
public:
    explicit Player(uint32_t seed) : live(seed) {}

    World& world() { return live.game().world; }

    Unit* selected_unit() {
        for (const auto& unit : world().units)
            if (unit->kind == UnitKind::Kobold && unit->link == world().selected_kobold) return unit.get();
        return nullptr;
    }
    bm::Kobold* selected_kobold() { return world().find_kobold(world().selected_kobold); }

    // The first step of a shortest walk for the selected kobold, or nothing.
    std::optional<Cell> first_step_to(Cell goal) {
        Unit* me = selected_unit();
        if (!me) return std::nullopt;
        std::vector<int> from(bm::MAP_CELLS, -1);
        std::deque<Cell> open{{me->x, me->y}};
        from[bm::CaveMap::index(me->x, me->y)] = bm::CaveMap::index(me->x, me->y);
        while (!open.empty()) {
            Cell at = open.front();
            open.pop_front();
            if (at == goal) {
                Cell step = at;
                while (from[bm::CaveMap::index(step.x, step.y)] != bm::CaveMap::index(me->x, me->y)) {
                    int back = from[bm::CaveMap::index(step.x, step.y)];
                    step = {back / bm::MAP_HEIGHT, back % bm::MAP_HEIGHT};
                }
                return step;
            }
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    Cell next{at.x + dx, at.y + dy};
                    if (!bm::CaveMap::inside(next.x, next.y) || from[bm::CaveMap::index(next.x, next.y)] != -1)
                        continue;
                    // The goal itself may be taken (an adventurer to walk at).
                    if (!(next == goal) && !world().map.can_stand(next.x, next.y, me, true, world().units)) continue;
                    from[bm::CaveMap::index(next.x, next.y)] = bm::CaveMap::index(at.x, at.y);
                    open.push_back(next);
                }
        }
        return std::nullopt;
    }

    // One step towards the goal; false when there is no way (or no kobold).
    bool step_towards(Cell goal) {
        Unit* me = selected_unit();
        auto step = first_step_to(goal);
        if (!me || !step ||
            (step->x == goal.x && step->y == goal.y && !world().map.can_stand(goal.x, goal.y, me, true, world().units)))
            return false;
        live.key(direction_key(step->x - me->x, step->y - me->y));
        return true;
    }

    bool at(Cell goal) {
        Unit* me = selected_unit();
        return me && me->x == goal.x && me->y == goal.y;
    }

    int critters_at(Cell cell) {
        int count = 0;
        for (const auto& unit : world().units)
            if (unit->kind == UnitKind::Critter && unit->x == cell.x && unit->y == cell.y) ++count;
        return count;
    }

    // The nearest reachable critter not on `avoid`.
    std::optional<Cell> nearest_critter(std::optional<Cell> avoid) {
        Unit* me = selected_unit();
        std::optional<Cell> best;
        int best_distance = 1 << 30;
        for (const auto& unit : world().units) {
            if (unit->kind != UnitKind::Critter) continue;
            Cell cell{unit->x, unit->y};
            if (avoid && cell == *avoid) continue;
            if (!first_step_to(cell) && !at(cell)) continue;
            int distance = std::max(std::abs(cell.x - me->x), std::abs(cell.y - me->y));
            if (distance < best_distance) {
                best = cell;
                best_distance = distance;
            }
        }
        return best;
    }

    std::optional<Cell> nearest_open_pit() {
        Unit* me = selected_unit();
        std::optional<Cell> best;
        int best_distance = 1 << 30;
        for (size_t i = 0; i < world().map.pit_count(); ++i) {
            Cell cell{world().map.pit_x[i], world().map.pit_y[i]};
            if (world().map.cell(cell.x, cell.y) != CellKind::OpenPit || (!first_step_to(cell) && !at(cell))) continue;
            int distance = std::max(std::abs(cell.x - me->x), std::abs(cell.y - me->y));
            if (distance < best_distance) {
                best = cell;
                best_distance = distance;
            }
        }
        return best;
    }

    // Walks to a critter and picks it up; waits for one to be born if needed.
    bool pick_up_a_critter(std::optional<Cell> avoid = std::nullopt) {
        for (int tries = 0; tries < 400 && selected_kobold() && selected_kobold()->carried == -1; ++tries) {
            auto critter = nearest_critter(avoid);
            if (!critter) live.key("5");
            else if (at(*critter)) live.key("P");
            else step_towards(*critter);
        }
        return selected_kobold() && selected_kobold()->carried != -1;
    }

    bool walk_to(Cell goal) {
        for (int tries = 0; tries < 300 && !at(goal); ++tries)
            if (!step_towards(goal)) return false;
        return at(goal);
    }

    LivePlayer live;
};

TEST(GamePlay, AWholeGameThroughKeysAndClicks) {
    Player player(20261215);
    LivePlayer& live = player.live;

    // "Play" opens a new game that starts with naming the cave.
    live.send("frames 1\nclick 38 18\nframes 1\n");
    ASSERT_EQ(live.row(23).substr(0, 15), "Name your cave:");
    auto prompt = [&](const std::string& name) {
        std::string cursor = live.last_tick() % 666 < 333 ? "_" : " ";
        return "\"My kobolds live in " + name + cursor + ".\"";
    };
    EXPECT_EQ(live.row(24).substr(0, 23), prompt(""));
    live.send("frames 40\n");  // the cursor blinks by the clock
    EXPECT_EQ(live.row(24).substr(0, 23), prompt(""));
    EXPECT_NE(live.row(24).substr(0, 23), "\"My kobolds live in _.\"");

    // At most fifty characters: further letters overwrite the last one.
    const std::string typed = "The Deep Warren of Many Small Sharp Teeth And Hungry Z";
    live.send("text " + typed + "\nframes 60\n");
    const std::string name = typed.substr(0, 49) + "Z";
    EXPECT_EQ(player.world().map.cave_name, name);
    EXPECT_EQ(live.row(24).substr(0, 73), prompt(name));
    live.key("ENTER");
    EXPECT_FALSE(player.world().naming());

    // Selecting kobolds: Tab goes round the list, a click picks one.
    World& world = player.world();
    ASSERT_EQ(world.kobolds.size(), 10u);
    live.key("TAB");
    EXPECT_EQ(world.selected_kobold, world.kobolds.front()->id);
    live.key("SHIFT+TAB");
    EXPECT_EQ(world.selected_kobold, world.kobolds.back()->id);
    const Unit* third = nullptr;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Kobold && unit->link == world.kobolds[2]->id) third = unit.get();
    ASSERT_NE(third, nullptr);
    live.send("click " + std::to_string(third->x) + " " + std::to_string(third->y) + "\npointer off\nframes 2\n");
    EXPECT_EQ(world.selected_kobold, world.kobolds[2]->id);
    const std::string kobold_line =
        player.selected_kobold()->def->name + ", " + std::to_string(player.selected_kobold()->def->xp) + " XP";
    EXPECT_EQ(live.row(23).substr(0, kobold_line.size()), kobold_line);

    // Pick up a critter: the status line says what is carried.
    ASSERT_TRUE(player.pick_up_a_critter());
    const bm::Critter* carried = world.find_critter(player.selected_kobold()->carried);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(live.row(23).substr(40, 9 + carried->name.size()), "Carrying " + carried->name);

    // Describe it, then close the description.
    live.key("L");
    EXPECT_EQ(live.row(2).substr(11, carried->name.size()), carried->name);
    EXPECT_EQ(live.row(1).substr(10, 60), std::string(60, ' '));  // the box is cleared
    live.key("ESCAPE");
    EXPECT_EQ(world.described_critter, -1);

    // Carry two critters onto an open pit and cover it.
    auto pit = player.nearest_open_pit();
    ASSERT_TRUE(pit.has_value());
    bool covered = false;
    for (int round = 0; round < 12 && !covered; ++round) {
        if (player.selected_kobold()->carried == -1 && !player.pick_up_a_critter(pit)) break;
        ASSERT_TRUE(player.walk_to(*pit));
        EXPECT_EQ(live.row(24).substr(0, 8), "Open Pit");
        live.key("D");
        int on_pit = player.critters_at(*pit);
        if (on_pit == 1) {
            EXPECT_EQ(live.row(24).substr(40, 19), "1 Critter On Ground");
        }
        if (on_pit >= 2) {
            EXPECT_EQ(live.row(24).substr(40, 20), std::to_string(on_pit) + " Critters On Ground");
            live.key("C");
            EXPECT_EQ(world.map.cell(pit->x, pit->y), CellKind::CoveredPit);
            EXPECT_EQ(live.row(24).substr(0, 27), "Covered Pit with " + std::to_string(on_pit) + " Critters");
            covered = true;
        }
    }
    EXPECT_TRUE(covered);

    // Wait for an adventurer, get it in the line of sight and throw.
    ASSERT_TRUE(player.pick_up_a_critter(pit));
    bool thrown = false;
    for (int round = 0; round < 400 && !thrown && player.selected_unit(); ++round) {
        const Unit* hunter = nullptr;
        for (const auto& unit : world.units)
            if (unit->kind == UnitKind::Adventurer) hunter = unit.get();
        if (!hunter) {
            live.key("W", 400);
            continue;
        }
        live.key("T");
        if (world.hurling()) {
            const Unit* target = world.find_unit(world.hurl_targets[world.hurl_choice]);
            const bm::Adventurer* adventurer = world.find_adventurer(target->link);
            const std::string line = "Hurling at " + adventurer->full_name();
            EXPECT_EQ(live.row(23).substr(0, line.size()), line);
            live.key("ENTER");
            // The thrower's hands are empty, if it lived through the turn.
            if (const bm::Kobold* thrower = player.selected_kobold()) {
                EXPECT_EQ(thrower->carried, -1);
            }
            thrown = true;
        } else if (!player.step_towards({hunter->x, hunter->y})) {
            live.key("5");
        }
    }
    EXPECT_TRUE(thrown);

    // Then the burrow falls: walk the selected kobold into the hunters until it
    // dies, then wait; the title screen returns when the last kobold is gone.
    bool saw_no_selection = false;
    for (int round = 0; round < 400 && !live.finished(); ++round) {
        if (live.row(18).substr(38, 4) == "Play" &&
            live.game().interface.top_screen()->below == &live.game().interface.root)
            break;
        const Unit* me = player.selected_unit();
        if (!me && !world.kobolds.empty()) {
            EXPECT_EQ(live.row(23).substr(0, 18), "No Kobold Selected");
            saw_no_selection = true;
        }
        const Unit* hunter = nullptr;
        for (const auto& unit : world.units)
            if (unit->kind == UnitKind::Adventurer && world.map.visibility_at(unit->x, unit->y)) hunter = unit.get();
        if (me && hunter && player.step_towards({hunter->x, hunter->y})) continue;
        live.key("W", 300);
    }
    EXPECT_TRUE(saw_no_selection);
    EXPECT_TRUE(world.kobolds.empty());
    EXPECT_EQ(live.row(18).substr(38, 4), "Play");
    live.send("click 38 22\nframes 2\n");
    EXPECT_TRUE(live.finished());
    EXPECT_EQ(live.status(), 0);
}

TEST(GamePlay, SameSeedAndScriptGiveTheSameScreens) {
    GameSandbox game;
    std::string script = "frames 1\nclick 38 18\nframes 2\ntext Echo\nkey ENTER\nframes 8\ndump\n";
    for (const char* key : {"TAB", "6", "6", "2", "5", "W"})
        script += std::string("key ") + key + "\nframes 30\ndump\n";
    script += "frames 500\ndump\ndump-attrs\n";
    auto first = game.run(script, "--seed 99");
    auto second = game.run(script, "--seed 99");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    auto other = game.run(script, "--seed 123456789");
    EXPECT_NE(first.out, other.out);
}

}  // namespace
