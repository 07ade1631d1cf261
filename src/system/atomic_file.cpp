/*
 * Replaces a file by writing the new bytes to a uniquely named temporary file beside it, flushing
 * that file, and renaming it over the target, in a Windows and a POSIX form. A test hook is
 * consulted at three stages and can fail the write as a real error would, and a second hook hears
 * of each finished write. rewrite_kept_file resolves links, checks and reads the existing file,
 * then hands the changed text to the same writer with the old permissions.
 */
#include "system/atomic_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "system/files.h"
#include "system/windows_text.h"

namespace platform {

namespace {

AtomicWriteHook& write_hook() {
    static AtomicWriteHook hook;
    return hook;
}

bool reached(AtomicWriteStage stage) { return !write_hook() || write_hook()(stage); }

WrittenHook& written_hook() {
    static WrittenHook hook;
    return hook;
}

void written(const std::string& path) {
    if (written_hook()) written_hook()(path);
}

}  // namespace

void set_atomic_write_hook(AtomicWriteHook hook) { write_hook() = std::move(hook); }
void set_written_hook(WrittenHook hook) { written_hook() = std::move(hook); }

#ifdef _WIN32

namespace {

bool write_all(HANDLE file, const char* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        // WriteFile takes a DWORD count, so each call is capped at 1 GiB. A call that writes
        // nothing counts as a failure, so the loop cannot spin.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(length - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

// `mode` is POSIX's alone: Windows keeps no mode beyond the read-only mark.
bool write_whole(const std::string& path, const std::string& bytes, std::string* reason, int /*mode*/) {
    // The first failure's reason is the one the player is told.
    auto fail = [&](const char* what) {
        // Only the first failure fills reason, so a close failing after a write failure does not
        // hide the write's cause.
        if (reason && reason->empty()) *reason = std::string(what) + ": " + windows_reason(GetLastError());
        return false;
    };
    if (reason) reason->clear();
    const std::wstring target = wide(path);
    if (target.empty()) {
        if (reason) *reason = "cannot create a file in the folder: not a valid name";
        return false;
    }
    // CREATE_NEW never opens someone else's file: a name already taken just
    // moves on to the next one.
    static unsigned counter = 0;
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // The name joins the process id and a counter kept across calls, such as save.dat.tmp-412-3.
    // On ERROR_FILE_EXISTS the next counter is tried, up to 100 names; any other error ends the
    // write.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return fail("cannot create a file in the folder");
        }
    }
    if (file == INVALID_HANDLE_VALUE) return fail("cannot create a file in the folder");

    // The bytes go in two halves so that the HalfWritten hook fires between them. For example, 11
    // bytes are written as 5 and 6, and an empty text as two empty writes with the hook still
    // called.
    const size_t half = bytes.size() / 2;
    bool ok = true;
    if (!write_all(file, bytes.data(), half)) ok = fail("write failed");
    else if (!reached(AtomicWriteStage::HalfWritten)) ok = (SetLastError(ERROR_DISK_FULL), fail("write failed"));
    else if (!write_all(file, bytes.data() + half, bytes.size() - half)) ok = fail("write failed");
    else if (!FlushFileBuffers(file)) ok = fail("sync failed");
    // The handle is closed on every path, so no handle outlives the call.
    if (!CloseHandle(file) && ok) ok = fail("close failed");
    // MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk, so
    // there is no folder to flush afterwards as there is on POSIX systems.
    if (ok && !reached(AtomicWriteStage::Synced)) ok = (SetLastError(ERROR_NOT_SAME_DEVICE), fail("rename failed"));
    else if (ok &&
             !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = fail("rename failed");
    }
    // On any failure the temporary file is removed; the target was never opened and stays as it
    // was.
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    reached(AtomicWriteStage::Renamed);
    written(path);
    return true;
}

}  // namespace

#else

