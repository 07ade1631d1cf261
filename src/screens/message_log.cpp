/*
 * Turns the World's events into sentences and keeps them two ways: a capped history of every
 * message with its turn, and the current message line, where the same event again becomes one
 * counted message. take_events describes each event, picks its tone, rank and merging key, and
 * hands the group to say. say either rewords the matching group, and its history entry while that
 * is still held, or adds a history entry and inserts a new group by rank. Describing an event also
 * updates the summary's figures and the killer tally, so each event must go through describe once.
 * account and resume carry the history, turns, figures and killers across a save.
 */
#include "screens/message_log.h"

#include <algorithm>

#include "content/text.h"
#include "screens/game_screen.h"
#include "world/world.h"

namespace bm {

namespace {

// An id the world no longer finds still reads as a subject: "An adventurer".
std::string adventurer_name(World& world, int32_t adventurer_id) {
    const Adventurer* adventurer = world.find_adventurer(adventurer_id);
    return adventurer ? adventurer->full_name() : std::string("An adventurer");
}

// An empty critter name reads as "bug".
std::string critter_words(const std::string& name) { return name.empty() ? std::string("bug") : name; }

// Callers pass only positive counts: 1 gives "1 critter", 4 gives "4 critters".
std::string critters(int32_t count) { return int_to_text(count) + (count == 1 ? " critter" : " critters"); }

// A count as a sentence says it: "two", "Three"; figures past twelve.
std::string number_word(int32_t count, bool capital) {
    // Indexed by the count itself, so WORDS[3] is "three".
    static constexpr const char* WORDS[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                            "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // Negative counts and counts over twelve fall back to figures: 13 gives "13".
    if (count < 0 || count > 12) return int_to_text(count);
    std::string word = WORDS[count];
    // Every word in WORDS starts lowercase, so shifting the first letter by 'A' - 'a' capitalises
    // it: "three" becomes "Three".
    if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Where an event stands on the line and its colour: losses and kills
// first, then catches, promotions, threats, and last what the kobolds did.
struct Outcome {
    MessageTone tone;
    // Lower ranks stand earlier on the line; say keeps equal ranks in arrival order.
    int32_t rank;
};

// Tones are from the kobolds' side, so an adventurer killing is Danger and an adventurer dying is
// Success. Kinds not listed, such as throws, pick-ups, covers and refusals, get rank 6, the same
// as add's default.
Outcome outcome_of(EventKind kind) {
    switch (kind) {
        case EventKind::AdventurerKills: return {MessageTone::Danger, 0};
        case EventKind::AdventurerDies: return {MessageTone::Success, 1};
        case EventKind::PitSprings: return {MessageTone::Success, 2};
        case EventKind::KoboldPromoted: return {MessageTone::Success, 3};
        // Both promotions share rank 3 and differ only in colour.
        case EventKind::AdventurerPromoted: return {MessageTone::Danger, 3};
        case EventKind::AdventurerTargets:
        case EventKind::PartyArrives:
        case EventKind::WaitEnds:
        case EventKind::AlreadyInView: return {MessageTone::Danger, 4};
        case EventKind::AdventurerDodges:
        case EventKind::PitEscaped:
        case EventKind::PitPassed: return {MessageTone::Neutral, 5};
        default: return {MessageTone::Neutral, 6};
    }
}

}  // namespace

// A negative id means no particular kobold. Widening to 64 bits before adding 1 keeps INT32_MAX
// from overflowing.
std::string MessageLog::kobold_name(int32_t kobold_id) {
    // Counted from 1 in 64 bits: the top id of the range still has a number.
    return kobold_id < 0 ? std::string("A kobold") : "Kobold #" + std::to_string(int64_t{kobold_id} + 1);
}

// Events whose description is empty are dropped here without reaching the history.
void MessageLog::take_events(World& world) {
    for (const GameEvent& event : world.events) {
        const std::string text = describe(event, world);
        if (text.empty()) continue;
        Group group;
        group.first = text;
        group.kobold = event.kobold;
        const Outcome outcome = outcome_of(event.kind);
        group.tone = outcome.tone;
        group.rank = outcome.rank;
        // The key decides what counts as the same event. All arrivals merge into one group,
        // spotting merges per hunted kobold whoever hunts it, and dodges merge per adventurer and
        // critter. Anything else merges only when its text is identical.
        switch (event.kind) {
            case EventKind::PartyArrives:
                group.wording = Wording::Arrivals;
                group.key = "arrives";
                break;
            case EventKind::AdventurerTargets:
                group.wording = Wording::Spotting;
                group.key = "hunts " + std::to_string(event.kobold);
                break;
            case EventKind::AdventurerDodges:
                group.wording = Wording::Dodges;
                group.key = "dodges " + std::to_string(event.adventurer) + " " + event.text;
                break;
            default: group.key = "says " + text; break;
        }
        // count feeds the arrivals' total and adventurer feeds the hunters list.
        say(std::move(group), event.count, event.adventurer);
    }
    // describe has already added each event to the summary, so keeping the list would count those
    // events again on the next call.
    world.events.clear();
}

// The "says " prefix is the same as the default key in take_events, so an added message merges
// with a described event of identical text.
void MessageLog::add(const std::string& text, MessageTone tone, int32_t rank) {
    Group group;
    group.first = text;
    group.key = "says " + text;
    group.tone = tone;
    group.rank = rank;
    say(std::move(group), 0, -1);
}

// Searches groups_ linearly by key. A match is counted and reworded; a new key opens a history
// entry and, if the line has room, a group.
void MessageLog::say(Group told, int32_t count, int32_t adventurer) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        Group& group = groups_[i];
        if (group.key != told.key) continue;
        ++group.times;
        group.total += count;
        // Each adventurer is listed once; add passes -1, which is listed like any id.
        if (std::find(group.hunters.begin(), group.hunters.end(), adventurer) == group.hunters.end())
            group.hunters.push_back(adventurer);
        // line_ and groups_ share indexes, so the rewording goes to the same position.
        line_[i] = words(group);
        // The history's entry says the same, unless it has scrolled away.
        const uint64_t oldest = told_ - history_.size();
        if (group.serial >= oldest) history_[static_cast<size_t>(group.serial - oldest)].text = line_[i];
        return;
    }
    // First of its key: one time, its own count as the total, its adventurer as the only hunter.
    told.times = 1;
    told.total = count;
    told.hunters = {adventurer};
    // The serial is the history position this entry is about to take.
    told.serial = told_++;
    // Recorded with the current turn and the single-event wording; repeats rewrite the text later.
    history_.push_back({summary_.turns, told.first});
    // Dropping the oldest keeps the history at HISTORY_LIMIT entries at most.
    if (history_.size() > HISTORY_LIMIT) history_.pop_front();
    // With the line full, the message stays in the history and only the overflow count grows.
    if (groups_.size() >= LINE_LIMIT) {
        ++line_overflow_;
        return;
    }
    // After every message of the same weight or more: stable within a rank.
    size_t at = groups_.size();
    while (at > 0 && groups_[at - 1].rank > told.rank) --at;
    line_.insert(line_.begin() + static_cast<std::ptrdiff_t>(at), told.first);
    groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(at), std::move(told));
}

