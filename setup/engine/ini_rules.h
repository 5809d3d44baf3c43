// The INI table of a run and the rules of INIINFO and INIDATA: which file an
// entry names, and its section and key. Pure; the profile API side is
// ini_files.cpp.
#pragma once
#include <string>
#include <vector>

namespace qx {

struct IniFileRecord {
    std::string name;  // as INIINFO names it, without "INI Files\"
    std::string path;  // the full, expanded path
};

enum class IniAddResult { kAdded, kKnown, kFull };

// Up to kMaxIniFiles files; a name is registered once (case-sensitive).
class IniTable {
public:
    IniAddResult Add(const std::string& name, const std::string& path);
    void Clear() { records_.clear(); }
    const std::vector<IniFileRecord>& Records() const { return records_; }
    int Count() const { return static_cast<int>(records_.size()); }

private:
    std::vector<IniFileRecord> records_;
};

// INIINFO A: one trailing backslash dropped and every "INI Files\" removed.
std::string IniFileNameFromInfo(const std::string& itemText);
// The file's path: the folder, one backslash and the name (to be expanded).
std::string IniFilePathText(const std::string& folder, const std::string& name);

struct IniEntryTarget {
    int file = -1;  // index into the table; -1: no registered file
    std::string section;
    std::string key;
};

// INIDATA A: "INI Files\" + file name + "\" + section + "\" + key. The file
// is the registered name A continues with (the longest, so "app.ini" and
// "my.app.ini" stay apart and a name may hold folders); the section is the
// next part and the key the rest, without one trailing backslash. An entry
// that names no registered file, or has no section or no key, names nothing
// (file -1): an empty key would make the system's writer delete the section.
// The original took any registered name found anywhere in A, so one file's
// entries could land in another whose name was part of it.
IniEntryTarget LocateIniEntry(const std::string& itemText, const IniTable& table);

}  // namespace qx
