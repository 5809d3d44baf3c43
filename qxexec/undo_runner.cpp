#include "qxexec/undo_runner.h"

#include <algorithm>

#include "qxexec/log_paths.h"
#include "qxexec/undo_run.h"

namespace qx {

namespace {

bool IsPhaseEnd(StepKind k) {
    return k == StepKind::RegistryKey || k == StepKind::Folder || k == StepKind::UninstallEntry ||
           k == StepKind::InstallerFolder;
}

bool SelfRegisteringKind(const std::string& path) {
    const std::string ext = ExtensionOf(path);
    return ext == ".dll" || ext == ".ocx" || ext == ".ax";
}

// What a folder still holds, for the summary: the first few names.
std::string FirstNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i) text += ", ";
        text += names[i];
    }
    if (names.size() > 3) text += ", ... (" + std::to_string(names.size()) + ")";
    return text;
}

}  // namespace

std::vector<std::string> InstallerFolderItems(const UndoPlan& plan) {
    std::vector<std::string> items = {"uninstall.log", "language.lan", "theme"};
    for (const auto& s : plan.steps)
        if (s.kind == StepKind::ProductUninstaller) items.push_back(s.name);
    return items;
}

UndoOutcome RunUndo(const UndoPlan& plan, const PlanPlaces& places, UndoMachine& machine, UndoProgress* progress) {
    return UndoRun(plan, places, machine).Run(progress);
}

UndoOutcome UndoRun::Run(UndoProgress* progress) {
    outcome_.items = plan_.refused;
    const auto& steps = plan_.steps;
    int total = static_cast<int>(steps.size());
    int index = 0;
    std::size_t i = 0;
    auto step = [&](const UndoStep& s) {
        if (progress) progress->Step(index, total, s);
        ++index;
        Do(s);
    };
    // Changes in reverse order.
    for (; i < steps.size() && !IsPhaseEnd(steps[i].kind); ++i) step(steps[i]);
    for (; i < steps.size() && steps[i].kind == StepKind::RegistryKey; ++i) step(steps[i]);
    // Folders, with those that FILE lines turned out to name, deepest first.
    std::vector<UndoStep> folders;
    for (; i < steps.size() && steps[i].kind == StepKind::Folder; ++i) folders.push_back(steps[i]);
    for (const auto& f : foundFolders_) {
        bool known = false;
        for (const auto& g : folders) known = known || SamePath(g.target, f.target);
        if (!known) folders.push_back(f);
    }
    std::stable_sort(folders.begin(), folders.end(), [](const UndoStep& a, const UndoStep& b) {
        return PathDepth(a.target) > PathDepth(b.target);
    });
    total = index + static_cast<int>(folders.size()) + static_cast<int>(steps.size() - i);
    for (const auto& f : folders) step(f);
    for (; i < steps.size(); ++i) step(steps[i]);

    if (fontsChanged_) m_.FontsChanged();
    if (environmentChanged_) m_.EnvironmentChanged();
    if (associationsChanged_) m_.AssociationsChanged();
    return outcome_;
}

void UndoRun::Do(const UndoStep& s) {
    switch (s.kind) {
    case StepKind::Service: return Service(s);
    case StepKind::RegistryValue: return RegistryValue(s);
    case StepKind::EnvironmentValue: return EnvironmentValue(s);
    case StepKind::ExtensionKey: return ExtensionKey(s);
    case StepKind::TypeKey: return TypeKey(s);
    case StepKind::File: return File(s, false);
    case StepKind::Shortcut: return File(s, true);
    case StepKind::ProductUninstaller: return ProductUninstaller(s);
    case StepKind::RegistryKey: return RegistryKey(s);
    case StepKind::Folder: return Folder(s);
    case StepKind::UninstallEntry: return UninstallEntry(s);
    case StepKind::InstallerFolder: return InstallerFolder(s);
    }
}

ItemResult UndoRun::Item(const UndoStep& s) const {
    ItemResult r;
    r.what = s.target;
    r.line = s.line;
    return r;
}

std::string UndoRun::Error() { return std::to_string(m_.LastError()); }

