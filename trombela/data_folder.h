// Where the stored files live. The program starts in its current directory;
// the location file may send it to another folder (a shared network folder,
// say). Folders are UTF-16 like every path of the program; only the location
// record holds them in code page 1250, so the rules are checked natively.
#pragma once
#include "trombela/records.h"

#include <string>

namespace trombela {

// File names below the data folder, each starting with a backslash so they
// are appended to the folder unchanged.
inline constexpr const char kLocationFile[] = "\\Admini\\siec.dat";
inline constexpr const char kSettingsFile[] = "\\ADMINI\\dane_kop_1.dat";
inline constexpr const char kLogoFile[] = "\\ADMINI\\dane_kop_log_1.dat";
inline constexpr const char kOptionsFile[] = "\\ADMINI\\dane_kop_ori_1.dat";
inline constexpr const char kAddressFormFile[] = "\\ADMINI\\dane_kop_for.dat";
// The named envelope size of the default settings (see envelope_sizes.h).
inline constexpr const char kEnvelopeSizeFile[] = "\\ADMINI\\dane_kop_roz_1.dat";
// The column mappings of address lists, remembered by their header.
inline constexpr const char kListMappingFile[] = "\\ADMINI\\dane_kop_lis.txt";
inline constexpr const char kProfileFolder[] = "\\Koperty";
inline constexpr const char kFontFolder[] = "\\FONT\\";
inline constexpr const char kFontFileName[] = "font_dolmen_2007.dat";

// The folder form used throughout: no trailing backslash, so "C:\" is "C:"
// and appending "\ADMINI\..." gives a well-formed path.
std::wstring WithoutTrailingBackslash(std::wstring folder);

// The location record written when none exists: kind 1 pointing at the
// starting folder, second folder empty. A folder the record cannot hold
// exactly (longer than its 200 characters, or with letters outside code page
// 1250) is not stored cut or with look-alike letters, which would name some
// other folder: the record then says "keep the current directory" (kind 0),
// which for the folder the location file lives in comes to the same.
LocationRecord InitialLocation(const std::wstring& current_dir);

// Kind 1 and 2 choose a stored folder; an empty one means the root of the
// current drive. Any other kind keeps the starting folder.
std::wstring ResolveDataFolder(const std::wstring& current_dir, const LocationRecord& location);

// `name` is one of the names above (ASCII).
std::wstring DataFilePath(const std::wstring& folder, const char* name);

// The print font's file, FONT\<name> below the data folder.
std::wstring FontFilePath(const std::wstring& folder, const std::string& name);

}  // namespace trombela
