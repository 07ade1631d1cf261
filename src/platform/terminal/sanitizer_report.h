#pragma once
// Whether what standard error took while the terminal showed the game holds
// a sanitizer's report (a build with them): such a report is passed on, not
// dropped with the sound drivers' chatter. Only lseek and read are used.

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

inline bool holds_sanitizer_report(int fd) {
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
    static constexpr std::string_view MARK = "Sanitizer";
    // Each block keeps the end of the one before, so a mark across two is found.
    char buffer[4096 + MARK.size()];
    size_t carried = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer + carried, sizeof buffer - carried)) > 0) {
        const size_t length = carried + static_cast<size_t>(got);
        if (std::string_view(buffer, length).find(MARK) != std::string_view::npos) return true;
        carried = std::min(length, MARK.size() - 1);
        std::memmove(buffer, buffer + length - carried, carried);
    }
    return false;
}

}  // namespace platform
