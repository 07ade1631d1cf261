#pragma once
// Where games are kept between runs: the saved game and the roll of every
// adventurer ever seen. The World reaches its files only through this; the
// base answers as if no file existed, so without the real files every game
// is new and nothing is kept.

namespace bm {

class World;

class GameStore {
public:
    virtual ~GameStore() = default;

    // Continues the saved game in a freshly reset world; false when there is
    // no saved game to read.
    virtual bool load_game(World& /*world*/) { return false; }
    virtual void save_game(World& /*world*/) {}
    // Appends the adventurers of earlier games to the world's list and moves
    // its adventurer counter past their ids; nothing when there is no file.
    virtual void load_scores(World& /*world*/) {}
    virtual void save_scores(World& /*world*/) {}
    // The end of a game: it can no longer be continued.
    virtual void delete_game() {}
    // A game that ended, its adventurers retired: the roll is written (when
    // it has anyone), then the save removed.
    virtual void finish_game(World& world);
};

}  // namespace bm
