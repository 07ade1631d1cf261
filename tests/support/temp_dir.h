#pragma once
// A fresh, empty working directory for one test: the game reads and writes
// paths relative to the current directory, so tests that touch files run in
// one of these and leave the source tree alone.

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// The game writes its logs and the exported key bindings in text mode, so
// their lines end the system's way: a carriage return and line feed on
// Windows.
#ifdef _WIN32
inline constexpr const char* LINE_END = "\r\n";
#else
inline constexpr const char* LINE_END = "\n";
#endif

// `text` with each "\n" written as LINE_END.
inline std::string native_lines(const std::string& text) {
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += LINE_END;
        else lines += c;
    }
    return lines;
}

class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp here: a random name that create_directory makes new.
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() / ("burrowmire-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "burrowmire-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
#endif
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `text` to `relative`, creating folders on the way.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const {
        std::ifstream file(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

}  // namespace test_support
