#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

AtomicWriteHook& write_hook() {
    static AtomicWriteHook hook;
    return hook;
}

bool reached(AtomicWriteStage stage) { return !write_hook() || write_hook()(stage); }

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

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

void set_atomic_write_hook(AtomicWriteHook hook) { write_hook() = std::move(hook); }

bool write_file_atomically(const std::string& path, const std::string& bytes) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string temporary(name.data());

    const size_t half = bytes.size() / 2;
    bool ok = write_all(fd, bytes.data(), half) && reached(AtomicWriteStage::HalfWritten) &&
              write_all(fd, bytes.data() + half, bytes.size() - half) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // The new file keeps ordinary permissions, not mkstemp's private ones.
    if (ok) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), 0666 & ~mask);
    }
    if (!ok || !reached(AtomicWriteStage::Synced) || std::rename(temporary.c_str(), path.c_str()) != 0) {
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
