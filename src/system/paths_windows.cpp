// The system's side of the game's folders, for Windows.

#include <windows.h>

#include <io.h>
#include <shlobj.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "system/paths.h"
#include "system/windows_text.h"

namespace platform {

namespace {

// Forward slashes, as in every other path the game builds; Windows takes both.
std::string with_slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The lock's file in the folder: open for as long as the game runs, shared
// with nobody, and gone when the last handle closes however the game ends.
std::wstring lock_file_in(const std::string& folder) { return wide(folder + "/burrowmire.lock"); }

}  // namespace

std::string executable_folder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) {
            buffer.resize(length);
            return with_slashes(narrow(std::filesystem::path(buffer).parent_path().wstring()));
        }
        if (buffer.size() >= 32768) return "";
        buffer.resize(buffer.size() * 2);
    }
}

// A player's own files live in %APPDATA%\Burrowmire, settings included.
UserFolders user_folders() {
    std::string roaming;
    PWSTR known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known)) && known) roaming = narrow(known);
    CoTaskMemFree(known);
    if (roaming.empty()) {
        const wchar_t* variable = _wgetenv(L"APPDATA");
        if (variable && *variable) roaming = narrow(variable);
    }
    if (roaming.empty()) return {};
    const std::string folder = with_slashes(roaming) + "/Burrowmire";
    return {folder, folder};
}

// The read-only mark on a folder means nothing on Windows and permissions are
// lists no simple call answers, so the answer is a real try: a file made and
// gone again.
bool folder_writable(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(wide(folder), error)) return false;
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::wstring probe = wide(folder) + L"/burrowmire-write-test-" + std::to_wstring(GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(attempt);
        HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

bool make_folders(const std::string& folder, std::string& reason) {
    std::error_code error;
    const std::filesystem::path path(wide(folder));
    std::filesystem::create_directories(path, error);
    std::error_code checked;
    if (std::filesystem::is_directory(path, checked)) return true;
    reason = error ? error.message() : "not a folder";
    return false;
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) _close(handle_);
}

bool FolderLock::acquire(const std::string& folder, bool& held_elsewhere) {
    held_elsewhere = false;
    HANDLE file = CreateFileW(lock_file_in(folder).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        held_elsewhere = GetLastError() == ERROR_SHARING_VIOLATION;
        return false;
    }
    // Kept as a C run-time descriptor, which closes the handle with it.
    int handle = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (handle < 0) {
        CloseHandle(file);
        return false;
    }
    if (handle_ >= 0) _close(handle_);
    handle_ = handle;
    return true;
}

}  // namespace platform
