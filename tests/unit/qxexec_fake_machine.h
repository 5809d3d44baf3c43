// A machine in memory for the undo's tests: files, folders, registry,
// services and fonts, with every action written to a journal so a test can
// check order as well as the end state.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qxexec/log_paths.h"
#include "qxexec/undo_machine.h"

namespace qxtest {

// Files and folders are keyed by F, and registry keys by K, so lookups ignore case. The maps also
// keep each path as first given. Each change that succeeds writes one journal line, and a failure
// or a missing target writes none.
class FakeMachine : public qx::UndoMachine {
public:
    // Setting up.
    void AddFolder(const std::string& path) { folders_[F(path)] = path; }
    // A link planted at path: it and everything below it is reached through it.
    void AddLink(const std::string& path) { links_.push_back(path); }
    // The folders above the file, up to the drive's root. Each step must
    // shorten the path, so a fault in the path helpers under test fails the
    // test instead of looping here for ever.
    void AddFile(const std::string& path) {
        // The key is folded, but the stored value keeps the caller's spelling. This way
        // FolderEntries and the journal show names as the test wrote them.
        files_[F(path)] = path;
        for (std::string p = path, parent = qx::ParentOf(p);
             parent.size() < p.size() && qx::PathDepth(parent) > 0; p = parent, parent = qx::ParentOf(p))
            AddFolder(parent);
    }
    // Files marked in use, or denied through SetDenied, make RemoveFile fail. Only RemoveFile
    // looks at either set.
    void SetInUse(const std::string& path) { inUse_.insert(F(path)); }
    void SetDenied(const std::string& path) { denied_.insert(F(path)); }
    void SetShared(const std::string& path, unsigned long n) { shared_[F(path)] = n; }
    void SetWindowsFile(const std::string& path) { windows_.insert(F(path)); }
    // The exit code given here is what Unregister reports for that file.
    void SetSelfRegistering(const std::string& path, unsigned long exitCode) { selfReg_[F(path)] = exitCode; }
    void AddFont(const std::string& name, const std::string& data) { fonts_.push_back({name, data}); }
    // keys_[...] creates an empty value map only when the key is new, so existing values are kept.
    // The recursion then adds each parent key up to the first part.
    void AddKey(qx::RegRoot root, const std::string& key) {
        keys_[K(root, key)];
        const std::size_t slash = key.rfind('\\');
        if (slash != std::string::npos) AddKey(root, key.substr(0, slash));
    }
    // The value is stored under its folded name, but the pair keeps the original name, so Content
    // lists it as written.
    void SetValue(qx::RegRoot root, const std::string& key, const std::string& name, const std::string& data,
                  bool expandable = false) {
        AddKey(root, key);
        qx::StringValue v;
        v.exists = v.text = true;
        v.expandable = expandable;
        v.data = data;
        keys_[K(root, key)][qx::FoldCase(name)] = {name, v};
    }
    // The flag set here is what StopService returns for this service.
    void AddService(const std::string& name, const std::string& command, bool stops = true) {
        services_[qx::FoldCase(name)] = {command, stops};
    }
    // These settings decide every later RunProgram result.
    void SetProgramExit(unsigned long code, bool finishes = true) {
        programExit_ = code;
        programFinishes_ = finishes;
    }
    // After this call, DeleteAtRestart refuses and adds nothing to the journal.
    void SetCannotSchedule() { canSchedule_ = false; }

    // Looking at the result.
    bool HasFile(const std::string& path) const { return files_.count(F(path)) > 0; }
    bool HasFolder(const std::string& path) const { return folders_.count(F(path)) > 0; }
    bool HasKey(qx::RegRoot root, const std::string& key) const { return keys_.count(K(root, key)) > 0; }
    bool HasValue(qx::RegRoot root, const std::string& key, const std::string& name) const {
        auto k = keys_.find(K(root, key));
        return k != keys_.end() && k->second.count(qx::FoldCase(name)) > 0;
    }
    std::string Value(qx::RegRoot root, const std::string& key, const std::string& name) const {
        // Uses at(), so asking for a missing key or value throws std::out_of_range instead of
        // returning an empty string.
        return keys_.at(K(root, key)).at(qx::FoldCase(name)).second.data;
    }
    bool HasService(const std::string& name) const { return services_.count(qx::FoldCase(name)) > 0; }
    const std::vector<std::string>& Journal() const { return journal_; }
    const std::vector<std::string>& AtRestart() const { return restart_; }
    const std::vector<qx::FontEntry>& Fonts() const { return fonts_; }
    // Position of the first journal line that is text, or -1.
    int Find(const std::string& text) const {
        for (std::size_t i = 0; i < journal_.size(); ++i)
            if (journal_[i] == text) return static_cast<int>(i);
        return -1;
    }
    // Position of the first journal line that starts with text, or -1.
    int FindPrefix(const std::string& text) const {
        for (std::size_t i = 0; i < journal_.size(); ++i)
            if (journal_[i].compare(0, text.size(), text) == 0) return static_cast<int>(i);
        return -1;
    }

