#pragma once
// The lines of errorlog.txt in the test's working directory.

#include <fstream>
#include <string>
#include <vector>

#include "content/text.h"

namespace test_support {

inline std::vector<std::string> error_log_lines() {
    std::vector<std::string> lines;
    std::ifstream file(bm::ERROR_LOG_PATH, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace test_support