namespace {

bool write_all(int fd, const char* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t wrote = ::write(fd, bytes + done, length - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// `mode`: the permissions the new file takes (those of the file it
// replaces); below 0, ordinary ones.
bool write_whole(const std::string& path, const std::string& bytes, std::string* reason, int mode) {
    // The first failure's reason is the one the player is told.
    auto fail = [&](const char* what) {
        if (reason && reason->empty()) *reason = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    if (reason) reason->clear();
    // mkstemp replaces the trailing XXXXXX in place, so it needs a writable buffer ending in a
    // NUL.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail("cannot create a file in the folder");
    const std::string temporary(name.data());

    const size_t half = bytes.size() / 2;
    bool ok = true;
    if (!write_all(fd, bytes.data(), half)) ok = fail("write failed");
    else if (!reached(AtomicWriteStage::HalfWritten)) ok = (errno = ENOSPC, fail("write failed"));
    else if (!write_all(fd, bytes.data() + half, bytes.size() - half)) ok = fail("write failed");
    else if (::fsync(fd) != 0) ok = fail("sync failed");
    if (::close(fd) != 0 && ok) ok = fail("close failed");
    // The new file keeps ordinary permissions, not mkstemp's private ones;
    // never fewer than the owner's own reading and writing (a browser's
    // file system reports a mask of 0777, which would lock the game out).
    if (ok && mode >= 0) {
        ::chmod(temporary.c_str(), static_cast<mode_t>(mode));
    } else if (ok) {
        // umask can only be read by setting it, so it is set to 0 and put straight back. A mask of
        // 022 gives 0644, and even a mask of 0777 leaves 0600.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), (0666 & ~mask) | 0600);
    }
    // Setting errno to EXDEV makes a refused Synced stage read as a cross-device rename. A rename
    // within one folder replaces the target in a single step.
    if (ok && !reached(AtomicWriteStage::Synced)) ok = (errno = EXDEV, fail("rename failed"));
    else if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = fail("rename failed");
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    reached(AtomicWriteStage::Renamed);
    // Make the rename itself durable.
    int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    written(path);
    return true;
}

}  // namespace

#endif

// A mode of -1 gives the new file ordinary permissions from the umask, not those of any file it
// replaces.
bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* reason) {
    return write_whole(path, bytes, reason, -1);
}

namespace {

// On Windows each \n gains a \r before it, so "a\nb" becomes "a\r\nb"; the reserve allows one
// extra byte per sixteen.
std::string system_text(const std::string& text) {
#ifdef _WIN32
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
#else
    return text;
#endif
}

}  // namespace

bool write_text_file_atomically(const std::string& path, const std::string& text, std::string* reason) {
    return write_file_atomically(path, system_text(text), reason);
}

bool rewrite_kept_file(const std::string& path, const std::string& first_copy_of, size_t max_bytes,
                       const TextChange& change, std::string& reason) {
    namespace fs = std::filesystem;
    reason.clear();
    std::error_code error;
    // symlink_status looks at the link itself rather than at what it leads to. A missing path is
    // not an error here but the case handled next.
    const fs::file_status own = fs::symlink_status(path, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        reason = "unreadable: " + error.message();
        return false;
    }
    std::string old_text, why;
    // With nothing at the path, not even a dangling link, the text starts from the shipped copy,
    // or from empty when that copy is unnamed, the same path, or unreadable.
    if (!fs::exists(own)) {
        if (!first_copy_of.empty() && first_copy_of != path &&
            read_whole_file(first_copy_of, max_bytes, old_text, why) != ReadStatus::Read)
            old_text.clear();
        // why may still hold the shipped copy's read error, but the writer clears it before
        // filling it.
        if (write_text_file_atomically(path, change(old_text), &why)) return true;
        reason = "not writable: " + why;
        return false;
    }
    // The file a link leads to is the player's; the link stays a link.
    std::string target = path;
    // A dangling link counts as existing above, so it is caught here, when canonical cannot
    // resolve it.
    if (fs::is_symlink(own)) {
        const fs::path resolved = fs::canonical(path, error);
        if (error) {
            reason = "a link that leads nowhere";
            return false;
        }
        target = resolved.string();
    }
    const fs::file_status status = fs::status(target, error);
    if (error || !fs::is_regular_file(status)) {
        if (fs::is_directory(status)) reason = "a folder, not a file";
        else if (fs::is_fifo(status)) reason = "a FIFO, not a file";
        else reason = "not a regular file";
        return false;
    }
    constexpr fs::perms WRITABLE = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & WRITABLE) == fs::perms::none) {
        reason = "marked read-only";
        return false;
    }
    switch (read_whole_file(target, max_bytes, old_text, why)) {
        case ReadStatus::Read: break;
        case ReadStatus::TooLarge: reason = why; return false;
        default: reason = "unreadable: " + why; return false;
    }
    // Reading is not writing: a file owned by someone else may be readable only.
    if (!can_replace(target, why)) {
        reason = "not writable: " + why;
        return false;
    }
    // The target's own permission bits go to the new file. The write goes to the resolved path, so
    // a link at path stays a link.
    const int mode = static_cast<int>(status.permissions() & fs::perms::mask);
    if (write_whole(target, system_text(change(old_text)), &why, mode)) return true;
    reason = "not writable: " + why;
    return false;
}

}  // namespace platform
