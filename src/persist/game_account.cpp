/*
 * Keeps the guided game's account beside its save and ties it to one state of the world.
 * world_fingerprint hashes the cave name, the world's counters and each unit's id, kind, link and
 * place. save_account writes that hash into the account's head. load_account returns the account
 * only when the file reads whole and its hash equals the one the caller computes from the world
 * just loaded.
 */
#include "persist/game_account.h"

#include "persist/saved_game.h"
#include "world/world.h"

namespace bm {

namespace {

// FNV-1a, 64 bits.
struct Fingerprint {
    uint64_t value = 14695981039346656037ull;
    void bytes(const void* data, size_t length) {
        const auto* at = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < length; ++i) value = (value ^ at[i]) * 1099511628211ull;
    }
    void number(int64_t number) { bytes(&number, sizeof number); }
};

// Any bytes of a message cost at least their length field.
constexpr int64_t MESSAGE_MIN_BYTES = 6;
// The fewest bytes one killer record can take: two 32-bit numbers and a string. read_count takes
// it with the count it checks, as MESSAGE_MIN_BYTES does for a turn and a string.
constexpr int64_t KILLER_MIN_BYTES = 10;

}  // namespace

std::string account_path(const std::string& save_path) { return save_path + ".account"; }

uint64_t world_fingerprint(const World& world) {
    Fingerprint print;
    print.bytes(world.map.cave_name.data(), world.map.cave_name.size());
    // Each counter is widened to 64 bits first, so every one feeds eight bytes to the hash
    // whatever its own type.
    for (const int64_t counter :
         {int64_t{world.next_unit_id}, int64_t{world.next_kobold_id}, int64_t{world.next_adventurer_id},
          int64_t{world.next_critter_id}, int64_t{world.arrival_countdown}, static_cast<int64_t>(world.kobolds.size()),
          static_cast<int64_t>(world.adventurers.size())})
        print.number(counter);
    // Units are hashed in the order world.units holds them, so the same units in another order
    // give another fingerprint.
    for (const auto& unit : world.units) {
        print.number(unit->id);
        print.number(static_cast<int64_t>(unit->kind));
        print.number(unit->link);
        print.number(unit->x);
        print.number(unit->y);
    }
    return print.value;
}

bool save_account(const GameAccount& account, uint64_t fingerprint, const std::string& path,
                  const ZlibFailure& on_zlib_error, std::string* problem) {
    CompressedFile file(on_zlib_error);
    auto failed = [&] {
        if (problem) *problem = file.problem().empty() ? "the file could not be opened" : file.problem();
        return false;
    };
    if (!file.open(path, false)) return failed();
    file.write_i32(ACCOUNT_FORMAT_VERSION);
    // The 64-bit fingerprint goes out as two 32-bit numbers, low half first, and load_account
    // joins them back in that order.
    file.write_i32(static_cast<int32_t>(fingerprint & 0xffffffffu));
    file.write_i32(static_cast<int32_t>(fingerprint >> 32));
    for (const int32_t figure : {account.turns, account.slain_by_critters, account.slain_by_pits, account.promotions})
        file.write_i32(figure);
    file.write_i32(static_cast<int32_t>(account.killers.size()));
    for (const KoboldKiller& killer : account.killers) {
        file.write_i32(killer.adventurer);
        file.write_i32(killer.kobolds);
        file.write_string(killer.told_as);
    }
    // Only the newest ACCOUNT_HISTORY_LIMIT messages are written. With 520, skipped is 20, so the
    // count written is 500 and entries 20 to 519 go out.
    const size_t skipped =
        account.history.size() > ACCOUNT_HISTORY_LIMIT ? account.history.size() - ACCOUNT_HISTORY_LIMIT : 0;
    file.write_i32(static_cast<int32_t>(account.history.size() - skipped));
    for (size_t i = skipped; i < account.history.size(); ++i) {
        file.write_i32(account.history[i].turn);
        file.write_string(account.history[i].text);
    }
    file.flush();
    // No single write is checked. Whether the account was written rests on close, and failed fills
    // problem from the file's own reason.
    return file.close() || failed();
}

std::optional<GameAccount> load_account(const std::string& path, uint64_t fingerprint, std::string* problem) {
    CompressedFile file;
    auto refused = [&](const std::string& why) -> std::optional<GameAccount> {
        if (problem) *problem = why;
        file.close();
        return std::nullopt;
    };
    // A missing account gives an empty problem, so the caller logs nothing for it.
    if (!file.open(path, true)) return refused(file.absent() ? std::string() : file.problem());
    int32_t version = 0, low = 0, high = 0;
    file.read_i32(version);
    if (version != ACCOUNT_FORMAT_VERSION) return refused("unknown version " + std::to_string(version));
    file.read_i32(low);
    file.read_i32(high);
    // Each half goes through uint32_t first, so a negative low half cannot spread its sign bits
    // into the high half.
    const uint64_t written_with = static_cast<uint32_t>(low) | (uint64_t{static_cast<uint32_t>(high)} << 32);
    GameAccount account;
    for (int32_t* figure : {&account.turns, &account.slain_by_critters, &account.slain_by_pits, &account.promotions})
        file.read_i32(*figure);
    account.killers.resize(static_cast<size_t>(read_count(file, KILLER_MIN_BYTES)));
    for (KoboldKiller& killer : account.killers) {
        file.read_i32(killer.adventurer);
        file.read_i32(killer.kobolds);
        file.read_string(killer.told_as);
    }
    const int32_t messages = read_count(file, MESSAGE_MIN_BYTES);
    if (static_cast<size_t>(messages) > ACCOUNT_HISTORY_LIMIT) file.damage("more messages than a history holds");
    account.history.resize(file.exhausted() ? 0 : static_cast<size_t>(messages));
    for (LoggedMessage& message : account.history) {
        file.read_i32(message.turn);
        file.read_string(message.text);
    }
    const LoadResult result = finish_load(file, LoadStatus::Loaded);
    if (result.status != LoadStatus::Loaded) return refused(result.problem);
    // The fingerprint is compared only after the whole file has been checked, so a damaged account
    // is reported as damaged and not as another save's.
    if (written_with != fingerprint) return refused("it was written with another save");
    return account;
}

}  // namespace bm
