// The version a program file states in its version resource, and the rule
// for a program that many packages share in one place (the maintenance
// program in the Windows folder): a package never replaces a newer copy
// with its older one, or a product installed later would be removed by a
// program that does not know its log.
#pragma once
#include <cstdint>
#include <string>

namespace qx {

struct ProgramVersion {
    bool stated = false;     // false: no file, or a file without a version resource
    std::uint64_t value = 0; // the four 16-bit parts, most significant first
};

ProgramVersion VersionOf(unsigned major, unsigned minor, unsigned build, unsigned revision);
// "1.2.3.4"; "none" when not stated.
std::string VersionText(const ProgramVersion& version);

// True when the shipped copy goes in place of the one there: nothing there
// states a version, or the shipped copy states one at least as high. A
// shipped copy without a version never replaces one that states it.
bool ShippedReplacesPresent(const ProgramVersion& shipped, const ProgramVersion& present);

}  // namespace qx