// A single event, or repeats by one hunter with nothing to merge, keep the first wording.
std::string MessageLog::words(const Group& group) {
    if (group.times <= 1 && group.hunters.size() <= 1) return group.first;
    switch (group.wording) {
        case Wording::Arrivals:
            // Example: 5 adventurers over 2 events give "Five adventurers come into the cave, in
            // two parties." A total equal to the times means one adventurer each, so no parties
            // are named.
            return number_word(group.total, true) + " adventurers come into the cave" +
                   (group.total == group.times ? std::string(".")
                                               : ", in " + number_word(group.times, false) + " parties.");
        case Wording::Spotting:
            // One adventurer spotting the same kobold again keeps the single sentence.
            if (group.hunters.size() <= 1) return group.first;
            return number_word(static_cast<int32_t>(group.hunters.size()), true) + " adventurers have seen " +
                   kobold_name(group.kobold) + " and hunt it.";
        case Wording::Dodges: {
            std::string text = group.first;
            // The trailing period goes before the count, so "… dodges the bug." becomes "… dodges
            // the bug twice."
            if (!text.empty() && text.back() == '.') text.pop_back();
            return text + (group.times == 2 ? " twice." : " " + number_word(group.times, false) + " times.");
        }
        case Wording::Generic: break;
    }
    // Generic repeats: 2 gives " (twice)" and 3 gives " (3 times)".
    return group.first + (group.times == 2 ? " (twice)" : " (" + int_to_text(group.times) + " times)");
}

// One entry per adventurer in the order of their first kill; told_as keeps the latest name the
// messages used.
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

// Carries the turns, the three figures, the killers and the held history in its order.
GameAccount MessageLog::account() const {
    GameAccount account;
    account.turns = summary_.turns;
    account.slain_by_critters = summary_.slain_by_critters;
    account.slain_by_pits = summary_.slain_by_pits;
    account.promotions = summary_.promotions;
    account.killers = killers_;
    account.history.assign(history_.begin(), history_.end());
    return account;
}

