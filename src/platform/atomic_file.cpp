/*
 * Writes a file through a uniquely named temporary beside it. mkstemp creates the temporary, then
 * the bytes go in in two halves, followed by fsync and close. Its permissions are widened to what
 * the umask allows, and rename puts it in place before the folder itself is synced. An optional
 * hook, set through set_atomic_write_hook and kept in a function-local static, is asked at three
 * stages. A false answer at either of the first two fails the write with ENOSPC or EXDEV as errno,
 * and the temporary is unlinked.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

AtomicWriteHook& write_hook() {
    static AtomicWriteHook hook;
    return hook;
}

// True when no hook is set; otherwise the hook's answer for this stage.
bool reached(AtomicWriteStage stage) { return !write_hook() || write_hook()(stage); }

// Loops because write may take only part of the buffer. EINTR repeats the call, and any other
// error gives false with errno left for the caller's message.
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

}  // namespace

void set_atomic_write_hook(AtomicWriteHook hook) { write_hook() = std::move(hook); }

bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* reason) {
    // The first failure's reason is the one the player is told.
    auto fail = [&](const char* what) {
        if (reason && reason->empty()) *reason = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    if (reason) reason->clear();
    // mkstemp replaces the six X's in place, so the name needs a writable, null-terminated buffer.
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
    // The new file keeps ordinary permissions, not mkstemp's private ones.
    if (ok) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), 0666 & ~mask);
    }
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
    return true;
}

}  // namespace platform
