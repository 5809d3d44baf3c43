/*
 * Turns a cabinet entry's stored fields into what extraction writes: the attribute bits it keeps,
 * a flat file name with no folders, no trailing dots or spaces and no device name, a checked
 * calendar stamp from the DOS date and time, and a path split at its last backslash. All of it is
 * plain string and integer work with no system calls.
 */
#include "setup/payload/cabinet_entry.h"

#include <cctype>

namespace qx {

unsigned ExtractedFileAttributes(unsigned entryAttributes) {
    unsigned kept = entryAttributes & kKeptEntryAttributes;
    // Example: 0x10 (directory) alone keeps no bit, so the file gets kPlainFileAttribute rather
    // than a zero.
    return kept ? kept : kPlainFileAttribute;
}

namespace {

bool IsDeviceName(const std::string& name) {
    // The device names are reserved with any extension too ("nul.txt").
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    // Only COM1 to COM9 and LPT1 to LPT9 match: "COM0" fails the digit test and "COM10" the
    // length.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string FlatEntryName(const std::string& entryName) {
    // Text after a NUL would never reach the file system.
    std::string name = entryName.substr(0, entryName.find('\0'));
    // Backslash, slash and colon all cut: "C:..\a\b.txt" gives "b.txt".
    std::size_t cut = name.find_last_of("\\/:");
    if (cut != std::string::npos) name.erase(0, cut + 1);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    // Trailing dots are already gone here, so "." and ".." arrive empty and are refused along with
    // device names.
    if (name.empty() || IsDeviceName(name)) return std::string();
    return name;
}

bool DecodeDosDateTime(std::uint16_t date, std::uint16_t time, DosStamp* out) {
    DosStamp s;
    s.year = 1980 + (date >> 9);
    s.month = (date >> 5) & 0x0F;
    s.day = date & 0x1F;
    s.hour = time >> 11;
    s.minute = (time >> 5) & 0x3F;
    // Seconds are stored halved: a field of 29 gives 58, while 30 or 31 (60, 62) fails the check
    // below.
    s.second = (time & 0x1F) * 2;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (s.month < 1 || s.month > 12 || s.day < 1) return false;
    // The Gregorian rule, so day 29 of month 2 passes only in a leap year.
    const bool leap = (s.year % 4 == 0 && s.year % 100 != 0) || s.year % 400 == 0;
    const int days = kDays[s.month - 1] + (s.month == 2 && leap ? 1 : 0);
    if (s.day > days || s.hour > 23 || s.minute > 59 || s.second > 59) return false;
    // With a null `out` the call only checks the stamp.
    if (out) *out = s;
    return true;
}

void SplitCabinetPath(const std::string& path, std::string* folder, std::string* name) {
    std::size_t cut = path.rfind('\\');
    // Unlike FlatEntryName, only a backslash splits: "a\b\c.txt" gives folder "a\b\" and name
    // "c.txt".
    if (cut == std::string::npos) {
        folder->clear();
        *name = path;
        return;
    }
    *folder = path.substr(0, cut + 1);
    *name = path.substr(cut + 1);
}

}  // namespace qx
