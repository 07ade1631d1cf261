/*
 * Keeps which first-time hints were shown and reads and writes them as a comma-separated list of
 * the TOKENS names. Each hint is reported once.
 */
#include "screens/hints.h"

namespace bm {

namespace {

// Indexed by the Hint value, so its order must match the enum's.
constexpr const char* TOKENS[HINT_COUNT] = {"PICKED_UP", "PIT_COVERED", "ADVENTURER_IN_VIEW", "KOBOLD_KILLED"};

}  // namespace

void Hints::read_shown(const std::string& tokens) {
    size_t start = 0;
    // Runs one step past the last comma so the final token is read. An empty string yields one
    // empty token, which matches no name.
    while (start <= tokens.size()) {
        size_t end = tokens.find(',', start);
        if (end == std::string::npos) end = tokens.size();
        const std::string token = tokens.substr(start, end - start);
        for (size_t i = 0; i < HINT_COUNT; ++i)
            if (token == TOKENS[i]) shown_[i] = true;
        start = end + 1;
    }
}

std::string Hints::shown_tokens() const {
    std::string tokens;
    for (size_t i = 0; i < HINT_COUNT; ++i)
        if (shown_[i]) tokens += (tokens.empty() ? "" : ",") + std::string(TOKENS[i]);
    return tokens;
}

bool Hints::first_time(Hint hint) {
    const size_t at = static_cast<size_t>(hint);
    // Off, out of range or already shown: the hint is refused and keep is not called.
    if (!on || at >= HINT_COUNT || shown_[at]) return false;
    shown_[at] = true;
    if (keep) keep(shown_tokens());
    return true;
}

}  // namespace bm