void UndoRun::Settle(ActResult a, ItemResult* r) {
    switch (a) {
    case ActResult::Done: r->outcome = Outcome::Removed; break;
    case ActResult::Missing: r->outcome = Outcome::AlreadyGone; break;
    case ActResult::InUse:
        r->outcome = Outcome::Left;
        r->reason = Reason::InUseNotScheduled;
        break;
    case ActResult::Denied:
        r->outcome = Outcome::Left;
        r->reason = Reason::AccessDenied;
        break;
    case ActResult::Failed:
        r->outcome = Outcome::Left;
        r->reason = Reason::Failed;
        r->detail = Error();
        break;
    case ActResult::Linked:
        r->outcome = Outcome::Left;
        r->reason = Reason::Linked;
        break;
    }
}

bool UndoRun::PendingAtRestart(const std::string& path) const {
    for (const auto& p : restart_)
        if (SamePath(p, path)) return true;
    return false;
}

// A file in use cannot go now; it is handed to the system to delete at the
// next start, and its folder then waits for it too.
void UndoRun::Delete(const std::string& path, ItemResult* r) {
    const ActResult a = m_.RemoveFile(path);
    if (a == ActResult::InUse) {
        if (m_.DeleteAtRestart(path)) {
            r->outcome = Outcome::AtRestart;
            r->reason = Reason::InUseAtRestart;
            restart_.push_back(path);
        } else {
            r->outcome = Outcome::Left;
            r->reason = Reason::InUseNotScheduled;
        }
        return;
    }
    Settle(a, r);
}

void UndoRun::File(const UndoStep& s, bool shortcut) {
    ItemResult r = Item(s);
    const PathKind kind = m_.Kind(s.target);
    if (kind == PathKind::Missing) {
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    }
    if (kind == PathKind::Link) {
        Settle(ActResult::Linked, &r);
        return Record(r);
    }
    if (kind == PathKind::Folder) {
        if (shortcut) {
            r.outcome = Outcome::Left;
            r.reason = Reason::NotAShortcut;
            return Record(r);
        }
        UndoStep f = s;
        f.kind = StepKind::Folder;
        foundFolders_.push_back(f);
        return;  // recorded when the folders are looked at
    }
    if (!shortcut) {
        r.outcome = Outcome::Left;
        // Others count on a shared file; a file of Windows is never the
        // product's, whatever the log says (an installation that kept an
        // existing file still logs it).
        if (m_.SharedCount(s.target) > 0) {
            r.reason = Reason::SharedFile;
            return Record(r);
        }
        if (IsInside(s.target, places_.windowsFolder) && !IsInside(s.target, places_.installerFolder) &&
            m_.BelongsToWindows(s.target)) {
            r.reason = Reason::WindowsFile;
            return Record(r);
        }
        if (!FontMayGo(s.target, &r)) return Record(r);
        // Unregistering runs the library's own code with the administrator's
        // rights: only a library of the installation's own folders is asked,
        // never one a line names elsewhere (a system library the product
        // kept, or one put where a forged line points).
        if (SelfRegisteringKind(s.target) && InsideProductFolders(s.target) && m_.ExportsUnregister(s.target))
            UnregisterLibrary(s.target);
    }
    Delete(s.target, &r);
    Record(r);
}

// The installation registers a font under its file name (name and data
// both the file name) when the path holds "Fonts". An entry of another name
// that names the same file is Windows' or another program's, and the file
// stays for it.
bool UndoRun::FontMayGo(const std::string& path, ItemResult* r) {
    const bool inFontsFolder = !places_.fontsFolder.empty() && SamePath(ParentOf(path), places_.fontsFolder);
    if (!inFontsFolder && path.find("Fonts") == std::string::npos) return true;
    const std::string file = FileNameOf(path);
    std::vector<FontEntry> ours;
    for (const auto& e : m_.FontEntriesFor(file)) {
        if (SameText(e.name, file))
            ours.push_back(e);
        else if (inFontsFolder) {
            r->reason = Reason::FontOfOthers;
            r->detail = e.name;
            return false;
        }
    }
    m_.UnloadFont(path);
    for (const auto& e : ours) m_.DeleteFontEntry(e.name);
    fontsChanged_ = true;
    return true;
}

bool UndoRun::InsideProductFolders(const std::string& path) const {
    for (const std::string& folder : plan_.productFolders)
        if (IsInside(path, folder)) return true;
    return false;
}

