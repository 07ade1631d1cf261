// The events a recording carries of what the game made of its input: each
// reads back as written, and a length or count no file could hold, or one
// past what this file holds, is refused before anything is made of it.

#include <gtest/gtest.h>

#include <string>

#include "record/recording_format.h"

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

}  // namespace
