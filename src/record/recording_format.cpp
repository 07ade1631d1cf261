/*
 * Reads and writes the recording format: a header of little-endian fixed fields closed by a 32-bit
 * FNV-1a checksum, an optional account block with its own checksum, then a stream of events, each
 * opened by a kind byte. EventEncoder and EventDecoder each keep the last tick, so tick events
 * carry only the change, and events must be decoded from the start in the order they were encoded.
 * The decoder tells a cut event apart from a bad one, and scan_events uses that to find how far a
 * file can be played.
 */
#include "record/recording_format.h"

#include <cstring>
#include <utility>

namespace bm::record {

namespace {

void put_u8(std::string& out, uint8_t value) { out += static_cast<char>(value); }

// Writes the low `bytes` bytes of value, lowest first: 0x0102 with 2 bytes becomes 02 01.
void put_le(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) put_u8(out, static_cast<uint8_t>(value >> (8 * i)));
}

// Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300 becomes AC
// 02.
void put_varint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        put_u8(out, static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    put_u8(out, static_cast<uint8_t>(value));
}

// Maps signed values onto unsigned ones so that small magnitudes make short varints: 0, -1, 1 and
// -2 become 0, 1, 2 and 3.
uint64_t zigzag(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
// Undoes zigzag: the low bit picks the sign, so 3 becomes -2.
int64_t unzigzag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

// A reader of the header's fixed fields that stops at the end of the bytes.
struct HeaderReader {
    const std::string& bytes;
    size_t at = 0;
    // ok turns false at the first short or oversized read and stays false, so later reads return 0
    // or empty and one check at the end covers them all.
    bool ok = true;

    uint64_t le(int count) {
        if (!ok || bytes.size() - at < static_cast<size_t>(count)) {
            ok = false;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += static_cast<size_t>(count);
        return value;
    }
    std::string blob(bool& present) {
        // A blob's stored length is one more than its size, so 0 means absent and 1 means present
        // but empty; a stored 4 gives 3 bytes.
        const uint64_t length = le(4);
        present = ok && length > 0;
        if (!present) return {};
        return fixed(length - 1, MAX_CARRIED_FILE_BYTES);
    }
    std::string text(int length_bytes, size_t max_length) { return fixed(le(length_bytes), max_length); }
    std::string fixed(uint64_t length, size_t max_length) {
        // The caller's limit is checked along with the bytes remaining, so a corrupt length never
        // asks substr for more than is there.
        if (!ok || length > max_length || bytes.size() - at < length) {
            ok = false;
            return {};
        }
        std::string value = bytes.substr(at, length);
        at += length;
        return value;
    }
};

bool is_pointer_message(platform::MessageKind kind) {
    using platform::MessageKind;
    return kind == MessageKind::MouseMove || kind == MessageKind::PointerCell || kind == MessageKind::MouseLeave ||
           kind == MessageKind::LeftButtonDown || kind == MessageKind::LeftButtonUp;
}

constexpr uint8_t LAST_MESSAGE_KIND = static_cast<uint8_t>(platform::MessageKind::PointerCell);

}  // namespace

// 64-bit FNV-1a: each byte is XORed into the hash, then the hash is multiplied by the FNV prime,
// wrapping modulo 2^64; callers pass a running hash to chain several pieces into one.
uint64_t fnv1a64(const void* data, size_t length, uint64_t hash) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string encode_header(const Header& header) {
    std::string out(MAGIC, sizeof MAGIC);
    put_le(out, header.format_version, 2);
    put_le(out, header.game_version.size(), 2);
    out += header.game_version;
    put_le(out, header.seed, 4);
    put_le(out, header.data_hash, 8);
    put_le(out, header.command_line.size(), 2);
    out += header.command_line;
    for (const auto& [present, bytes] :
         {std::pair{header.has_roll, &header.roll}, std::pair{header.has_saved_game, &header.saved_game}}) {
        // Absent blobs store 0 and present ones their size plus one, so an empty roll is told
        // apart from none.
        put_le(out, present ? bytes->size() + 1 : 0, 4);
        if (present) out += *bytes;
    }
    put_le(out, header.play_settings.size() + 1, 4);
    out += header.play_settings;
    put_le(out, header.sizable_window ? 1 : 0, 1);
    const platform::LiveAbilities& can = header.abilities;
    // The four abilities pack into the bits 1, 2, 4 and 8, so all four on gives 15, the largest
    // value the decoder accepts.
    put_le(out, (can.window_size ? 1 : 0) | (can.full_screen ? 2 : 0) | (can.volume ? 4 : 0) | (can.held_keys ? 8 : 0),
           1);
    put_le(out, static_cast<uint32_t>(fnv1a64(out.data(), out.size())), 4);
    // Only a sitting that has one says so: every other header is as it was.
    if (header.has_account) {
        // The account block's checksum covers everything from the magic through the account, the
        // first checksum included.
        out += ACCOUNT_TAG;
        put_le(out, header.account.size() + 1, 4);
        out += header.account;
        put_le(out, static_cast<uint32_t>(fnv1a64(out.data(), out.size())), 4);
    }
    return out;
}

// On Read, body_at is the offset of the first event. A version of 0 reads as Damaged, one from 1
// up to just below FORMAT_VERSION as OlderFormat, and one above it as NewerFormat.
HeaderStatus decode_header(const std::string& bytes, Header& header, size_t& body_at) {
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        return HeaderStatus::NotARecording;
    HeaderReader in{bytes, sizeof MAGIC};
    header.format_version = static_cast<uint16_t>(in.le(2));
    if (in.ok && header.format_version > FORMAT_VERSION) return HeaderStatus::NewerFormat;
    // The first format did not carry the settings it was played under, the
    // second took the pointer in window pixels and missed changes made while playing.
    if (in.ok && header.format_version >= 1 && header.format_version < FORMAT_VERSION) return HeaderStatus::OlderFormat;
    header.game_version = in.text(2, 0xFFFF);
    header.seed = static_cast<uint32_t>(in.le(4));
    header.data_hash = in.le(8);
    header.command_line = in.text(2, 0xFFFF);
    header.roll = in.blob(header.has_roll);
    header.saved_game = in.blob(header.has_saved_game);
    bool has_play_settings = false;
    header.play_settings = in.blob(has_play_settings);
    const uint64_t sizable = in.le(1);
    header.sizable_window = sizable == 1;
    const uint64_t abilities = in.le(1);
    header.abilities = {(abilities & 1) != 0, (abilities & 2) != 0, (abilities & 4) != 0, (abilities & 8) != 0};
    // The checksum covers everything before it, so its own offset is taken before it is read.
    const size_t summed = in.at;
    const uint32_t checksum = static_cast<uint32_t>(in.le(4));
    // Every read above only cleared ok when it fell short, so this one test catches a cut header
    // as well as a bad field or checksum.
    if (!in.ok || header.format_version == 0 || !has_play_settings || sizable > 1 || abilities > 15 ||
        checksum != static_cast<uint32_t>(fnv1a64(bytes.data(), summed)))
        return HeaderStatus::Damaged;
    header.has_account = false;
    header.account.clear();
    // The account block is known only by its tag byte right after the checksum; any other byte
    // there is left as the start of the events.
    if (in.at < bytes.size() && bytes[in.at] == ACCOUNT_TAG) {
        ++in.at;
        header.account = in.blob(header.has_account);
        const size_t account_summed = in.at;
        const uint32_t account_checksum = static_cast<uint32_t>(in.le(4));
        // A block that says it carries nothing is no block the game writes.
        if (!in.ok || !header.has_account ||
            account_checksum != static_cast<uint32_t>(fnv1a64(bytes.data(), account_summed)))
            return HeaderStatus::Damaged;
    }
    body_at = in.at;
    return HeaderStatus::Read;
}

// Frame and End are a single byte, their kind; every other kind writes its fields in the order the
// decoder reads them.
void EventEncoder::encode(const Event& event, std::string& out) {
    put_u8(out, static_cast<uint8_t>(event.kind));
    switch (event.kind) {
        case EventKind::Message: {
            const platform::Message& m = event.message;
            put_u8(out, static_cast<uint8_t>(m.kind));
            // Keys and coordinates are zigzagged first so that negative values stay short: a key
            // of -1 takes the single byte 01.
            put_varint(out, zigzag(m.key));
            put_u8(out, m.repeat ? 1 : 0);
            put_u8(out, m.shift_state);
            put_u8(out, m.caps_state);
            // A pointer's place is recorded as the cell the game took it for.
            const bool pointer = is_pointer_message(m.kind);
            // Decoded pointer messages therefore carry an x and y of 0.
            put_varint(out, pointer ? 0 : zigzag(m.x));
            put_varint(out, pointer ? 0 : zigzag(m.y));
            put_varint(out, zigzag(m.active));
            break;
        }
        case EventKind::Pointer:
            // Inside and pressed pack into the bits 1 and 2, giving 0 to 3, which is the range the
            // decoder accepts.
            put_u8(out, static_cast<uint8_t>((event.pointer.inside ? 1 : 0) | (event.pointer.pressed ? 2 : 0)));
            put_varint(out, zigzag(event.pointer.column));
            put_varint(out, zigzag(event.pointer.row));
            break;
        case EventKind::Repeats:
            put_varint(out, event.presses.size());
            for (const Press& press : event.presses) {
                put_u8(out, press.key);
                put_u8(out, press.shift);
                put_u8(out, press.caps);
            }
            break;
        case EventKind::Settings:
            put_varint(out, event.text.size());
            out += event.text;
            break;
        case EventKind::Left: put_le(out, event.hash, 8); break;
        case EventKind::Tick:
            // Ticks mostly repeat or step by a frame, so the change is a byte.
            put_varint(out, zigzag(static_cast<int32_t>(event.value - last_tick_)));
            last_tick_ = event.value;
            break;
        case EventKind::KeyState:
            put_varint(out, zigzag(event.key));
            put_varint(out, event.value);
            break;
        case EventKind::Answer:
        case EventKind::Watchable: put_u8(out, static_cast<uint8_t>(event.value)); break;
        case EventKind::Seed: put_varint(out, event.value); break;
        case EventKind::Check:
            put_varint(out, event.turn);
            put_le(out, event.value, 4);
            break;
        case EventKind::Frame:
        case EventKind::End: break;
    }
}

// Reads up to ten 7-bit groups and returns false at the end of the bytes, or when the tenth byte
// still has its top bit set.
bool EventDecoder::varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at_ >= end_) return false;
        const uint8_t byte = static_cast<uint8_t>((*bytes_)[at_++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

// On Incomplete or Bad the position goes back to where the event began, so the caller can read it
// again once more bytes arrive, or report where the bad event starts.
EventDecoder::Result EventDecoder::next(Event& event) {
    const size_t start = at_;
    auto incomplete = [&] {
        at_ = start;
        return Result::Incomplete;
    };
    auto bad = [&] {
        at_ = start;
        return Result::Bad;
    };
    auto byte = [&](uint8_t& value) {
        if (at_ >= end_) return false;
        value = static_cast<uint8_t>((*bytes_)[at_++]);
        return true;
    };
    // A varint that runs to the end of the bytes is a cut one; one that runs
    // past ten bytes is no number.
    auto number = [&](uint64_t& value, uint64_t limit, bool& is_bad) {
        const size_t from = at_;
        if (!varint(value)) {
            // Failing with bytes still left means ten bytes all had their top bit set; failing at
            // the end is bad only when ten bytes were already read, and otherwise merely cut.
            is_bad = at_ < end_ || at_ - from >= 10;
            return false;
        }
        if (value > limit) {
            is_bad = true;
            return false;
        }
        return true;
    };
    uint8_t tag = 0;
    if (!byte(tag)) return incomplete();
    event = Event{};
    event.kind = static_cast<EventKind>(tag);
    bool is_bad = false;
    uint64_t a = 0, b = 0;
    switch (event.kind) {
        case EventKind::Message: {
            uint8_t kind = 0, repeat = 0;
            uint64_t x = 0, y = 0, active = 0;
            platform::Message& m = event.message;
            if (!byte(kind)) return incomplete();
            if (kind > LAST_MESSAGE_KIND) return bad();
            if (!number(a, 0xFFFFFFFFull, is_bad)) return is_bad ? bad() : incomplete();
            if (!byte(repeat) || !byte(m.shift_state) || !byte(m.caps_state)) return incomplete();
            if (repeat > 1) return bad();
            if (!number(x, 0xFFFFFFFFull, is_bad) || !number(y, 0xFFFFFFFFull, is_bad) ||
                !number(active, 0xFFFFFFFFull, is_bad))
                return is_bad ? bad() : incomplete();
            m.kind = static_cast<platform::MessageKind>(kind);
            m.key = static_cast<int>(unzigzag(a));
            m.repeat = repeat == 1;
            m.x = static_cast<int>(unzigzag(x));
            m.y = static_cast<int>(unzigzag(y));
            m.active = static_cast<int>(unzigzag(active));
            return Result::Event;
        }
        case EventKind::Tick:
            if (!number(a, 0xFFFFFFFFull, is_bad)) return is_bad ? bad() : incomplete();
            // This wraps the same way the encoder's subtraction did, so 4294967290 plus a step of
            // 10 gives 4.
            last_tick_ += static_cast<uint32_t>(static_cast<int32_t>(unzigzag(a)));
            event.value = last_tick_;
            return Result::Event;
        case EventKind::KeyState:
            if (!number(a, 0xFFFFFFFFull, is_bad) || !number(b, 0xFFFF, is_bad)) return is_bad ? bad() : incomplete();
            event.key = static_cast<int32_t>(unzigzag(a));
            event.value = static_cast<uint32_t>(b);
            return Result::Event;
        case EventKind::Answer: {
            uint8_t answer = 0;
            if (!byte(answer)) return incomplete();
            if (answer > static_cast<uint8_t>(platform::Answer::No)) return bad();
            event.value = answer;
            return Result::Event;
        }
        case EventKind::Watchable: {
            uint8_t offered = 0;
            if (!byte(offered)) return incomplete();
            if (offered > 1) return bad();
            event.value = offered;
            return Result::Event;
        }
        case EventKind::Seed:
            if (!number(a, 0xFFFFFFFFull, is_bad)) return is_bad ? bad() : incomplete();
            event.value = static_cast<uint32_t>(a);
            return Result::Event;
        case EventKind::Check:
            if (!number(a, 0xFFFFFFFFull, is_bad)) return is_bad ? bad() : incomplete();
            if (end_ - at_ < 4) return incomplete();
            event.turn = static_cast<uint32_t>(a);
            for (int i = 0; i < 4; ++i)
                event.value |= static_cast<uint32_t>(static_cast<uint8_t>((*bytes_)[at_++])) << (8 * i);
            return Result::Event;
        case EventKind::Pointer: {
            uint8_t flags = 0;
            if (!byte(flags)) return incomplete();
            if (flags > 3) return bad();
            if (!number(a, 0xFFFF, is_bad) || !number(b, 0xFFFF, is_bad)) return is_bad ? bad() : incomplete();
            event.pointer = {(flags & 1) != 0, (flags & 2) != 0, static_cast<int16_t>(unzigzag(a)),
                             static_cast<int16_t>(unzigzag(b))};
            return Result::Event;
        }
        case EventKind::Repeats: {
            if (!number(a, MAX_REPEATS_A_FRAME, is_bad)) return is_bad ? bad() : incomplete();
            // Three bytes a press: a count the rest of the file cannot hold is a cut one.
            if ((end_ - at_) / 3 < a) return incomplete();
            // With seven bytes left, 7 / 3 is 2, so a count of 3 is reported cut before any press
            // is read.
            event.presses.resize(static_cast<size_t>(a));
            for (Press& press : event.presses) {
                press.key = static_cast<uint8_t>((*bytes_)[at_++]);
                press.shift = static_cast<uint8_t>((*bytes_)[at_++]);
                press.caps = static_cast<uint8_t>((*bytes_)[at_++]);
            }
            return Result::Event;
        }
        case EventKind::Settings:
            if (!number(a, MAX_PLAY_SETTINGS_BYTES, is_bad)) return is_bad ? bad() : incomplete();
            if (end_ - at_ < a) return incomplete();
            event.text.assign(*bytes_, at_, static_cast<size_t>(a));
            at_ += static_cast<size_t>(a);
            return Result::Event;
        case EventKind::Left:
            if (end_ - at_ < 8) return incomplete();
            for (int i = 0; i < 8; ++i)
                event.hash |= static_cast<uint64_t>(static_cast<uint8_t>((*bytes_)[at_++])) << (8 * i);
            return Result::Event;
        case EventKind::Frame:
        case EventKind::End: return Result::Event;
    }
    // Reached only for a tag byte that names no kind the switch handles.
    return bad();
}

// Decodes events from `from` until the end mark, a bad event or a cut. `from` moves past each
// whole event and `playable` past each check or end mark, so a cut file plays up to the last turn
// it finished. On Bad, bad_at is where the bad event begins.
ScanStop scan_events(const std::string& bytes, size_t& from, size_t& playable, size_t& bad_at) {
    EventDecoder decoder(bytes, from, bytes.size());
    Event event;
    for (;;) {
        switch (decoder.next(event)) {
            // `from` was last set after the previous whole event, so it is where this bad event
            // starts.
            case EventDecoder::Result::Bad: bad_at = from; return ScanStop::Bad;
            case EventDecoder::Result::Incomplete: return ScanStop::Cut;
            case EventDecoder::Result::Event: break;
        }
        from = decoder.position();
        if (event.kind == EventKind::Check || event.kind == EventKind::End) playable = from;
        if (event.kind == EventKind::End) return ScanStop::End;
    }
}

// Gives how far the body can be played: the end of the last check or end mark, body_at when there
// is none, or 0 when a bad event was found, with bad_at saying where it is.
size_t playable_end(const std::string& bytes, size_t body_at, size_t& bad_at) {
    size_t from = body_at, playable = body_at;
    return scan_events(bytes, from, playable, bad_at) == ScanStop::Bad ? 0 : playable;
}

}  // namespace bm::record
