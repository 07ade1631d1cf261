#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/stderr_to_log.h"
#include "system/files.h"

namespace platform {

StderrToLog::StderrToLog(const std::string& path) : path_(path) {
    // Kept aside first: a log appears only when something was said.
    std::FILE* aside = std::tmpfile();
    if (!aside) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    aside_ = ::dup(::fileno(aside));
    std::fclose(aside);
    if (saved_ < 0 || aside_ < 0 || ::dup2(aside_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        if (aside_ >= 0) ::close(aside_);
        saved_ = aside_ = -1;
    }
}

StderrToLog::~StderrToLog() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    // With no log to keep, the lines are dropped: they were never for the player.
    if (!path_.empty() && ::lseek(aside_, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got = ::read(aside_, buffer, sizeof buffer);
        if (got > 0) {
            if (std::FILE* log = open_log_file(path_)) {
                // A driver that never stops talking is cut off at a megabyte.
                for (ssize_t total = 0; got > 0 && total < (1 << 20); got = ::read(aside_, buffer, sizeof buffer)) {
                    std::fwrite(buffer, 1, static_cast<size_t>(got), log);
                    total += got;
                }
                std::fclose(log);
            }
        }
    }
    ::close(aside_);
}

}  // namespace platform
