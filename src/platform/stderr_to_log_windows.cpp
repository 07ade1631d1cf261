#include "platform/stderr_to_log.h"

namespace platform {

// The Windows sound drivers say nothing on standard error, and a window
// program has none to speak of: nothing to move.
StderrToLog::StderrToLog(const std::string& path) : path_(path) {}

StderrToLog::~StderrToLog() = default;

}  // namespace platform