    // The machine.
    qx::PathKind Kind(const std::string& path) override {
        for (const auto& link : links_)
            if (qx::IsSameOrInside(path, link)) return qx::PathKind::Link;
        if (files_.count(F(path))) return qx::PathKind::File;
        if (folders_.count(F(path))) return qx::PathKind::Folder;
        return qx::PathKind::Missing;
    }
    // The failure checks run in a fixed order, and a file set both in use and denied reports
    // InUse. error_ changes only on these two failures; a missing file leaves it as it was.
    qx::ActResult RemoveFile(const std::string& path) override {
        if (!files_.count(F(path))) return qx::ActResult::Missing;
        if (inUse_.count(F(path))) {
            error_ = 32;
            return qx::ActResult::InUse;
        }
        if (denied_.count(F(path))) {
            error_ = 5;
            return qx::ActResult::Denied;
        }
        files_.erase(F(path));
        journal_.push_back("delete " + path);
        return qx::ActResult::Done;
    }
    bool DeleteAtRestart(const std::string& path) override {
        if (!canSchedule_) return false;
        restart_.push_back(path);
        journal_.push_back("at restart " + path);
        return true;
    }
    // Scans every file and then every folder, comparing each parent with SamePath. Only direct
    // children are listed, files first.
    std::vector<std::string> FolderEntries(const std::string& path) override {
        std::vector<std::string> names;
        for (const auto* m : {&files_, &folders_})
            for (const auto& e : *m)
                if (qx::SamePath(qx::ParentOf(e.second), path)) names.push_back(qx::FileNameOf(e.second));
        return names;
    }
    // A folder that still has entries fails, and LastError reports 145.
    qx::ActResult RemoveFolder(const std::string& path) override {
        if (!folders_.count(F(path))) return qx::ActResult::Missing;
        if (!FolderEntries(path).empty()) {
            error_ = 145;
            return qx::ActResult::Failed;
        }
        folders_.erase(F(path));
        journal_.push_back("rmdir " + path);
        return qx::ActResult::Done;
    }
    // Removes the path itself and everything inside it from both maps. It always reports Done and
    // writes its journal line, even when nothing matched.
    qx::ActResult RemoveTree(const std::string& path) override {
        for (auto* m : {&files_, &folders_})
            for (auto it = m->begin(); it != m->end();)
                it = qx::IsSameOrInside(it->second, path) ? m->erase(it) : std::next(it);
        journal_.push_back("rmtree " + path);
        return qx::ActResult::Done;
    }
    unsigned long LastError() override { return error_; }
    // A path never set reports a count of 0.
    unsigned long SharedCount(const std::string& path) override {
        auto it = shared_.find(F(path));
        return it == shared_.end() ? 0 : it->second;
    }
    bool BelongsToWindows(const std::string& path) override { return windows_.count(F(path)) > 0; }
    // An entry matches when the file-name part of its data equals fileName, ignoring case.
    std::vector<qx::FontEntry> FontEntriesFor(const std::string& fileName) override {
        std::vector<qx::FontEntry> found;
        for (const auto& f : fonts_)
            if (qx::SameText(qx::FileNameOf(f.data), fileName)) found.push_back(f);
        return found;
    }
    // Only the first entry whose name matches is removed.
    bool DeleteFontEntry(const std::string& valueName) override {
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (qx::SameText(it->name, valueName)) {
                fonts_.erase(it);
                journal_.push_back("font entry " + valueName);
                return true;
            }
        return false;
    }
    void UnloadFont(const std::string& path) override { journal_.push_back("unload font " + path); }
    bool ExportsUnregister(const std::string& path) override { return selfReg_.count(F(path)) > 0; }
    qx::ProgramRun Unregister(const std::string& path) override {
        journal_.push_back("unregister " + path);
        qx::ProgramRun run;
        run.started = run.finished = true;
        run.exitCode = selfReg_[F(path)];
        return run;
    }
    // Values are listed under their original names. Subkeys are found by the folded K prefix plus
    // a backslash, and kept only if no further backslash follows. That gives direct children only,
    // named in folded case.
    qx::RegistryContent Content(qx::RegRoot root, const std::string& key) override {
        qx::RegistryContent c;
        auto it = keys_.find(K(root, key));
        if (it == keys_.end()) return c;
        c.exists = true;
        for (const auto& v : it->second) c.values.push_back(v.second.first);
        const std::string prefix = K(root, key) + "\\";
        for (const auto& k : keys_)
            if (k.first.compare(0, prefix.size(), prefix) == 0 &&
                k.first.find('\\', prefix.size()) == std::string::npos)
                c.subkeys.push_back(k.first.substr(prefix.size()));
        return c;
    }
    // A missing key or value gives a default StringValue.
    qx::StringValue ReadString(qx::RegRoot root, const std::string& key, const std::string& name) override {
        auto it = keys_.find(K(root, key));
        if (it == keys_.end()) return {};
        auto v = it->second.find(qx::FoldCase(name));
        return v == it->second.end() ? qx::StringValue() : v->second.second;
    }
    // Routed through SetValue, so writing also creates the key and any missing parents. The
    // journal line shows key and name as passed in.
    qx::ActResult WriteString(qx::RegRoot root, const std::string& key, const std::string& name,
                              const std::string& data, bool expandable) override {
        SetValue(root, key, name, data, expandable);
        journal_.push_back("write " + key + "\\" + name + "=" + data);
        return qx::ActResult::Done;
    }
    qx::ActResult DeleteValue(qx::RegRoot root, const std::string& key, const std::string& name) override {
        auto it = keys_.find(K(root, key));
        if (it == keys_.end() || !it->second.erase(qx::FoldCase(name))) return qx::ActResult::Missing;
        journal_.push_back("delete value " + key + "\\" + name);
        return qx::ActResult::Done;
    }
    // A key that still holds a value or a subkey fails and stays in place.
    qx::ActResult DeleteKey(qx::RegRoot root, const std::string& key) override {
        const qx::RegistryContent c = Content(root, key);
        if (!c.exists) return qx::ActResult::Missing;
        if (!c.values.empty() || !c.subkeys.empty()) return qx::ActResult::Failed;
        keys_.erase(K(root, key));
        journal_.push_back("delete key " + key);
        return qx::ActResult::Done;
    }
    // Requiring the backslash after k keeps sibling keys that merely share the prefix, such as
    // Soft beside Software. Only the key and its descendants are removed.
    qx::ActResult DeleteKeyTree(qx::RegRoot root, const std::string& key) override {
        const std::string k = K(root, key);
        if (!keys_.count(k)) return qx::ActResult::Missing;
        for (auto it = keys_.begin(); it != keys_.end();)
            it = (it->first == k || it->first.compare(0, k.size() + 1, k + "\\") == 0) ? keys_.erase(it)
                                                                                      : std::next(it);
        journal_.push_back("delete tree " + key);
        return qx::ActResult::Done;
    }
    // When the service is missing, commandLine is left untouched. When it is present, commandLine
    // must point somewhere writable.
    qx::ServiceQuery QueryService(const std::string& name, std::string* commandLine) override {
        auto it = services_.find(qx::FoldCase(name));
        if (it == services_.end()) return qx::ServiceQuery::Missing;
        *commandLine = it->second.first;
        return qx::ServiceQuery::Present;
    }
    // The stop is journalled even when it fails, so tests can see that it was tried.
    bool StopService(const std::string& name) override {
        journal_.push_back("stop " + name);
        return services_[qx::FoldCase(name)].second;
    }
    qx::ActResult DeleteService(const std::string& name) override {
        if (!services_.erase(qx::FoldCase(name))) return qx::ActResult::Missing;
        journal_.push_back("delete service " + name);
        return qx::ActResult::Done;
    }
    qx::ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                              const std::string& folder) override {
        journal_.push_back("run " + program + " " + arguments + " in " + folder);
        qx::ProgramRun run;
        run.started = true;
        run.finished = programFinishes_;
        run.exitCode = programExit_;
        return run;
    }
    void FontsChanged() override { journal_.push_back("fonts changed"); }
    void EnvironmentChanged() override { journal_.push_back("environment changed"); }
    void AssociationsChanged() override { journal_.push_back("associations changed"); }

private:
    // Paths that PlainFolder and case folding treat alike share one map entry.
    static std::string F(const std::string& path) { return qx::FoldCase(qx::PlainFolder(path)); }
    // The root number prefix keeps the same key under different roots apart. Content and
    // DeleteKeyTree rely on this whole prefix when they match descendants.
    static std::string K(qx::RegRoot root, const std::string& key) {
        return std::to_string(static_cast<int>(root)) + ":" + qx::FoldCase(key);
    }

    std::map<std::string, std::string> files_, folders_;
    std::vector<std::string> links_;
    std::set<std::string> inUse_, denied_, windows_;
    std::map<std::string, unsigned long> shared_, selfReg_;
    std::vector<qx::FontEntry> fonts_;
    // Each key maps folded value names to a pair: the value's original name and its data.
    std::map<std::string, std::map<std::string, std::pair<std::string, qx::StringValue>>> keys_;
    // Maps a folded service name to its command line and to whether stopping it succeeds.
    std::map<std::string, std::pair<std::string, bool>> services_;
    std::vector<std::string> journal_, restart_;
    // error_ keeps the code of the last failure until another failure replaces it.
    unsigned long error_ = 0, programExit_ = 0;
    bool programFinishes_ = true, canSchedule_ = true;
};

}  // namespace qxtest
