#pragma once
// The playing field: one cave of 80 by 23 cells, the top 23 rows of the
// screen. Every grid is stored column by column (index x * 23 + y), the order
// saved games use too.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/units.h"

namespace bm {

class RandomGenerator;
class CarvedCaves;

inline constexpr int32_t MAP_WIDTH = 80;
inline constexpr int32_t MAP_HEIGHT = 23;
inline constexpr int32_t MAP_CELLS = MAP_WIDTH * MAP_HEIGHT;

// A cave carved with more open cells than this is thrown away whole.
inline constexpr int32_t MAX_OPEN_CELLS = 613;
inline constexpr int32_t PIT_COUNT = 10;

// The point buffer: a traced line (it stops one cell off the map, so it
// never holds more than a row of the map and one more), or two path-search
// frontiers of half each (a search stamps each cell once, so a frontier
// never holds more than every cell). No bigger: every World clears one.
inline constexpr int32_t FRONTIER_SIZE = MAP_CELLS;
inline constexpr int32_t POINT_BUFFER_SIZE = 2 * FRONTIER_SIZE;
// Each search stamps at most this far above its base value.
inline constexpr int32_t SEARCH_STAMP_STEP = 5000;
inline constexpr int32_t SEARCH_STAMP_LIMIT = 2000000000;
inline constexpr int32_t MAX_SEARCH_STEPS = 2000;

enum class CellKind : int16_t {
    Rock = 0,
    Floor = 1,
    OpenPit = 2,
    CoveredPit = 3,
    Entrance = 4,
};

struct MapPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// How many adventurers and kobolds stand on each cell, so that asking whether
// a cell is taken costs the same however many units the cave holds. It is
// only a copy of the units' places: while tracking, whoever moves or removes
// a unit tells it; when not tracking it answers nothing and can_stand scans.
class Occupants {
public:
    // Counts every unit on the map and starts answering.
    void track(const UnitList& units);
    void stop() { tracking_ = false; }
    bool tracking() const { return tracking_; }
    // The unit stood on (from_x, from_y) and now stands where it says.
    void moved(const Unit& unit, int32_t from_x, int32_t from_y);
    // The unit is about to leave the list.
    void left(const Unit& unit);
    // Whether a unit other than `mover` on (x, y) keeps `mover` off it.
    bool blocks(int32_t x, int32_t y, const Unit& mover) const;

private:
    void count(const Unit& unit, int32_t x, int32_t y, int32_t delta);

    bool tracking_ = false;
    // Counts, not flags: a damaged saved game may stack units on one cell.
    std::array<int32_t, MAP_CELLS> adventurers_{};
    std::array<int32_t, MAP_CELLS> kobolds_{};
};

class CaveMap {
public:
    CaveMap();

    static bool inside(int32_t x, int32_t y) { return x >= 0 && x < MAP_WIDTH && y >= 0 && y < MAP_HEIGHT; }
    static int32_t index(int32_t x, int32_t y) { return x * MAP_HEIGHT + y; }
    // Rock and entrances: nothing stands on them and nothing sees through them.
    static bool is_wall(CellKind cell) { return cell == CellKind::Rock || cell == CellKind::Entrance; }

    // Outside the map every cell reads as rock.
    CellKind cell(int32_t x, int32_t y) const { return inside(x, y) ? cells[index(x, y)] : CellKind::Rock; }
    void set_cell(int32_t x, int32_t y, CellKind kind) {
        if (inside(x, y)) cells[index(x, y)] = kind;
    }
    uint8_t visibility_at(int32_t x, int32_t y) const { return inside(x, y) ? visibility[index(x, y)] : 0; }

    // A new random cave with three entrances and ten pits.
    void generate(RandomGenerator& random);

    bool can_stand(int32_t x, int32_t y, const Unit* unit, bool check_occupants, const UnitList& units) const;
    // Walks the line from (x0, y0) towards (x1, y1), recording in `points`
    // the start and every cell before the end; true when no wall is met.
    bool trace_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool stop_at_walls);
    // trace_line without recording: the same answer, and in `steps` what
    // trace_line leaves in point_count.
    bool line_clear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool stop_at_walls, int32_t& steps) const;

    void update_visibility(const UnitList& units);
    bool adventurer_in_view(const UnitList& units) const;

    // A kobold covers the open pit it stands on, shutting in the critters
    // there (their units and records are destroyed).
    bool cover_pit(const Unit* kobold_unit, UnitList& units, CritterList& critters, RandomGenerator& random);
    // Opens the pit at (x, y); answers how many critters it held.
    int32_t spring_pit(int32_t x, int32_t y, int32_t& coverer, std::string& critter_name);

    // A shortest path for `unit` from one cell to another, without the start
    // and ending with the goal; empty when there is none.
    void build_path(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, std::vector<int16_t>& path_x,
                    std::vector<int16_t>& path_y, const Unit* unit, RandomGenerator& random);

    size_t pit_count() const;
    size_t entrance_count() const { return entrance_x.size(); }
    // Index of the first pit at (x, y), or -1.
    int32_t find_pit(int32_t x, int32_t y) const;
    void add_pit(int32_t x, int32_t y);
    void clear_pits();

    std::array<CellKind, MAP_CELLS> cells{};
    // Parallel lists, always of equal length (the loader evens them out).
    std::vector<int16_t> pit_x;
    std::vector<int16_t> pit_y;
    std::vector<int32_t> pit_coverer;
    std::vector<int32_t> pit_critters;
    std::vector<std::string> pit_critter_name;
    std::vector<int16_t> entrance_x;
    std::vector<int16_t> entrance_y;
    std::string cave_name;
    // 0 unseen, 1 a seen open cell, 2 a wall next to a seen open cell.
    std::array<uint8_t, MAP_CELLS> visibility{};
    uint8_t scratch_reset = 1;
    int32_t search_stamp = 0;
    std::array<int32_t, MAP_CELLS> scratch{};
    std::vector<MapPoint> points;  // fixed size, POINT_BUFFER_SIZE
    int32_t point_count = 0;
    // Kept by the turn's hunt, where can_stand is asked at every step.
    Occupants occupants;
    // Where generate() finds caves carved before and keeps new ones; null
    // carves every time.
    CarvedCaves* carved = nullptr;

private:
    // One attempt at carving; false when the cave came out too open or
    // without room for its pits.
    bool carve(RandomGenerator& random);
    bool pit_fits(int32_t x, int32_t y) const;
    bool standable(int32_t x, int32_t y, UnitKind kind) const;

    std::vector<MapPoint> watchers_;  // kobold cells, reused by update_visibility
};

}  // namespace bm
