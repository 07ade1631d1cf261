#include "screens/message_log.h"

#include "content/text.h"
#include "screens/game_screen.h"
#include "world/world.h"

namespace bm {

namespace {

std::string adventurer_name(World& world, int32_t adventurer_id) {
    const Adventurer* adventurer = world.find_adventurer(adventurer_id);
    return adventurer ? adventurer->full_name() : std::string("An adventurer");
}

std::string critter_words(const std::string& name) { return name.empty() ? std::string("bug") : name; }

std::string critters(int32_t count) {
    return int_to_text(count) + (count == 1 ? " critter" : " critters");
}

}  // namespace

std::string MessageLog::kobold_name(int32_t kobold_id) {
    // Counted from 1 in 64 bits: the top id of the range still has a number.
    return kobold_id < 0 ? std::string("A kobold") : "Kobold #" + std::to_string(int64_t{kobold_id} + 1);
}

void MessageLog::take_events(World& world) {
    for (const GameEvent& event : world.events) {
        const std::string text = describe(event, world);
        if (!text.empty()) add(text);
    }
    world.events.clear();
}

void MessageLog::add(const std::string& text) {
    history_.push_back({summary_.turns, text});
    if (history_.size() > HISTORY_LIMIT) history_.pop_front();
    line_.push_back(text);
}

void MessageLog::count_kill(int32_t adventurer_id, const std::string& told_as) {
    for (auto& killer : killers_) {
        if (killer.adventurer == adventurer_id) {
            ++killer.kobolds;
            killer.told_as = told_as;
            return;
        }
    }
    killers_.push_back({adventurer_id, 1, told_as});
}

void MessageLog::name_killers(World& world) {
    summary_.kobold_killers.clear();
    for (const Killer& killer : killers_) {
        // The roll's name once the game is over (a retirement may promote),
        // else the name it has now; the messages' name too when it differs,
        // so the player knows them for the same adventurer.
        std::string name;
        for (const auto& [id, roll_name] : world.roll_names)
            if (id == killer.adventurer) name = roll_name;
        if (name.empty()) {
            const Adventurer* adventurer = world.find_adventurer(killer.adventurer);
            name = adventurer ? adventurer->full_name() : killer.told_as;
        }
        if (!killer.told_as.empty() && killer.told_as != name) name += " (told as " + killer.told_as + ")";
        summary_.kobold_killers.push_back(name + ": " + int_to_text(killer.kobolds) +
                                          (killer.kobolds == 1 ? " kobold" : " kobolds"));
    }
}

std::string MessageLog::describe(const GameEvent& event, World& world) {
    const std::string kobold = kobold_name(event.kobold);
    switch (event.kind) {
        case EventKind::AdventurerTargets:
            return adventurer_name(world, event.adventurer) + " has seen " + kobold + " and hunts it.";
        case EventKind::KoboldThrows:
            return kobold + " throws the " + critter_words(event.text) + " at " +
                   adventurer_name(world, event.adventurer) + ".";
        case EventKind::AdventurerDodges:
            return adventurer_name(world, event.adventurer) + " dodges the " + critter_words(event.text) + ".";
        case EventKind::AdventurerDies:
            if (event.hurled) {
                ++summary_.slain_by_critters;
                return adventurer_name(world, event.adventurer) + " is stung to death by the " +
                       critter_words(event.text) + " " + kobold + " threw!";
            }
            ++summary_.slain_by_pits;
            return adventurer_name(world, event.adventurer) + " dies in the pit " +
                   (event.kobold < 0 ? std::string("a kobold") : kobold) + " covered" +
                   (event.text.empty() ? std::string("!") : ", stung by the " + event.text + "!");
        case EventKind::AdventurerKills: {
            const std::string killer = adventurer_name(world, event.adventurer);
            count_kill(event.adventurer, killer);
            return killer + " kills " + kobold + "!";
        }
        case EventKind::PitSprings:
            return adventurer_name(world, event.adventurer) + " never saw this pit open and falls into it" +
                   (event.count > 0 ? ", onto " + critters(event.count) + "!" : std::string("!"));
        case EventKind::PitEscaped:
            return adventurer_name(world, event.adventurer) + " climbs out of the pit alive.";
        case EventKind::PitPassed:
            return adventurer_name(world, event.adventurer) +
                   " saw this pit open, so steps over its cover without falling in.";
        case EventKind::KoboldCovers:
            return kobold + " covers the pit" +
                   (event.count > 0 ? ", shutting in " + critters(event.count) + "." : std::string("."));
        case EventKind::KoboldPicksUp:
            return kobold + " picks up the " + critter_words(event.text) + ".";
        case EventKind::KoboldDrops:
            return kobold + " drops the " + critter_words(event.text) + ".";
        case EventKind::KoboldSelected:
            return kobold + " is selected.";
        case EventKind::KoboldPromoted:
            ++summary_.promotions;
            return kobold + " is promoted to " + (event.kobold_rank.empty() ? std::string("a new rank") : event.kobold_rank) + "!";
        case EventKind::PartyArrives:
            return event.count == 1 ? std::string("An adventurer comes into the cave.")
                                    : "A party of " + int_to_text(event.count) + " adventurers comes into the cave.";
        case EventKind::Refused:
            return event.other_kobold < 0 ? event.text : event.text + " " + kobold_name(event.other_kobold) + " sees one.";
    }
    return std::string();
}

}  // namespace bm
