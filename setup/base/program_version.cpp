/*
 * Packs a four-part version into one 64-bit number, so versions compare as plain integers. It
 * prints the number back part by part and applies the replace-only-when-not-older rule.
 */
#include "setup/base/program_version.h"

namespace qx {

ProgramVersion VersionOf(unsigned major, unsigned minor, unsigned build, unsigned revision) {
    ProgramVersion v;
    v.stated = true;
    v.value = (static_cast<std::uint64_t>(major & 0xFFFF) << 48) | (static_cast<std::uint64_t>(minor & 0xFFFF) << 32) |
              (static_cast<std::uint64_t>(build & 0xFFFF) << 16) | (revision & 0xFFFF);
    return v;
}

std::string VersionText(const ProgramVersion& version) {
    if (!version.stated) return "none";
    std::string text;
    for (int shift = 48; shift >= 0; shift -= 16) {
        if (!text.empty()) text += '.';
        text += std::to_string((version.value >> shift) & 0xFFFF);
    }
    return text;
}

bool ShippedReplacesPresent(const ProgramVersion& shipped, const ProgramVersion& present) {
    // A present copy that states no version is always replaced, even by a shipped copy that states
    // none either.
    if (!present.stated) return true;
    return shipped.stated && shipped.value >= present.value;
}

}  // namespace qx
