// Reading the numbered lists of the system-changes sections: a TOTAL and
// keys such as "A0", "B0", ... per entry. The count is clamped once, here,
// to the section's table limit; values are taken whole, and an entry with a
// value too long to take whole is marked so that it can be left out rather
// than applied to a cut key, file or path.
#pragma once
#include "setup/base/key_value_reader.h"

#include <string>

namespace qx {

// TOTAL of the section, 0 for a missing, negative or non-numeric one, and at
// most maxEntries.
int SectionTotal(const KeyValueReader& script, const std::string& section, int maxEntries);

class SectionEntry {
public:
    SectionEntry(const KeyValueReader& script, std::string section, int index)
        : script_(script), section_(std::move(section)), index_(index) {}
    // The value of prefix + index ("A" gives "A3" for entry 3), whole.
    std::string Get(const std::string& prefix);
    // The value of a key as it is named ("3" for REGISTRYKEYS), whole.
    std::string GetKey(const std::string& key);
    // True when some value read so far is longer than kMaxSectionValue.
    bool TooLong() const { return tooLong_; }
    // The first key whose value was too long, for the trace.
    const std::string& TooLongKey() const { return tooLongKey_; }
    int Index() const { return index_; }

private:
    const KeyValueReader& script_;
    std::string section_;
    int index_;
    bool tooLong_ = false;
    std::string tooLongKey_;
};

}  // namespace qx
