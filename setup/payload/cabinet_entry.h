// What the extraction does with one cabinet entry before it touches the disk:
// the flat name it is written under, the stamp it gets and the attributes it
// keeps. No Win32 here, so every rule is tested natively.
#pragma once
#include <cstdint>
#include <string>

namespace qx {

// The attribute bits an extracted file keeps: read-only, hidden, system and
// archive. Directory, volume and the name-encoding bit never reach the disk.
constexpr unsigned kKeptEntryAttributes = 0x27;
// What the file gets when none of the kept bits is set (a zero would mean
// "leave unchanged" to the file system, keeping an old file's attributes).
constexpr unsigned kPlainFileAttribute = 0x80;

// The attributes to set on the extracted file.
unsigned ExtractedFileAttributes(unsigned entryAttributes);

// The name an entry is written under inside the destination folder: the part
// after its last folder separator ("\" or "/") or drive colon, without the
// trailing dots and spaces the file system would drop anyway. A name that
// leaves nothing usable (empty, "." or "..") or that names a device (CON,
// NUL, COM1, ...) gives an empty result: such an entry is not written at all,
// so no entry can reach anything but a plain file in the destination folder.
std::string FlatEntryName(const std::string& entryName);

// A cabinet entry's date and time (DOS format, local time) as calendar fields.
struct DosStamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// False when the fields are not a real moment (month 13, 30 February, hour
// 24, ...): the file then keeps the times it got when written.
bool DecodeDosDateTime(std::uint16_t date, std::uint16_t time, DosStamp* out);

// A cabinet path split after its last backslash into the folder (with the
// backslash) and the name; a path without a backslash is all name.
void SplitCabinetPath(const std::string& path, std::string* folder, std::string* name);

}  // namespace qx
