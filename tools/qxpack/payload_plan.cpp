#include "tools/qxpack/payload_plan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace qx {

namespace {

std::string Lower(std::string s) {
    // The unsigned char cast keeps tolower defined for bytes above 127, which a plain char may
    // hold as negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string EntryText(const FileListEntry& e) {
    return "data.inf entry " + std::to_string(e.index) + " (line " + std::to_string(e.line) + ", " + e.sourceLine + ")";
}

// Field A as setup turns it into a folder, before path variables.
std::string DestinationFolder(std::string a) {
    const std::string prefix = "Destination Computer\\";
    // Removes every occurrence, then trailing backslashes: "Destination Computer\<InstallDir>\"
    // gives "<InstallDir>".
    for (std::size_t p; (p = a.find(prefix)) != std::string::npos;) a.erase(p, prefix.size());
    while (!a.empty() && a.back() == '\\') a.pop_back();
    return a;
}

bool AddLoose(PayloadPlan* plan, std::set<std::string>* looseNames, const fs::path& source, const std::string& name,
              std::string* error) {
    if (!looseNames->insert(Lower(name)).second) {
        for (const auto& f : plan->loose)
            if (Lower(f.name) == Lower(name)) {
                if (f.source == source) return true;
                if (error)
                    *error = "two loose files would both be named " + name + " on Windows: " + f.source.string() +
                             " and " + source.string();
                return false;
            }
    }
    plan->loose.push_back({source, name});
    return true;
}

}  // namespace

FolderNames::FolderNames(std::vector<std::string> names) : names_(std::move(names)) {
    std::sort(names_.begin(), names_.end());
    // emplace keeps the first of names that differ only in case, which after sorting is the lowest
    // in byte order, e.g. "README.txt" before "readme.txt".
    for (const auto& n : names_) byLower_.emplace(Lower(n), n);
}

FolderNames FolderNames::Of(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // Only regular files at the top level are listed; an unreadable folder gives an empty or
    // partial list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_regular_file(fileError)) names.push_back(it->path().filename().string());
    }
    return FolderNames(std::move(names));
}

std::string FolderNames::Find(const std::string& name) const {
    auto it = byLower_.find(Lower(name));
    return it == byLower_.end() ? std::string() : it->second;
}

std::string FindEntryPayload(const FolderNames& payload, const FileListEntry& entry) {
    std::string found = payload.Find(PayloadName(entry));
    return found.empty() ? payload.Find(entry.fileName) : found;
}

bool PlanPayload(const fs::path& plain, const std::vector<FileListEntry>& list, PayloadForm form,
                 const KeyValueReader& script, PayloadPlan* plan, std::string* error) {
    return PlanPayload(plain, FolderNames::Of(plain / kPayloadFolder), FolderNames::Of(plain), list, form, script,
                       plan, error);
}

bool PlanPayload(const fs::path& plain, const FolderNames& files, const FolderNames& top,
                 const std::vector<FileListEntry>& list, PayloadForm form, const KeyValueReader& script,
                 PayloadPlan* plan, std::string* error) {
    *plan = PayloadPlan();
    const fs::path payload = plain / kPayloadFolder;
    std::set<std::string> taken;  // lower-case names of payload\ files that entries take

    // In a split set every file lands flat in the installation folder under
    // its own name, so two different files of one name would overwrite each
    // other there.
    std::map<std::string, const FileListEntry*> splitNames;
    for (const auto& e : list) {
        // Entries needing no payload neither take a file nor reach splitNames.
        if (!e.NeedsPayload()) continue;
        const std::string found = FindEntryPayload(files, e);
        if (found.empty()) {
            if (error)
                *error = EntryText(e) + ": its payload file is missing; looked for " +
                         (payload / PayloadName(e)).string() + " and " + (payload / e.fileName).string();
            return false;
        }
        // Marked taken before the split check, so a duplicate skipped below still keeps its file
        // out of the loose set.
        taken.insert(Lower(found));
        if (form != PayloadForm::Split) {
            // Outside a split set the file is stored under PayloadName(e); a split set stores it
            // under e.fileName instead.
            plan->entries.push_back({payload / found, PayloadName(e)});
            continue;
        }
        auto seen = splitNames.find(Lower(e.fileName));
        if (seen != splitNames.end()) {
            // Entries are compared by their whole data.inf line, so identical lines count as one
            // file and add one entry.
            if (seen->second->sourceLine == e.sourceLine) continue;  // the same file, already in the set
            if (error)
                *error = EntryText(e) + " and " + EntryText(*seen->second) + " are both named " + e.fileName +
                         ", and a split set puts every file flat into the installation folder";
            return false;
        }
        splitNames.emplace(Lower(e.fileName), &e);
        plan->entries.push_back({payload / found, e.fileName});
        if (Lower(DestinationFolder(e.destination)) != Lower("<InstallDir>"))
            plan->warnings.push_back(EntryText(e) + " goes to " + e.destination +
                                     ", but a split set unpacks every file into the installation folder itself");
    }

    std::set<std::string> looseNames;
    for (const auto& name : files.Names()) {
        if (taken.count(Lower(name))) continue;
        if (name.size() > 1 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
            plan->warnings.push_back("payload\\" + name +
                                     " looks like an entry's payload name but no entry of data.inf takes it; "
                                     "it travels as a loose file");
        if (!AddLoose(plan, &looseNames, payload / name, name, error)) return false;
    }
    // The licence and read-me pages read their texts from where setup puts
    // loose files, so they travel even when an entry installs them as well.
    for (const char* key : {"CT0", "CT2"}) {
        std::string value = script.Read("DIALOGLIST", key);
        // Only the part after the last backslash is looked up: "Texts\licence.txt" gives
        // "licence.txt", and a value ending in a backslash gives an empty name, which is skipped.
        std::size_t slash = value.rfind('\\');
        const std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
        if (name.empty()) continue;
        std::string found = files.Find(name);
        fs::path source = payload / found;
        if (found.empty()) {
            found = top.Find(name);
            source = plain / found;
        }
        if (found.empty()) {
            if (error)
                *error = std::string("the text ") + name + " that setup.inf names in DIALOGLIST " + key +
                         " is missing; looked for " + (payload / name).string() + " and " + (plain / name).string();
            return false;
        }
        if (!AddLoose(plan, &looseNames, source, name, error)) return false;
    }
    return true;
}

}  // namespace qx
