// The lines of the run log a deployment tool asks for (/LOG=): one event a
// line, each with its local time. Pure: the writer is run_log.h.
#pragma once
#include <string>

namespace qx {

struct LogTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A value as it may stand in the log: every control character (a line
// break, a tab, an escape...) becomes a blank, so one event stays one line
// and nothing in a value can forge another.
std::string CleanLogValue(const std::string& value);

// "2026-12-13 01:02:03.004 <text>" with the text cleaned, without line end.
std::string FormatLogLine(const LogTime& time, const std::string& text);

}  // namespace qx
