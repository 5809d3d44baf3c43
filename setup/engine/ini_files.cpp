// INIINFO and INIDATA: the product's INI files and their entries through the
// profile API. A file is logged as FILE once this run has written to it, if
// it is new or lies in the product's folder; one that was there before
// elsewhere stays at uninstallation (it may be shared).
#include "setup/base/run_log.h"
#include "setup/base/file_system.h"
#include "setup/base/log_line.h"
#include "setup/base/profile_reader.h"
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/section_list.h"

#include <set>

namespace qx {

bool CQXEngine::InInstallFolder(const std::string& path) const {
    const std::string folder = EndWithBackslash(Value(kValueInstallDir));
    return !folder.empty() && path.size() > folder.size() && SamePathText(path.substr(0, folder.size()), folder);
}

void CQXEngine::WriteIniFiles() {
    ProfileReader script(g_ScriptPath);
    m_IniFiles.Clear();
    const int files = SectionTotal(script, "INIINFO", kMaxIniEntries);
    for (int i = 0; i < files; ++i) {
        SectionEntry entry(script, "INIINFO", i);
        const std::string name = IniFileNameFromInfo(entry.Get("A"));
        const std::string folder = entry.Get("C");
        if (entry.TooLong()) {
            TraceChange("INIINFO " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        const std::string path = ExpandPath(IniFilePathText(folder, name));
        if (name.empty() || !IsAbsolutePath(path)) {
            TraceChange("INIINFO " + std::to_string(i) + " names no INI file: " + path);
            continue;
        }
        if (m_IniFiles.Add(name, path) == IniAddResult::kFull)
            TraceChange("INI file not registered, the table holds " + std::to_string(kMaxIniFiles) + ": " + name);
    }

    // Which registered files existed before this run wrote to them.
    std::vector<bool> existedBefore;
    for (const IniFileRecord& r : m_IniFiles.Records()) existedBefore.push_back(qx::FileExists(r.path));
    std::set<int> logged, written;
    const int entries = SectionTotal(script, "INIDATA", kMaxIniEntries);
    for (int i = 0; i < entries; ++i) {
        SectionEntry entry(script, "INIDATA", i);
        const std::string item = entry.Get("A");
        const std::string value = ExpandPath(entry.Get("C"));
        if (entry.TooLong()) {
            TraceChange("INIDATA " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        const IniEntryTarget target = LocateIniEntry(item, m_IniFiles);
        if (target.file < 0) {
            TraceChange("INIDATA " + std::to_string(i) + " names no registered INI file, section and key: " + item);
            continue;
        }
        const std::string& path = m_IniFiles.Records()[static_cast<std::size_t>(target.file)].path;
        // A line break in a value would write lines of its own into the file.
        if (HoldsControlCharacter(target.section) || HoldsControlCharacter(target.key) || HoldsControlCharacter(value)) {
            Trace("INIDATA " + std::to_string(i) + " left out: a text holds a control character");
            continue;
        }
        // An INI file that is there is kept aside before its first entry is
        // written, so a run that does not end well gives it back whole.
        if (!BackUpBeforeReplace(path)) {
            TraceChange("INI entry not written, the file could not be kept aside first: " + path);
            continue;
        }
        if (!WritePrivateProfileStringA(target.section.c_str(), target.key.c_str(), value.c_str(), path.c_str())) {
            TraceChange("INI entry not written: " + path);
            continue;
        }
        written.insert(target.file);
        RunLog("INI entry written: " + path + " [" + target.section + "] " + target.key + "=" + value);
        // The file is the product's when this run made it or when it lies in
        // the product's own folder (made by an earlier installation): the
        // maintenance program removes it then. (The original logged every
        // registered file, so uninstalling could delete an INI file other
        // programs keep their settings in.)
        const bool own = !existedBefore[static_cast<std::size_t>(target.file)] || InInstallFolder(path);
        if (own && logged.insert(target.file).second) WriteLog("FILE", path);
    }
    // The profile API may keep a file cached; make each reach the disk
    // before the run goes on.
    for (int file : written) {
        const std::string& path = m_IniFiles.Records()[static_cast<std::size_t>(file)].path;
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    }
}

}  // namespace qx
