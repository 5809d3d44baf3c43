/*
 * Reads a section's numbered entries from the script: the TOTAL is clamped to the section's limit,
 * and each value is read with room for one extra character, so an overlong value is caught,
 * flagged on the entry and cut to the limit.
 */
#include "setup/engine/section_list.h"

#include "setup/base/table_limits.h"

namespace qx {

int SectionTotal(const KeyValueReader& script, const std::string& section, int maxEntries) {
    const int total = LeadingNumber(script.Read(section, "TOTAL"));
    if (total <= 0) return 0;
    return total > maxEntries ? maxEntries : total;
}

std::string SectionEntry::Get(const std::string& prefix) { return GetKey(prefix + std::to_string(index_)); }

std::string SectionEntry::GetKey(const std::string& key) {
    // One character more than a value may have tells a longer one apart.
    const std::size_t buffer = static_cast<std::size_t>(kMaxSectionValue) + 2;
    std::string value = script_.Read(section_, key, buffer);
    if (value.size() > static_cast<std::size_t>(kMaxSectionValue)) {
        // Only the first overlong key is kept for the trace; later ones still set the flag.
        if (!tooLong_) tooLongKey_ = key;
        tooLong_ = true;
        value.resize(static_cast<std::size_t>(kMaxSectionValue));
    }
    return value;
}

}  // namespace qx