// Turns come back from the account, so resumed is cleared: the count does not start at the
// resumption.
void MessageLog::resume(const GameAccount& account) {
    summary_.turns = account.turns;
    summary_.slain_by_critters = account.slain_by_critters;
    summary_.slain_by_pits = account.slain_by_pits;
    summary_.promotions = account.promotions;
    summary_.resumed = false;
    killers_ = account.killers;
    // Only the newest HISTORY_LIMIT entries of a longer saved history are kept.
    const size_t skipped = account.history.size() > HISTORY_LIMIT ? account.history.size() - HISTORY_LIMIT : 0;
    history_.assign(account.history.begin() + static_cast<std::ptrdiff_t>(skipped), account.history.end());
    // told_ restarts at the held count, so the oldest held serial is 0 and serials match indexes.
    told_ = history_.size();
}

// Rebuilt from scratch on each call, in the order of killers_.
void MessageLog::name_killers(World& world) {
    summary_.kobold_killers.clear();
    for (const KoboldKiller& killer : killers_) {
        // The roll's name once the game is over (a retirement may promote),
        // else the name it has now; the messages' name too when it differs,
        // so the player knows them for the same adventurer.
        std::string name;
        // The last roll entry with this id wins.
        for (const auto& [id, roll_name] : world.roll_names)
            if (id == killer.adventurer) name = roll_name;
        if (name.empty()) {
            const Adventurer* adventurer = world.find_adventurer(killer.adventurer);
            // Neither the roll nor the world knows the adventurer: the name from the messages
            // stands alone.
            name = adventurer ? adventurer->full_name() : killer.told_as;
        }
        // Both names show only when they differ, e.g. "<roll name> (told as <message name>)".
        if (!killer.told_as.empty() && killer.told_as != name) name += " (told as " + killer.told_as + ")";
        summary_.kobold_killers.push_back(name + ": " + int_to_text(killer.kobolds) +
                                          (killer.kobolds == 1 ? " kobold" : " kobolds"));
    }
}

// Besides wording, it updates the summary for deaths and promotions and tallies kills. A kind with
// no case returns the empty string, which take_events drops.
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
            // A death by a thrown critter and a death in a pit are counted separately.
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
            // The kill is tallied under the name this message uses.
            count_kill(event.adventurer, killer);
            return killer + " kills " + kobold + "!";
        }
        case EventKind::PitSprings:
            return adventurer_name(world, event.adventurer) + " never saw this pit open and falls into it" +
                   (event.count > 0 ? ", onto " + critters(event.count) + "!" : std::string("!"));
        case EventKind::PitEscaped: return adventurer_name(world, event.adventurer) + " climbs out of the pit alive.";
        case EventKind::PitPassed:
            return adventurer_name(world, event.adventurer) +
                   " saw this pit open, so steps over its cover without falling in.";
        case EventKind::KoboldCovers:
            return kobold + " covers the pit" +
                   (event.count > 0 ? ", shutting in " + critters(event.count) + "." : std::string("."));
        case EventKind::KoboldPicksUp: return kobold + " picks up the " + critter_words(event.text) + ".";
        case EventKind::KoboldDrops: return kobold + " drops the " + critter_words(event.text) + ".";
        case EventKind::KoboldSelected: return kobold + " is selected.";
        case EventKind::KoboldPromoted:
            ++summary_.promotions;
            return kobold + " is promoted to " +
                   (event.kobold_rank.empty() ? std::string("a new rank") : event.kobold_rank) + "!";
        case EventKind::PartyArrives:
            // One adventurer is not called a party.
            return event.count == 1 ? std::string("An adventurer comes into the cave.")
                                    : "A party of " + int_to_text(event.count) + " adventurers comes into the cave.";
        case EventKind::AdventurerPromoted: {
            const std::string now = adventurer_name(world, event.adventurer);
            // event.text is the name the sentence starts with; when the adventurer's current name
            // differs, it is added after "to".
            return (event.text.empty() ? std::string("An adventurer") : event.text) + " is promoted" +
                   (now != event.text ? " to " + now : std::string()) + "!";
        }
        case EventKind::WaitEnds:
        case EventKind::AlreadyInView: {
            std::string who = adventurer_name(world, event.adventurer);
            // count includes the named adventurer, so 3 gives "X and two more", and the verb turns
            // plural.
            if (event.count > 1) who += " and " + number_word(event.count - 1, false) + " more";
            const bool many = event.count > 1;
            if (event.kind == EventKind::WaitEnds)
                return who + (many ? " come" : " comes") + " into view: the wait is over.";
            return who + (many ? " are" : " is") + " in view already: one turn passes.";
        }
        case EventKind::Refused:
            // Refusals carry their own text; a named other kobold adds a second sentence.
            return event.other_kobold < 0 ? event.text
                                          : event.text + " " + kobold_name(event.other_kobold) + " sees one.";
    }
    return std::string();
}

}  // namespace bm
