/*
 * Turns the location record into the data folder and builds the full paths of the stored files
 * below it. Every folder is first brought to the form without a trailing backslash, so appended
 * names, which start with one, never double it.
 */
#include "trombela/data_folder.h"

#include "trombela/cp1250.h"

namespace trombela {

std::wstring WithoutTrailingBackslash(std::wstring folder) {
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    return folder;
}

LocationRecord InitialLocation(const std::wstring& current_dir) {
    LocationRecord r;
    const std::optional<std::string> stored = WideToCp1250(WithoutTrailingBackslash(current_dir));
    // In this code page one character is one byte, so comparing the byte count with the capacity
    // checks the character count exactly.
    if (stored && stored->size() <= kFolderCapacity) {
        r.kind = 1;
        r.first = *stored;
    }
    return r;
}

std::wstring ResolveDataFolder(const std::wstring& current_dir, const LocationRecord& location) {
    switch (location.kind) {
    case 1: return WithoutTrailingBackslash(Cp1250ToWide(location.first));
    case 2: return WithoutTrailingBackslash(Cp1250ToWide(location.second));
    default: return WithoutTrailingBackslash(current_dir);
    }
}

std::wstring DataFilePath(const std::wstring& folder, const char* name) {
    return folder + Cp1250ToWide(name);
}

std::wstring FontFilePath(const std::wstring& folder, const std::string& name) {
    return folder + Cp1250ToWide(kFontFolder) + Cp1250ToWide(name);
}

}  // namespace trombela
