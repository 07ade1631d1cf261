/*
 * Turns texts into columns for the guided game's two bottom rows. fold_status_row shortens, drops
 * and places status pieces, lay_out_messages keeps as many whole messages as fit beside a "+N
 * more: " marker, and cut_at_word trims a text to a width at a word for both.
 */
#include "screens/guided_rows.h"

#include <algorithm>

namespace bm {

namespace {

constexpr int32_t GAP = 2;

}  // namespace

std::string cut_at_word(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    // rfind from `width` accepts a space just past the limit: "ab cd ef" cut to 5 finds the space
    // at 5 and keeps "ab cd".
    size_t end = text.rfind(' ', width);
    while (end != std::string::npos && end > 0 && text[end - 1] == ' ') --end;
    if (end == std::string::npos || end == 0) return text.substr(0, width);
    return text.substr(0, end);
}

std::vector<PlacedText> fold_status_row(const std::vector<StatusPiece>& pieces, int32_t width) {
    // How far each piece is shortened: an index into its forms, past them
    // when it is left out.
    std::vector<size_t> form(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].forms.empty() || pieces[i].forms[0].empty()) form[i] = pieces[i].forms.size();
    auto shown = [&](size_t i) { return form[i] < pieces[i].forms.size(); };
    auto needed = [&] {
        int64_t total = 0;
        bool any = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!shown(i)) continue;
            total += static_cast<int64_t>(pieces[i].forms[form[i]].size()) + (any ? GAP : 0);
            any = true;
        }
        return total;
    };
    // One step a pass: the last shown piece from index 1 on that has a shorter form takes it, and
    // only when none has one is the last shown piece dropped. Piece 0 is never shortened or
    // dropped here, so the loop can end with the row still too wide.
    while (needed() > width) {
        bool changed = false;
        for (size_t i = pieces.size(); i-- > 1 && !changed;)
            if (shown(i) && form[i] + 1 < pieces[i].forms.size()) ++form[i], changed = true;
        for (size_t i = pieces.size(); i-- > 1 && !changed;)
            if (shown(i)) form[i] = pieces[i].forms.size(), changed = true;
        if (!changed) break;
    }

    std::vector<PlacedText> placed;
    int32_t left = 0, limit = width;  // the left pieces end before `limit`
    // Right pieces stack leftward from the right end, a gap apart, and `limit` ends a gap before
    // the leftmost of them; one that cannot fit at all is skipped.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!shown(i) || !pieces[i].at_right) continue;
        const std::string& text = pieces[i].forms[form[i]];
        const int32_t column = limit - static_cast<int32_t>(text.size());
        if (column < 0) continue;
        placed.push_back({column, text, pieces[i].fg, pieces[i].bg, pieces[i].bright});
        limit = column - GAP;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!shown(i) || pieces[i].at_right) continue;
        // Example: width 20 and right piece "HP 5" at 16 leave limit 14; after "Depth 3" ends at
        // 7, "Gold 120" has room 5 and shows as "Gold" at column 9.
        const int32_t room = limit - left - (left > 0 ? GAP : 0);
        if (room <= 0) break;
        std::string text = cut_at_word(pieces[i].forms[form[i]], static_cast<size_t>(room));
        if (left > 0) left += GAP;
        placed.push_back({left, text, pieces[i].fg, pieces[i].bg, pieces[i].bright});
        left += static_cast<int32_t>(text.size());
    }
    return placed;
}

MessageRow lay_out_messages(const std::vector<std::string>& messages, int32_t unlisted, int32_t width,
                            int32_t key_width) {
    const int64_t count = static_cast<int64_t>(messages.size()) + std::max(unlisted, 0);
    auto marker = [&](int64_t hidden) { return hidden > 0 ? "+" + std::to_string(hidden) + " more: " : std::string(); };
    auto marker_width = [&](const std::string& more) {
        return more.empty() ? int64_t{0} : static_cast<int64_t>(more.size()) + key_width + GAP;
    };
    std::string joined;
    std::vector<size_t> ends;  // where each message ends in `joined`
    for (const std::string& message : messages) {
        if (!joined.empty()) joined += std::string(GAP, ' ');
        joined += message;
        ends.push_back(joined.size());
        if (joined.size() > static_cast<size_t>(std::max(width, 0))) break;
    }
    // The longest prefix is tried first, each with the marker for the messages it leaves out: "a",
    // "bb" and one unlisted, width 20, key_width 3 give 5 + 9 + 3 + 2 = 19, so both show with "+1
    // more: ".
    for (size_t k = ends.size(); k-- > 0;) {
        const std::string more = marker(count - static_cast<int64_t>(k) - 1);
        if (static_cast<int64_t>(ends[k]) + marker_width(more) <= width) return {joined.substr(0, ends[k]), more};
    }
    if (messages.empty()) return {std::string(), marker(count)};
    // Not even the first fits whole: its start, cut at a word, and the marker.
    std::string more = marker(count - 1);
    // A lone message leaves no count to give, yet the marker still has to lead to the history key;
    // the 3 makes room for "...".
    if (more.empty()) more = "more: ";
    const int64_t room = width - marker_width(more) - 3;
    if (room <= 0) return {std::string(), more};
    return {cut_at_word(messages.front(), static_cast<size_t>(room)) + "...", more};
}

}  // namespace bm