// The library unregisters itself in a process of its own, as it registered;
// a failure leaves its registration, which the summary lists, but not the file.
void UndoRun::UnregisterLibrary(const std::string& path) {
    const ProgramRun run = m_.Unregister(path);
    if (run.started && run.finished && run.exitCode == 0) return;
    ItemResult r;
    r.what = path;
    r.outcome = Outcome::Left;
    r.reason = Reason::UnregisterFailed;
    if (run.started && run.finished) r.detail = std::to_string(run.exitCode);
    Record(r);
}

void UndoRun::Folder(const UndoStep& s) {
    ItemResult r = Item(s);
    if (IsProtectedFolder(s.target, places_.protectedFolders)) {
        r.outcome = Outcome::Skipped;
        return Record(r);
    }
    const PathKind kind = m_.Kind(s.target);
    if (kind == PathKind::Missing) {
        r.outcome = Outcome::AlreadyGone;
        return Record(r);
    }
    // A folder reached through a link is never looked into nor removed.
    if (kind == PathKind::Link) {
        Settle(ActResult::Linked, &r);
        return Record(r);
    }
    if (kind == PathKind::File) {
        r.outcome = Outcome::Left;
        r.reason = Reason::Failed;
        r.detail = "267";  // the system's "the directory name is invalid"
        return Record(r);
    }
    std::vector<std::string> others;
    bool waiting = false;
    for (const auto& name : m_.FolderEntries(s.target)) {
        if (PendingAtRestart(s.target + "\\" + name))
            waiting = true;
        else
            others.push_back(name);
    }
    if (!others.empty()) {
        // Never a folder that holds anything the product did not install.
        r.outcome = Outcome::Left;
        r.reason = Reason::FolderNotEmpty;
        r.detail = FirstNames(others);
        return Record(r);
    }
    if (waiting) {
        if (m_.DeleteAtRestart(s.target)) {
            r.outcome = Outcome::AtRestart;
            r.reason = Reason::FolderAtRestart;
            restart_.push_back(s.target);
        } else {
            r.outcome = Outcome::Left;
            r.reason = Reason::InUseNotScheduled;
        }
        return Record(r);
    }
    const ActResult a = m_.RemoveFolder(s.target);
    if (a == ActResult::InUse && m_.DeleteAtRestart(s.target)) {
        r.outcome = Outcome::AtRestart;
        r.reason = Reason::InUseAtRestart;
        restart_.push_back(s.target);
        return Record(r);
    }
    Settle(a, &r);
    Record(r);
}

void UndoRun::ProductUninstaller(const UndoStep& s) {
    ItemResult r = Item(s);
    r.outcome = Outcome::Left;
    if (m_.Kind(s.target) != PathKind::File) {
        r.reason = Reason::UninstallerMissing;
        return Record(r);
    }
    const ProgramRun run = m_.RunProgram(s.target, s.arguments, places_.installerFolder);
    if (!run.started) {
        r.reason = Reason::UninstallerNotStarted;
        r.detail = Error();
    } else if (!run.finished) {
        r.reason = Reason::UninstallerTimedOut;
    } else if (run.exitCode != 0) {
        r.reason = Reason::UninstallerFailed;
        r.detail = std::to_string(run.exitCode);
    } else {
        r.outcome = Outcome::Removed;
    }
    Record(r);
}

// The installer folder is the product's by its name; only what the
// installation put there goes, and the folder itself when that empties it.
void UndoRun::InstallerFolder(const UndoStep& s) {
    ItemResult r = Item(s);
    if (s.target.empty() || m_.Kind(s.target) != PathKind::Folder) {
        r.outcome = Outcome::Skipped;
        return Record(r);
    }
    for (const auto& name : InstallerFolderItems(plan_)) {
        const std::string path = s.target + "\\" + name;
        const PathKind kind = m_.Kind(path);
        if (kind == PathKind::Missing) continue;
        ItemResult item;
        item.what = path;
        if (kind == PathKind::Link) {
            Settle(ActResult::Linked, &item);
        } else if (kind == PathKind::Folder) {
            Settle(m_.RemoveTree(path), &item);
        } else {
            Delete(path, &item);
        }
        if (item.outcome != Outcome::Removed) Record(item);
    }
    Folder(s);
    outcome_.items.back().line = 0;
}

}  // namespace qx
