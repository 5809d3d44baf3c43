/*
 * Formats one run-log line: a local time stamp, then the text with every control byte blanked.
 */
#include "setup/base/run_log_text.h"

#include <cstdio>

namespace qx {

std::string CleanLogValue(const std::string& value) {
    std::string clean = value;
    for (char& c : clean) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
    }
    return clean;
}

std::string FormatLogLine(const LogTime& t, const std::string& text) {
    char stamp[40];
    // Each field is cut to its width by a modulo, so the stamp fits its buffer: a year of 12026
    // prints as 2026.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100, t.millisecond % 1000);
    return stamp + CleanLogValue(text);
}

}  // namespace qx
