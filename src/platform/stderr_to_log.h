#pragma once
// While one lives, whatever libraries write to standard error goes to the
// end of a log file instead: a sound driver probing for a card that is not
// there writes lines a player cannot act on, and in a terminal they would
// scribble over the game. Our own messages come after it is gone.

#include <string>

namespace platform {

class StderrToLog {
public:
    // `path`: the log file, appended to (made when missing, and only when
    // something was written); empty when the run keeps no logs.
    explicit StderrToLog(const std::string& path);
    ~StderrToLog();
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

private:
    std::string path_;
    int saved_ = -1;  // standard error as it was; -1 when nothing was changed
    int aside_ = -1;  // where it went meanwhile
};

}  // namespace platform
