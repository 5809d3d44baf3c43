/*
 * Holds the run's table of INI files and turns the script's texts into a file name, a file path,
 * and the section and key an entry writes to. Every function here only works on strings.
 * LocateIniEntry matches an entry against the names already added to the table, so the table must
 * be filled first.
 */
#include "setup/engine/ini_rules.h"

#include "setup/base/table_limits.h"
#include "setup/base/text_replace.h"
#include "setup/engine/path_parts.h"

namespace qx {

namespace {

const std::string kIniFilesPrefix = "INI Files\\";

}  // namespace

// A name already in the table returns kKnown before the size check, so a repeated name is never
// reported as kFull, even when the table is full.
IniAddResult IniTable::Add(const std::string& name, const std::string& path) {
    for (const IniFileRecord& r : records_)
        if (r.name == name) return IniAddResult::kKnown;
    if (Count() >= kMaxIniFiles) return IniAddResult::kFull;
    records_.push_back(IniFileRecord{name, path});
    return IniAddResult::kAdded;
}

std::string IniFileNameFromInfo(const std::string& itemText) {
    std::string name = WithoutTrailingBackslash(itemText);
    ReplaceAll(name, kIniFilesPrefix, "");
    return name;
}

// An empty folder gives "\name", which IsAbsolutePath rejects, so WriteIniFiles skips that file.
std::string IniFilePathText(const std::string& folder, const std::string& name) {
    // One backslash between them also when the folder ends in one.
    return (folder.empty() ? std::string("\\") : EndWithBackslash(folder)) + name;
}

IniEntryTarget LocateIniEntry(const std::string& itemText, const IniTable& table) {
    IniEntryTarget target;
    std::string text = WithoutTrailingBackslash(itemText);
    // Only a leading prefix is removed here, whereas IniFileNameFromInfo removes it wherever it
    // appears.
    if (text.compare(0, kIniFilesPrefix.size(), kIniFilesPrefix) == 0) text.erase(0, kIniFilesPrefix.size());
    std::size_t best = 0;
    for (int i = 0; i < table.Count(); ++i) {
        const std::string& name = table.Records()[static_cast<std::size_t>(i)].name;
        // This skips any name no longer than the best match so far, and needs room for the name, a
        // backslash and at least one more character. With "app.ini" and "my.app.ini" registered,
        // "my.app.ini\S\K" fails "app.ini" at its first character and matches "my.app.ini",
        // because character 10 is a backslash.
        if (name.empty() || name.size() <= best || text.size() <= name.size() + 1) continue;
        if (text.compare(0, name.size(), name) != 0 || text[name.size()] != '\\') continue;
        best = name.size();
        target.file = i;
    }
    if (target.file < 0) return target;
    const std::string rest = text.substr(best + 1);
    const std::size_t slash = rest.find('\\');
    // A slash at 0 means an empty section, and one at the end means an empty key. Either way a
    // fresh default is returned, so file is -1 again.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= rest.size()) return IniEntryTarget{};
    target.section = rest.substr(0, slash);
    target.key = rest.substr(slash + 1);
    return target;
}

}  // namespace qx
