// The file helper's POSIX side: no call here blocks on what it finds.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "system/files.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// POSIX versions of the platform file helpers: listing a folder, making folders, removing,
// testing, renaming and opening files, and reading one through InputFile. Failures come back as
// false, null or an empty list, and most helpers also give a text reason, either in a `reason`
// out-parameter or in InputFile's error_. Opens that could meet a FIFO use O_NONBLOCK, then fstat
// the opened descriptor and refuse anything but a regular file. A descriptor that passes is
// wrapped by fdopen, and it is closed if fdopen fails. InputFile::open must succeed before read
// returns any bytes, and each open closes the previous descriptor first.
std::string system_reason(int error) { return std::strerror(error); }

}  // namespace

// The error_code overloads never throw: an unreadable folder gives an empty list, and a failure
// midway keeps the names gathered so far.
std::vector<std::string> list_directory(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) return names;
    // increment stores its error, and the check at the top of the loop runs before the entry is
    // dereferenced.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        names.push_back(it->path().filename().string());
    }
    // std::string compares as unsigned bytes, which is the order we promise.
    std::sort(names.begin(), names.end());
    return names;
}

bool make_directory(const std::string& path) {
    std::error_code error;
    fs::create_directory(path, error);
    // Success is judged by what is there afterwards, so a folder that already existed counts and
    // create_directory's own error is ignored.
    return fs::is_directory(path, error);
}

bool remove_file(const std::string& path) {
    struct stat status {};
    // lstat means a symlink itself is removed, never its target; folders are refused before unlink
    // is tried.
    if (::lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool exists(const std::string& path) {
    struct stat status {};
    // lstat means a link that leads nowhere still counts as existing.
    return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

bool is_regular_file(const std::string& path) {
    struct stat status {};
    // Unlike exists, stat follows links, so a link to a regular file counts.
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool rename_file(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = system_reason(errno);
    return false;
}

std::FILE* create_new_file(const std::string& path, std::string& reason) {
    // O_EXCL with O_NOFOLLOW fails on any name already taken, a link's included.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        reason = errno == EEXIST ? "the name is taken" : system_reason(errno);
        return nullptr;
    }
    // If fdopen fails, the empty file just made is unlinked so the name is free again.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        reason = system_reason(errno);
        ::close(fd);
        ::unlink(path.c_str());
    }
    return file;
}

std::FILE* append_to_file(const std::string& path, std::string& reason) {
    // Without O_CREAT, a missing file fails here rather than being made.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        fd = -1;
        // EINVAL gives the refusal a reason text, because the fstat path sets no errno of its own.
        errno = EINVAL;
    }
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
    if (!file) {
        reason = system_reason(errno);
        if (fd >= 0) ::close(fd);
    }
    return file;
}

std::FILE* open_to_replace(const std::string& path, std::string& reason) {
    // O_NONBLOCK: a FIFO with no reader is refused at once instead of waited on.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    struct stat status {};
    // The type check comes before ftruncate, so nothing but a regular file is ever truncated.
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        reason = "not a regular file";
        return nullptr;
    }
    if (fd < 0 || ::ftruncate(fd, 0) != 0) {
        // A write-only, non-blocking open of a FIFO with no reader fails with ENXIO.
        reason = fd < 0 && errno == ENXIO ? "not a regular file" : system_reason(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        reason = system_reason(errno);
        ::close(fd);
    }
    return file;
}

std::FILE* open_log_file(const std::string& path) {
    if (path.empty()) return nullptr;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The file is created only when the first open found nothing; O_EXCL refuses a name that
    // appeared in between.
    if (fd < 0 && errno == ENOENT)
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat status {};
    // A character device such as a terminal is accepted as a log target too.
    if (::fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISCHR(status.st_mode))) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) ::close(fd);
    return file;
}

bool rename_to_new_name(const std::string& from, const std::string& to, std::string& reason) {
    // A hard link is made only where nothing is; the old name then goes. A
    // file system without hard links takes a rename after a last look.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        reason = "the name is taken";
        return false;
    }
    // This covers any other link error, such as a file system without hard links.
    if (exists(to)) {
        reason = "the name is taken";
        return false;
    }
    return rename_file(from, to, reason);
}

bool can_replace(const std::string& path, std::string& reason) {
    // Write and search permission on the folder are both needed to add or replace an entry there.
    if (::access(folder_of(path).c_str(), W_OK | X_OK) != 0) {
        reason = system_reason(errno);
        return false;
    }
    struct stat status {};
    // If stat fails, usually because nothing is there yet, the name counts as free to write.
    if (::stat(path.c_str(), &status) != 0) return true;
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
        reason = system_reason(errno);
        return false;
    }
    return true;
}

// State is reset first, so a failed open leaves no descriptor, size 0 and a reason in error_.
bool InputFile::open(const std::string& path) {
    close();
    error_.clear();
    size_ = 0;
    if (path.empty()) {
        error_ = "missing";
        return false;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer for ever. It changes nothing for a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno == ENOENT ? "missing" : system_reason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error_ = "not a regular file";
        return false;
    }
    fd_ = fd;
    size_ = static_cast<int64_t>(status.st_size);
    return true;
}

void InputFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Returns less than `length` only at end of file or on an error; EINTR is retried.
size_t InputFile::read(void* into, size_t length) {
    if (fd_ < 0) return 0;
    size_t done = 0;
    auto* to = static_cast<char*>(into);
    while (done < length) {
        ssize_t got = ::read(fd_, to + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace platform
