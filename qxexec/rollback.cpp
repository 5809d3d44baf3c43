#include "qxexec/rollback.h"

#include <algorithm>

#include "qxexec/log_paths.h"
#include "qxexec/undo_runner.h"

namespace qx {

namespace {

// Keys as the registry compares them: without case, and without the
// doubled or trailing backslashes a script may carry.
std::string PlainKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\') out.pop_back();
    return FoldCase(out);
}

bool SameValue(const SavedValue& v, RegRoot root, const std::string& key, const std::string& name) {
    return v.root == root && PlainKey(v.key) == PlainKey(key) && FoldCase(v.name) == FoldCase(name);
}

bool KeyIsSameOrBelow(const std::string& key, const std::string& top) {
    const std::string k = PlainKey(key), t = PlainKey(top);
    return k == t || (k.size() > t.size() && k.compare(0, t.size(), t) == 0 && k[t.size()] == '\\');
}

// The program a service's command line starts: the quoted part, or the
// whole line when it has no quotes.
std::string ProgramOf(std::string command) {
    while (!command.empty() && command.front() == ' ') command.erase(0, 1);
    if (!command.empty() && command.front() == '"') {
        const std::size_t close = command.find('"', 1);
        return command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return command;
}

}  // namespace

void RollbackRecord::AddBackup(const std::string& target, const std::string& backup) {
    if (!HasBackup(target)) backups.emplace_back(target, backup);
}

bool RollbackRecord::HasBackup(const std::string& target) const { return BackupOf(target) != nullptr; }

const std::string* RollbackRecord::BackupOf(const std::string& target) const {
    for (const auto& b : backups)
        if (SamePath(b.first, target)) return &b.second;
    return nullptr;
}

void RollbackRecord::AddValue(const SavedValue& value) {
    if (!HasValue(value.root, value.key, value.name)) values.push_back(value);
}

bool RollbackRecord::HasValue(RegRoot root, const std::string& key, const std::string& name) const {
    return ValueOf(root, key, name) != nullptr;
}

const SavedValue* RollbackRecord::ValueOf(RegRoot root, const std::string& key, const std::string& name) const {
    for (const auto& v : values)
        if (SameValue(v, root, key, name)) return &v;
    return nullptr;
}

void RollbackRecord::AddExistingFolder(const std::string& folder) {
    if (!FolderExisted(folder)) existingFolders.push_back(folder);
}

bool RollbackRecord::FolderExisted(const std::string& folder) const {
    for (const auto& f : existingFolders)
        if (SamePath(f, folder)) return true;
    return false;
}

void RollbackRecord::AddExistingKey(RegRoot root, const std::string& key) {
    if (!KeyExisted(root, key)) existingKeys.emplace_back(root, key);
}

bool RollbackRecord::KeyExisted(RegRoot root, const std::string& key) const {
    for (const auto& k : existingKeys)
        if (k.first == root && PlainKey(k.second) == PlainKey(key)) return true;
    return false;
}

UninstallLog ReadRunLines(const std::string& text) {
    const UninstallLog nothing = ParseUninstallLog("TOTALFILE=0\r\n");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.empty()) return nothing;
    for (;;) {
        std::string joined;
        for (const auto& l : lines) joined += l + "\r\n";
        UninstallLog log = ParseUninstallLog(joined);
        if (!log.Damaged()) return log;
        // Beyond any run's size, or no head: nothing to go by.
        if (log.problem == LogProblem::TooLarge || log.problem == LogProblem::TooManyLines || log.problemLine < 2 ||
            log.problemLine > static_cast<int>(lines.size()))
            return nothing;
        lines.erase(lines.begin() + (log.problemLine - 1));
    }
}

UndoPlan PlanRollback(const UninstallLog& log, const PlanPlaces& places, bool installerFolderIsNew) {
    UndoPlan plan = PlanUndo(log, places);
    std::vector<UndoStep> steps;
    for (UndoStep& s : plan.steps) {
        if (s.kind == StepKind::UninstallEntry || (s.kind == StepKind::InstallerFolder && !installerFolderIsNew))
            continue;
        // The run copied the program into the installer folder: the copy
        // goes (or gets the earlier one's contents back) like any file the
        // run wrote, and nothing is run.
        if (s.kind == StepKind::ProductUninstaller) {
            s.kind = StepKind::File;
            s.name.clear();
            s.arguments.clear();
        }
        steps.push_back(std::move(s));
    }
    plan.steps = std::move(steps);
    return plan;
}

PathKind RollbackMachine::Kind(const std::string& path) {
    const PathKind kind = m_.Kind(path);
    // A replaced file that is gone now still has its contents to come back.
    if (kind == PathKind::Missing && record_.HasBackup(path)) return PathKind::File;
    return kind;
}

ActResult RollbackMachine::RemoveFile(const std::string& path) {
    if (const std::string* backup = record_.BackupOf(path)) return restorer_.RestoreFile(path, *backup);
    return m_.RemoveFile(path);
}

