// The events a recording carries of what the game made of its input: each
// reads back as written, and a length or count no file could hold, or one
// past what this file holds, is refused before anything is made of it; and
// the header's optional account block.

#include <gtest/gtest.h>

#include <string>

#include "record/recording_format.h"
#include "record/replayer.h"
#include "support/temp_dir.h"
#include "system/files.h"

namespace {

using namespace bm::record;

std::string varint(uint64_t value) {
    std::string out;
    for (; value >= 0x80; value >>= 7) out += static_cast<char>(value | 0x80);
    return out + static_cast<char>(value);
}

TEST(RecordingEvents, WhatTheGameMadeOfItsInputReadsBackAsWritten) {
    Event pointer;
    pointer.kind = EventKind::Pointer;
    pointer.pointer = {true, true, 79, 24};
    Event outside;
    outside.kind = EventKind::Pointer;
    Event repeats;
    repeats.kind = EventKind::Repeats;
    repeats.presses = {{98, 0, 1}, {40, 1, 0}};
    Event settings;
    settings.kind = EventKind::Settings;
    settings.text = "[KEY_HOLD_MS:150]\n[GUIDED_INTERFACE:YES]\n[KEY_REPEAT_MS:75]\n\n[WAIT:5]\n";
    Event left;
    left.kind = EventKind::Left;
    left.hash = 0xFEDCBA9876543210ull;
    Event watchable;
    watchable.kind = EventKind::Watchable;
    watchable.value = 1;
    std::string bytes;
    EventEncoder encoder;
    for (const Event& event : {pointer, outside, repeats, settings, left, watchable}) encoder.encode(event, bytes);

    EventDecoder decoder(bytes, 0, bytes.size());
    Event read;
    for (const Event& event : {pointer, outside, repeats, settings, left, watchable}) {
        ASSERT_EQ(decoder.next(read), EventDecoder::Result::Event);
        EXPECT_EQ(read.kind, event.kind);
        EXPECT_EQ(read.pointer, event.pointer);
        EXPECT_EQ(read.presses, event.presses);
        EXPECT_EQ(read.text, event.text);
        EXPECT_EQ(read.hash, event.hash);
        EXPECT_EQ(read.value, event.value);
    }
    EXPECT_EQ(decoder.next(read), EventDecoder::Result::Incomplete);
}

TEST(RecordingEvents, ALengthOrCountBeyondTheFileIsNeverTakenOn) {
    const struct {
        const char* name;
        std::string bytes;
        EventDecoder::Result result;
    } cases[] = {
        {"settings longer than any", "V" + varint(1ull << 40), EventDecoder::Result::Bad},
        {"settings longer than the file", "V" + varint(1000) + std::string(10, 'x'), EventDecoder::Result::Incomplete},
        {"more repeats than keys", "R" + varint(MAX_REPEATS_A_FRAME + 1), EventDecoder::Result::Bad},
        {"more repeats than the file", "R" + varint(100) + "abc", EventDecoder::Result::Incomplete},
        {"a pointer flag no pointer has", std::string("P\x04") + varint(0) + varint(0), EventDecoder::Result::Bad},
        {"a pointer column past any grid", "P\x01" + varint(1u << 20) + varint(0), EventDecoder::Result::Bad},
        {"a watchable answer neither yes nor no", "W\x02", EventDecoder::Result::Bad},
        {"a saved game's hash cut short", "L" + std::string(7, '\1'), EventDecoder::Result::Incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventDecoder decoder(c.bytes, 0, c.bytes.size());
        Event event;
        EXPECT_EQ(decoder.next(event), c.result);
        EXPECT_EQ(decoder.position(), 0u) << "a refused event is not taken";
    }
}

Header resumed_header(std::string account) {
    Header header;
    header.game_version = "test";
    header.play_settings = "[KEY_HOLD_MS:150]\n";
    header.has_saved_game = true;
    header.saved_game = "saved";
    header.has_account = true;
    header.account = std::move(account);
    return header;
}

// The account a resumed sitting began from reads back before the events;
// a block that is cut, changed or says it carries nothing is damage, never
// taken for events, and a header without one reads as it always did.
TEST(RecordingHeader, TheAccountBlockReadsBackWholeOrIsDamage) {
    const std::string events = "F" + std::string("E");
    Header plain = resumed_header("");
    plain.has_account = false;
    const std::string with = encode_header(resumed_header("account bytes"));
    const std::string without = encode_header(plain);
    ASSERT_EQ(with.compare(0, without.size(), without), 0) << "the block only follows the header as it was";

    Header header;
    size_t body = 0;
    ASSERT_EQ(decode_header(with + events, header, body), HeaderStatus::Read);
    EXPECT_TRUE(header.has_account);
    EXPECT_EQ(header.account, "account bytes");
    EXPECT_EQ(body, with.size());
    ASSERT_EQ(decode_header(without + events, header, body), HeaderStatus::Read);
    EXPECT_FALSE(header.has_account);
    EXPECT_EQ(body, without.size());
    // The block's tag begins no event, so a body is never taken for a block.
    const std::string tag(1, ACCOUNT_TAG);
    Event event;
    EXPECT_EQ(EventDecoder(tag + std::string(16, '\0'), 0, 17).next(event), EventDecoder::Result::Bad);

    std::string changed = with;
    changed[without.size() + 6] ^= 1;
    std::string empty = without + ACCOUNT_TAG + std::string(4, '\0');
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"cut inside the account", with.substr(0, with.size() - 6)},
        {"cut inside its checksum", with.substr(0, with.size() - 1)},
        {"a byte of the account changed", changed + events},
        {"an account longer than the file", without + ACCOUNT_TAG + std::string("\xff\xff\xff\x00", 4) + "xx"},
        {"a block carrying nothing", empty + events},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_header(c.bytes, header, body), HeaderStatus::Damaged);
    }
}

// A file read a part at a time whose first part ends just where the fixed
// fields do still has its account read.
TEST(RecordingHeader, TheAccountIsReadWhenTheFirstPartEndsBeforeIt) {
    test_support::TempDir dir;
    Header header = resumed_header("the past");
    Header plain = header;
    plain.has_account = false;
    header.play_settings += std::string(64 * 1024 - encode_header(plain).size(), '#');
    plain.play_settings = header.play_settings;
    ASSERT_EQ(encode_header(plain).size(), 64u * 1024);
    dir.write("game.bmrec", encode_header(header) + "E");

    platform::InputFile file;
    ASSERT_TRUE(file.open("game.bmrec"));
    std::string bytes;
    Header read;
    size_t body = 0;
    ASSERT_EQ(read_header(file, bytes, read, body), HeaderStatus::Read);
    EXPECT_TRUE(read.has_account);
    EXPECT_EQ(read.account, "the past");
}

}  // namespace
