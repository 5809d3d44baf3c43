/*
 * Turns the builder's words into payload forms and byte sizes, checks a requested form against the
 * setup script's CURRENTBUILD value, names the pieces of a split set and works out the first
 * cabinet's room. The functions share no state; each returns false on failure and fills an error
 * string only when one is given.
 */
#include "tools/qxpack/build_form.h"

#include <cctype>
#include <limits>

namespace qx {

bool ParsePayloadForm(const std::string& text, PayloadForm* form) {
    if (text == "cabinet") *form = PayloadForm::Cabinet;
    else if (text == "diskimage") *form = PayloadForm::DiskImage;
    else if (text == "split") *form = PayloadForm::Split;
    else return false;
    return true;
}

// The default branch answers FromScript and any other value outside the three named forms.
const char* PayloadFormName(PayloadForm form) {
    switch (form) {
    case PayloadForm::Cabinet:
        return "cabinet";
    case PayloadForm::DiskImage:
        return "diskimage";
    case PayloadForm::Split:
        return "split";
    default:
        return "from the setup script";
    }
}

bool ResolvePayloadForm(PayloadForm requested, const std::string& currentBuild, PayloadForm* form,
                        std::string* error) {
    // Only the exact text "Split Files" counts; a value in another case or with spaces counts as
    // not splitting.
    const bool scriptSplits = currentBuild == "Split Files";
    if (requested == PayloadForm::FromScript) {
        *form = scriptSplits ? PayloadForm::Split
                             : currentBuild == "Disk Image" ? PayloadForm::DiskImage : PayloadForm::Cabinet;
        return true;
    }
    // A mismatch either way fails: the script splits but Cabinet or DiskImage is requested, or
    // Split is requested while the script says, say, "Disk Image". Cabinet against DiskImage is
    // not checked.
    if (scriptSplits != (requested == PayloadForm::Split)) {
        if (error) {
            *error = scriptSplits ? std::string("setup.inf says BUILDING CURRENTBUILD=Split Files, so setup would look "
                                                "for a split set; build it with --form split or change the script")
                                  : std::string("a split set works only when setup.inf says BUILDING "
                                                "CURRENTBUILD=Split Files (it says \"") +
                                        currentBuild + "\")";
        }
        return false;
    }
    *form = requested;
    return true;
}

bool ParseByteSize(const std::string& text, std::uint64_t* bytes) {
    // A sign, a space or a bare unit is refused here, so "k" and "-1" fail.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    std::uint64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
        // The check runs before multiplying, so a digit that would take value past 2^64-1 is
        // refused instead of wrapping.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    std::uint64_t unit = 1;
    if (i < text.size()) {
        // One unit letter is allowed, and only last: "1440k" gives 1440 × 1024 = 1474560, while
        // "1440kb" fails.
        if (i + 1 != text.size()) return false;
        switch (text[i]) {
        case 'k': case 'K': unit = 1024; break;
        case 'm': case 'M': unit = 1024 * 1024; break;
        case 'g': case 'G': unit = 1024ull * 1024 * 1024; break;
        default: return false;
        }
    }
    // Zero is refused with or without a unit, as is a product that would overflow, such as
    // "17179869184G".
    if (value == 0 || value > std::numeric_limits<std::uint64_t>::max() / unit) return false;
    *bytes = value * unit;
    return true;
}

std::string DiskFolderName(int disk) { return "Disk" + std::to_string(disk); }
std::string CabinetFileName(int disk) { return "file" + std::to_string(disk) + ".cab"; }
std::string DiskLabel(int disk) { return "DISK" + std::to_string(disk); }

bool FirstCabinetRoom(std::uint64_t diskSize, std::uint64_t firstDiskFiles, std::uint64_t reserve,
                      std::uint64_t* room, std::string* error) {
    const std::uint64_t taken = firstDiskFiles + reserve;
    // taken < firstDiskFiles catches the sum wrapping. Example: a 1457664-byte disk with 400000
    // bytes of files and 300000 kept free leaves 757664, above the 65536 minimum.
    if (taken < firstDiskFiles || diskSize < taken || diskSize - taken < kMinimumCabinetRoom) {
        if (error)
            *error = "the first disk (" + std::to_string(diskSize) + " bytes) has no room for file1.cab: the package "
                     "files on it take " + std::to_string(firstDiskFiles) + " bytes and " + std::to_string(reserve) +
                     " are kept free, and a cabinet needs at least " + std::to_string(kMinimumCabinetRoom);
        return false;
    }
    *room = diskSize - taken;
    if (*room > kMaximumCabinetRoom) *room = kMaximumCabinetRoom;
    return true;
}

}  // namespace qx
