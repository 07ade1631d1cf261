// The file helper's Windows side. Every name goes through the wide calls, so
// any name a player's folders hold is read as it is; and nothing opened here
// waits on what it finds (a pipe or a device is refused, never read).

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "system/files.h"
#include "system/paths.h"
#include "system/windows_text.h"

namespace platform {

namespace {

bool missing_error(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH;
}

// Opens what is at `name` only to look at it (no data is read), following a
// link to what it leads to. A folder opens too, so that it can be told apart.
HANDLE open_to_look(const std::wstring& name, DWORD access) {
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A file on a disk, not a folder, a pipe or a device (a console, NUL).
bool regular(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(handle, &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

std::vector<std::string> list_directory(const std::string& dir) {
    std::vector<std::string> names;
    const std::wstring folder = wide(dir);
    if (folder.empty()) return names;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return names;
    WIN32_FIND_DATAW found{};
    HANDLE search =
        FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        names.push_back(narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // std::string compares as unsigned bytes, which is the order we promise.
    std::sort(names.begin(), names.end());
    return names;
}

bool make_directory(const std::string& path) {
    const std::wstring name = wide(path);
    if (name.empty()) return false;
    CreateDirectoryW(name.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool remove_file(const std::string& path) {
    const std::wstring name = wide(path);
    if (name.empty()) return false;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (DeleteFileW(name.c_str())) return true;
    // A read-only mark keeps a file from Windows' delete but not from unlink;
    // the game's own files should go the same way on both.
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) return false;
    SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileW(name.c_str())) return true;
    SetFileAttributesW(name.c_str(), attributes);
    return false;
}

// Like lstat: a link counts even when it leads nowhere.
bool exists(const std::string& path) {
    const std::wstring name = wide(path);
    return !name.empty() && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_regular_file(const std::string& path) {
    const std::wstring name = wide(path);
    if (name.empty()) return false;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
        return false;
    }
    HANDLE handle = open_to_look(name, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool answer = regular(handle);
    CloseHandle(handle);
    return answer;
}

bool rename_file(const std::string& from, const std::string& to, std::string& reason) {
    const std::wstring source = wide(from), target = wide(to);
    if (source.empty() || target.empty()) {
        reason = windows_reason(ERROR_INVALID_NAME);
        return false;
    }
    // Replacing what is there, as rename() does on POSIX systems.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    reason = windows_reason(GetLastError());
    return false;
}

namespace {

std::FILE* file_of(HANDLE handle, int flags, const char* mode, std::string& reason) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        reason = windows_reason(ERROR_INVALID_HANDLE);
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, mode);
    if (!file) {
        reason = windows_reason(ERROR_INVALID_HANDLE);
        _close(fd);
    }
    return file;
}

}  // namespace

std::FILE* create_new_file(const std::string& path, std::string& reason) {
    const std::wstring name = wide(path);
    if (name.empty()) {
        reason = windows_reason(ERROR_INVALID_NAME);
        return nullptr;
    }
    // CREATE_NEW fails on any name taken, a link's included; the reparse
    // flag keeps a link from ever being followed.
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        reason =
            error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? "the name is taken" : windows_reason(error);
        return nullptr;
    }
    std::FILE* file = file_of(handle, _O_BINARY | _O_WRONLY, "wb", reason);
    if (!file) DeleteFileW(name.c_str());
    return file;
}

std::FILE* open_to_replace(const std::string& path, std::string& reason) {
    const std::wstring name = wide(path);
    if (name.empty()) {
        reason = windows_reason(ERROR_INVALID_NAME);
        return nullptr;
    }
    HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = windows_reason(GetLastError());
        return nullptr;
    }
    // A device or a pipe is no file to keep a recording in.
    if (GetFileType(handle) != FILE_TYPE_DISK || !SetEndOfFile(handle)) {
        CloseHandle(handle);
        reason = "not a regular file";
        return nullptr;
    }
    return file_of(handle, _O_BINARY | _O_WRONLY, "wb", reason);
}

std::FILE* append_to_file(const std::string& path, std::string& reason) {
    const std::wstring name = wide(path);
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        reason = windows_reason(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HANDLE handle = CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = windows_reason(GetLastError());
        return nullptr;
    }
    if (!regular(handle)) {
        CloseHandle(handle);
        reason = "not a regular file";
        return nullptr;
    }
    return file_of(handle, _O_BINARY | _O_APPEND | _O_WRONLY, "ab", reason);
}

// Text mode: the lines end the system's way.
std::FILE* open_log_file(const std::string& path) {
    const std::wstring name = wide(path);
    if (name.empty()) return nullptr;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !is_regular_file(path)) return nullptr;
    return _wfopen(name.c_str(), L"a");
}

bool rename_to_new_name(const std::string& from, const std::string& to, std::string& reason) {
    const std::wstring source = wide(from), target = wide(to);
    if (source.empty() || target.empty()) {
        reason = windows_reason(ERROR_INVALID_NAME);
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING a name taken is refused.
    if (MoveFileExW(source.c_str(), target.c_str(), 0)) return true;
    const DWORD error = GetLastError();
    reason = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? "the name is taken" : windows_reason(error);
    return false;
}

bool can_replace(const std::string& path, std::string& reason) {
    // Permissions are lists no simple call answers: the folder is tried.
    if (!folder_writable(folder_of(path))) {
        reason = windows_reason(ERROR_ACCESS_DENIED);
        return false;
    }
    const std::wstring name = wide(path);
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (!is_regular_file(path)) {
        reason = "not a regular file";
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        reason = windows_reason(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

bool InputFile::open(const std::string& path) {
    close();
    error_.clear();
    size_ = 0;
    const std::wstring name = wide(path);
    if (name.empty()) {
        error_ = "missing";
        return false;
    }
    // Shared with everyone: a file an editor holds open still reads, and a
    // save may replace it meanwhile. A pipe's name opens without waiting (or
    // fails as busy) and is refused below before any read.
    HANDLE handle = open_to_look(name, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        error_ = missing_error(error) ? "missing" : windows_reason(error);
        return false;
    }
    LARGE_INTEGER size{};
    if (!regular(handle) || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        error_ = "not a regular file";
        return false;
    }
    // Kept as a C run-time descriptor, which closes the handle with it.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
    if (fd < 0) {
        CloseHandle(handle);
        error_ = "too many open files";
        return false;
    }
    fd_ = fd;
    size_ = static_cast<int64_t>(size.QuadPart);
    return true;
}

void InputFile::close() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

size_t InputFile::read(void* into, size_t length) {
    if (fd_ < 0) return 0;
    size_t done = 0;
    auto* to = static_cast<char*>(into);
    while (done < length) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(length - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_of(fd_), to + done, chunk, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace platform
