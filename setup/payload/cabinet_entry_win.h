// The Win32 side of a cabinet entry: its name in the program's code page and
// its stamp as a file time, the same for the system library's walk and the
// in-process one.
#pragma once
#include <windows.h>

#include <string>

namespace qx {

// The entry's name as stored; one flagged as UTF-8 (attribute 0x80) turned
// into the ANSI code page the rest of the program works in.
std::string EntryNameText(const char* name, unsigned attributes);

// The entry's local DOS stamp as a UTC file time; false leaves the times.
bool EntryFileTime(unsigned short date, unsigned short time, FILETIME* out);

}  // namespace qx
