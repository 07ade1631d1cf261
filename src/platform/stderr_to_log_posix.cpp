#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/stderr_to_log.h"

namespace platform {

namespace {

void write_all(int fd, const char* bytes, ssize_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<size_t>(length));
        if (written <= 0) return;
        bytes += written;
        length -= written;
    }
}

}  // namespace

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
            const int log = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (log >= 0) {
                // A driver that never stops talking is cut off at a megabyte.
                for (ssize_t total = 0; got > 0 && total < (1 << 20); got = ::read(aside_, buffer, sizeof buffer)) {
                    write_all(log, buffer, got);
                    total += got;
                }
                ::close(log);
            }
        }
    }
    ::close(aside_);
}

}  // namespace platform
