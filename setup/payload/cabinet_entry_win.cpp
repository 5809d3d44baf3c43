/*
 * Brings a cabinet entry to Win32: its name converted to the ANSI code page when the entry flags
 * it as UTF-8, and its checked DOS stamp turned into a UTC FILETIME. Both lean on the portable
 * rules in cabinet_entry.
 */
#include "setup/payload/cabinet_entry_win.h"

#include "setup/payload/cabinet_entry.h"
#include "setup/payload/cabinet_layout.h"

#include <vector>

namespace qx {

std::string EntryNameText(const char* name, unsigned attributes) {
    if (!name) return std::string();
    if (!(attributes & cabinet::kNameIsUtf8)) return name;
    // Each conversion runs twice: first with no buffer to get the length (with -1 as the input
    // length it includes the NUL), then into a buffer of that size; a failed size query gives an
    // empty name.
    int wide = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (wide <= 0) return std::string();
    std::vector<wchar_t> w(static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_UTF8, 0, name, -1, w.data(), wide);
    int narrow = WideCharToMultiByte(CP_ACP, 0, w.data(), -1, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return std::string();
    std::vector<char> n(static_cast<std::size_t>(narrow));
    WideCharToMultiByte(CP_ACP, 0, w.data(), -1, n.data(), narrow, nullptr, nullptr);
    return n.data();
}

bool EntryFileTime(unsigned short date, unsigned short time, FILETIME* out) {
    DosStamp stamp;
    // A stamp that is not a real moment returns false before any Win32 call, leaving *out
    // untouched.
    if (!DecodeDosDateTime(date, time, &stamp)) return false;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(stamp.year);
    st.wMonth = static_cast<WORD>(stamp.month);
    st.wDay = static_cast<WORD>(stamp.day);
    st.wHour = static_cast<WORD>(stamp.hour);
    st.wMinute = static_cast<WORD>(stamp.minute);
    st.wSecond = static_cast<WORD>(stamp.second);
    FILETIME local;
    // The stamp is local time: SystemTimeToFileTime packs it as it is, then
    // LocalFileTimeToFileTime shifts it to UTC; either step failing gives false.
    return SystemTimeToFileTime(&st, &local) && LocalFileTimeToFileTime(&local, out);
}

}  // namespace qx
