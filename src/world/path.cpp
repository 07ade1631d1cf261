// Shortest paths on the cave: a breadth-first search outwards from the goal,
// then a walk back from the walker down the distances, choosing at random
// among equally short steps. All working data lives in the map, so a search
// allocates nothing but the path it hands back.

#include <array>
#include <utility>

#include "content/text.h"
#include "core/random.h"
#include "world/cave_map.h"

namespace bm {

namespace {

struct Step {
    int32_t dx;
    int32_t dy;
};

// The search tries straight neighbours before diagonal ones.
constexpr std::array<Step, 8> SEARCH_STEPS = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
// The walk back numbers its directions differently; the draw picks by number.
constexpr std::array<Step, 8> WALK_STEPS = {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

// Every reached cell but the goal has a nearer neighbour, so a draw finds one
// within a few tries; only a generator stuck on one answer needs more.
constexpr int32_t MAX_WALK_DRAWS = 1000;

}  // namespace

void CaveMap::build_path(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, std::vector<int16_t>& path_x,
                         std::vector<int16_t>& path_y, const Unit* unit, RandomGenerator& random) {
    path_x.clear();
    path_y.clear();
    if (from_x == to_x && from_y == to_y) {
        log_error("BUILDPATH SAME SQUARE VIOLATION");
        return;
    }
    // Only a damaged saved game puts a unit off the map; it gets no path.
    if (!inside(from_x, from_y) || !inside(to_x, to_y)) return;

    // Stamps spare clearing the grid: a cell is reached by this search when
    // its value is at least the new base, and no earlier search wrote that high.
    if (search_stamp >= SEARCH_STAMP_LIMIT) scratch_reset = 1;
    if (scratch_reset) {
        scratch.fill(0);
        search_stamp = 1;
        scratch_reset = 0;
    } else {
        search_stamp += SEARCH_STAMP_STEP;
    }
    const int32_t base = search_stamp;
    const int32_t from = index(from_x, from_y);

    MapPoint* current = points.data();
    MapPoint* next = points.data() + FRONTIER_SIZE;
    int32_t current_count = 1;
    current[0] = MapPoint{to_x, to_y};
    scratch[index(to_x, to_y)] = base;
    int32_t ring = base + 1;
    int32_t step_count = 1;
    for (;;) {
        bool changed = false;
        int32_t next_count = 0;
        for (int32_t i = 0; i < current_count; ++i) {
            const MapPoint cell_here = current[i];
            for (const Step& step : SEARCH_STEPS) {
                int32_t nx = cell_here.x + step.dx;
                int32_t ny = cell_here.y + step.dy;
                if (!inside(nx, ny)) continue;
                int32_t& stamp = scratch[index(nx, ny)];
                if (stamp >= base) continue;
                // The walker's own cell is taken untested: an adventurer on
                // its entrance still needs a way in.
                bool start = nx == from_x && ny == from_y;
                if (!start && !(unit && standable(nx, ny, unit->kind))) continue;
                if (next_count >= FRONTIER_SIZE) continue;
                changed = true;
                stamp = ring;
                next[next_count++] = MapPoint{nx, ny};
                if (next_count == FRONTIER_SIZE) log_error("Build Path Overflow");
            }
        }
        if (scratch[from] >= base) break;
        ++ring;
        ++step_count;
        if (step_count > MAX_SEARCH_STEPS) break;
        std::swap(current, next);
        current_count = next_count;
        if (!changed) break;
    }
    if (scratch[from] < base) return;

    int32_t x = from_x;
    int32_t y = from_y;
    while (x != to_x || y != to_y) {
        const int32_t here = scratch[index(x, y)];
        auto nearer = [&](const Step& step) {
            int32_t nx = x + step.dx;
            int32_t ny = y + step.dy;
            if (!inside(nx, ny)) return false;
            int32_t stamp = scratch[index(nx, ny)];
            return stamp >= base && stamp < here;
        };
        const Step* taken = nullptr;
        for (int32_t draw = 0; draw < MAX_WALK_DRAWS && !taken; ++draw) {
            const Step& step = WALK_STEPS[random.random_below(8)];
            if (nearer(step)) taken = &step;
        }
        for (size_t i = 0; i < WALK_STEPS.size() && !taken; ++i) {
            if (nearer(WALK_STEPS[i])) taken = &WALK_STEPS[i];
        }
        if (!taken) {
            path_x.clear();
            path_y.clear();
            return;
        }
        x += taken->dx;
        y += taken->dy;
        path_x.push_back(static_cast<int16_t>(x));
        path_y.push_back(static_cast<int16_t>(y));
    }
}

}  // namespace bm