// A folder that was there before the run stays as it is, whatever it holds.
std::vector<std::string> RollbackMachine::FolderEntries(const std::string& path) {
    if (record_.FolderExisted(path)) return {};
    return m_.FolderEntries(path);
}

ActResult RollbackMachine::RemoveFolder(const std::string& path) {
    if (record_.FolderExisted(path)) return ActResult::Done;
    return m_.RemoveFolder(path);
}

ActResult RollbackMachine::RemoveTree(const std::string& path) {
    if (record_.FolderExisted(path)) return ActResult::Done;
    return m_.RemoveTree(path);
}

// What a replaced file held comes back whoever counts on it: the earlier
// contents are exactly what they counted on.
unsigned long RollbackMachine::SharedCount(const std::string& path) {
    return record_.HasBackup(path) ? 0 : m_.SharedCount(path);
}

bool RollbackMachine::BelongsToWindows(const std::string& path) {
    return record_.HasBackup(path) ? false : m_.BelongsToWindows(path);
}

// An earlier library's registration is its own: it stays with its contents.
bool RollbackMachine::ExportsUnregister(const std::string& path) {
    return record_.HasBackup(path) ? false : m_.ExportsUnregister(path);
}

ActResult RollbackMachine::PutBack(RegRoot root, const std::string& key, const std::string& name) {
    const SavedValue* v = record_.ValueOf(root, key, name);
    if (v && v->existed) return restorer_.RestoreValue(*v);
    return m_.DeleteValue(root, key, name);
}

ActResult RollbackMachine::WriteString(RegRoot root, const std::string& key, const std::string& name,
                                       const std::string& data, bool expandable) {
    // An environment variable the run changed gets its own earlier text,
    // not the runner's guess at it.
    if (record_.HasValue(root, key, name)) return PutBack(root, key, name);
    return m_.WriteString(root, key, name, data, expandable);
}

ActResult RollbackMachine::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    if (record_.HasValue(root, key, name)) return PutBack(root, key, name);
    return m_.DeleteValue(root, key, name);
}

// A key that was there before the run is left as it is, whatever it holds:
// to the runner it looks empty, and its removal keeps it.
RegistryContent RollbackMachine::Content(RegRoot root, const std::string& key) {
    if (!record_.KeyExisted(root, key)) return m_.Content(root, key);
    RegistryContent c;
    c.exists = true;
    return c;
}

ActResult RollbackMachine::DeleteKey(RegRoot root, const std::string& key) {
    if (record_.KeyExisted(root, key)) return ActResult::Done;
    return m_.DeleteKey(root, key);
}

// A file type that was there before keeps its key; only the values the run
// wrote into it go back to what they were.
ActResult RollbackMachine::DeleteKeyTree(RegRoot root, const std::string& key) {
    if (!record_.KeyExisted(root, key)) return m_.DeleteKeyTree(root, key);
    ActResult result = ActResult::Done;
    for (const auto& v : record_.values) {
        if (v.root != root || !KeyIsSameOrBelow(v.key, key)) continue;
        const ActResult a = PutBack(v.root, v.key, v.name);
        if (a != ActResult::Done && a != ActResult::Missing) result = a;
    }
    return result;
}

UndoOutcome RunRollback(const UninstallLog& log, const PlanPlaces& places, bool installerFolderIsNew,
                        const RollbackRecord& record, UndoMachine& machine, RollbackRestorer& restorer) {
    UndoPlan plan = PlanRollback(log, places, installerFolderIsNew);
    // The run logs a service only once it has created it (one of that name
    // there before makes the creation fail), so every service of its lines is
    // its own, whatever program it runs.
    for (const auto& s : plan.steps) {
        std::string command;
        if (s.kind == StepKind::Service && machine.QueryService(s.name, &command) == ServiceQuery::Present)
            plan.productFiles.push_back(ProgramOf(command));
    }
    RollbackMachine wrapped(machine, record, restorer);
    UndoOutcome outcome = RunUndo(plan, places, wrapped);
    // Whatever the runner left to be safe (a line it refused, a type that
    // holds more than an association writes, an INI file of Windows), what
    // the run replaced or overwrote is put back all the same: the run knows
    // it changed them, and their earlier state is at hand.
    for (const auto& b : record.backups) {
        if (restorer.RestoreFile(b.first, b.second) == ActResult::Done) continue;
        ItemResult r;
        r.what = b.first;
        r.outcome = Outcome::Left;
        r.reason = Reason::Failed;
        r.detail = std::to_string(machine.LastError());
        outcome.items.push_back(r);
    }
    for (const auto& v : record.values) {
        if (!v.existed || restorer.RestoreValue(v) == ActResult::Done) continue;
        ItemResult r;
        r.what = std::string(RegRootName(v.root)) + "\\" + v.key + "\\" + v.name;
        r.outcome = Outcome::Left;
        r.reason = Reason::Failed;
        outcome.items.push_back(r);
    }
    return outcome;
}

}  // namespace qx
