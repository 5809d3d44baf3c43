/*
 * Turns an uninstall log into an ordered undo plan without touching the machine. Make first
 * settles the installation folder and the drives whose lines are followed, gathers the file types
 * from every REMKEY line, then walks the lines last to first. Each line is refused, skipped or
 * turned into a step, and steps are kept once per kind and case-folded identity. Registry keys and
 * folders are gathered apart, sorted deepest first and appended after the line steps, followed by
 * the uninstall entry and installer folder steps. The free functions give the protected-folder,
 * service-command and product-code checks used elsewhere.
 */
#include "qxexec/undo_plan.h"

#include <algorithm>
#include <set>

#include "qxexec/log_paths.h"

namespace qx {

namespace {

// Only NotFull and UnexpandedVariable have reasons of their own; every other verdict passed here
// is reported as an unsafe path.
Reason ReasonFor(PathVerdict v) {
    switch (v) {
    case PathVerdict::NotFull: return Reason::NotFullPath;
    case PathVerdict::UnexpandedVariable: return Reason::UnexpandedVariable;
    default: return Reason::UnsafePath;
    }
}

// Make fills plan_ and the seen, type, key and folder lists in place, so it is called once per
// Planner; the log and places are held by reference and must outlive it.
class Planner {
public:
    Planner(const UninstallLog& log, const PlanPlaces& places) : log_(log), places_(places) {}

    UndoPlan Make() {
        // Must come first: Path refuses any line whose drive is not in plan_.drives, which this
        // fills.
        FindInstallFolder();
        // Types are gathered before the reverse walk so every extension step gets all of the log's
        // types, whichever order the lines came in.
        for (const auto& l : log_.lines)
            if (l.key == LogKey::RemKey) NoteType(l.value);
        const auto& lines = log_.lines;
        // The i-- > 0 form visits size-1 down to 0 and does nothing for an empty log; with three
        // lines it visits 2, 1, 0.
        for (std::size_t i = lines.size(); i-- > 0;) Line(lines, i);
        // Keys are appended before folders, and both after every line step.
        AddKeys();
        AddFolders();
        UndoStep entry;
        entry.kind = StepKind::UninstallEntry;
        entry.target = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + places_.productCode;
        plan_.steps.push_back(entry);
        UndoStep installer;
        installer.kind = StepKind::InstallerFolder;
        installer.target = places_.installerFolder;
        plan_.steps.push_back(installer);
        // The reverse walk appended refusals last line first; each line is refused at most once,
        // so sorting by line gives log order.
        std::sort(plan_.refused.begin(), plan_.refused.end(),
                  [](const ItemResult& a, const ItemResult& b) { return a.line < b.line; });
        std::sort(plan_.skipped.begin(), plan_.skipped.end());
        return plan_;
    }

private:
    // The installation folder is the first folder the run logs; a log cut
    // short before it falls back to the one the uninstall entry records.
    void FindInstallFolder() {
        for (const auto& l : log_.lines) {
            // Only the first DIR line counts; the break below ends the search even when that path
            // fails the check, leaving the fallback to decide.
            if (l.key != LogKey::Dir) continue;
            std::string plain;
            if (CheckLogPath(l.value, &plain) == PathVerdict::Ok) plan_.installFolder = plain;
            break;
        }
        if (plan_.installFolder.empty() && !places_.knownInstallFolder.empty()) {
            std::string plain;
            if (CheckLogPath(places_.knownInstallFolder, &plain) == PathVerdict::Ok) plan_.installFolder = plain;
        }
        // The Windows drive holds the log, the shell folders and the
        // registration; the installation's own drive holds the product.
        AddDrive(DriveOf(places_.windowsFolder));
        AddDrive(DriveOf(plan_.installFolder));
        // The installation folder counts as the product's for the later checks, but only a DIR
        // line makes it a folder step.
        if (!plan_.installFolder.empty() && !IsProtectedFolder(plan_.installFolder, places_.protectedFolders))
            plan_.productFolders.push_back(plan_.installFolder);
    }

    void AddDrive(const std::string& d) {
        if (!d.empty() && std::find(plan_.drives.begin(), plan_.drives.end(), d) == plan_.drives.end())
            plan_.drives.push_back(d);
    }

    void NoteType(const std::string& value) {
        RegRoot root;
        std::string key;
        // Any ClassesRoot key without a leading dot counts as a type here, even one that
        // RemKeyLine itself would refuse.
        if (SplitRegistryPath(value, &root, &key) && root == RegRoot::ClassesRoot && key.front() != '.')
            types_.push_back(key);
    }

    void Refuse(const LogLine& l, Reason reason) {
        ItemResult r;
        // The raw log text is recorded, not the plain form, so the summary shows what the log
        // said.
        r.what = l.value;
        r.outcome = Outcome::Refused;
        r.reason = reason;
        r.line = l.line;
        plan_.refused.push_back(r);
    }

    // A path line checked for form and drive; false when refused.
    bool Path(const LogLine& l, std::string* plain, bool* trailing) {
        const PathVerdict v = CheckLogPath(l.value, plain, trailing);
        if (v != PathVerdict::Ok) {
            Refuse(l, ReasonFor(v));
            return false;
        }
        // A valid path on a drive outside plan_.drives, such as E: when only C: and D: are listed,
        // is refused as OtherDrive.
        if (std::find(plan_.drives.begin(), plan_.drives.end(), DriveOf(*plain)) == plan_.drives.end()) {
            Refuse(l, Reason::OtherDrive);
            return false;
        }
        return true;
    }

    void Folder(const LogLine& l, const std::string& plain) {
        // Protected folders are skipped, not refused, since a run may log a Windows folder it only
        // made sure exists.
        if (IsProtectedFolder(plain, places_.protectedFolders)) {
            plan_.skipped.push_back(l.line);
            return;
        }
        // Duplicates are compared with SamePath rather than Seen; the first kept is the latest log
        // line, as the walk runs backwards.
        for (const auto& f : folders_)
            if (SamePath(f.target, plain)) return;
        UndoStep s;
        s.kind = StepKind::Folder;
        s.line = l.line;
        s.target = plain;
        folders_.push_back(s);
        plan_.productFolders.push_back(plain);
    }

    bool Seen(StepKind kind, const std::string& id) {
        // The identity joins the kind's number with the case-folded id, so one path can be both a
        // File and a Shortcut step; true means it was already present.
        return !seen_.insert(std::to_string(static_cast<int>(kind)) + "|" + FoldCase(id)).second;
    }

    void Add(UndoStep s, const std::string& id) {
        // In the reverse walk the first step kept is the one from the latest log line.
        if (Seen(s.kind, id)) return;
        plan_.steps.push_back(std::move(s));
    }

    void FileLine(const LogLine& l) {
        std::string plain;
        bool trailing = false;
        if (!Path(l, &plain, &trailing)) return;
        // The companion tools' lines name their folder with a trailing backslash.
        if (trailing || PathDepth(plain) == 0) {
            Folder(l, plain);
            return;
        }
        if (SamePath(plain, places_.maintenanceProgram)) return Refuse(l, Reason::MaintenanceProgram);
        if (ExtensionOf(plain) == ".ini")
            for (const auto& f : places_.settingsFolders)
                if (SamePath(ParentOf(plain), f)) return Refuse(l, Reason::SettingsFile);
        UndoStep s;
        s.kind = StepKind::File;
        s.line = l.line;
        s.target = plain;
        // The path joins productFiles even when Add drops the step as a duplicate.
        plan_.productFiles.push_back(plain);
        Add(s, plain);
    }

    void ShortcutLine(const LogLine& l) {
        std::string plain;
        bool trailing = false;
        if (!Path(l, &plain, &trailing)) return;
        const std::string ext = ExtensionOf(plain);
        // A trailing backslash is refused here, unlike FileLine, which treats it as a folder.
        if (trailing || (ext != ".lnk" && ext != ".url")) return Refuse(l, Reason::NotAShortcut);
        UndoStep s;
        s.kind = StepKind::Shortcut;
        s.line = l.line;
        s.target = plain;
        Add(s, plain);
    }

    void RegValLine(const LogLine& l) {
        // The environment step logs an empty value for a scope it does not know.
        if (l.value.empty()) {
            plan_.skipped.push_back(l.line);
            return;
        }
        UndoStep s;
        s.line = l.line;
        s.target = l.value;
        bool trailing = false;
        if (!SplitRegistryPath(l.value, &s.root, &s.key, &trailing)) return Refuse(l, Reason::NotRegistryPath);
        const std::size_t slash = s.key.rfind('\\');
        // When the part before the last backslash is an environment key, the last part is the
        // variable: ROOT\<env key>\MYVAR becomes key <env key> and name MYVAR.
        if (!trailing && slash != std::string::npos && IsEnvironmentKey(s.root, s.key.substr(0, slash))) {
            s.kind = StepKind::EnvironmentValue;
            s.name = s.key.substr(slash + 1);
            s.key = s.key.substr(0, slash);
            // The identity is rebuilt from the root's name, key and name rather than taken from
            // the raw line.
            return Add(s, std::string(RegRootName(s.root)) + "\\" + s.key + "\\" + s.name);
        }
        s.kind = StepKind::RegistryValue;
        s.readings = RegValReadings(s.key, trailing);
        for (const auto& r : s.readings)
            if (IsProtectedValueKey(s.root, r.key)) return Refuse(l, Reason::ProtectedKey);
        Add(s, l.value);
    }

    void RegKeyLine(const LogLine& l) {
        UndoStep s;
        if (!SplitRegistryPath(l.value, &s.root, &s.key)) return Refuse(l, Reason::NotRegistryPath);
        // A key of Windows the run only made sure of.
        if (IsProtectedKey(s.root, s.key)) {
            plan_.skipped.push_back(l.line);
            return;
        }
        s.kind = StepKind::RegistryKey;
        s.line = l.line;
        s.target = std::string(RegRootName(s.root)) + "\\" + s.key;
        // Keys go to keys_ for the deepest-first pass; Seen alone keeps them unique.
        if (!Seen(s.kind, s.target)) keys_.push_back(s);
    }

    void RemKeyLine(const LogLine& l) {
        UndoStep s;
        // Only a single-level ClassesRoot key is accepted: an extension such as .abc or a file
        // type name.
        if (!SplitRegistryPath(l.value, &s.root, &s.key) || s.root != RegRoot::ClassesRoot ||
            s.key.find('\\') != std::string::npos)
            return Refuse(l, Reason::NotRegistryPath);
        s.line = l.line;
        s.target = l.value;
        if (s.key.front() == '.') {
            // Extensions that start programs are never touched; other
            // well-known ones lose only the product's type, never the key.
            if (IsProtectedValueKey(RegRoot::ClassesRoot, s.key)) return Refuse(l, Reason::ProtectedKey);
            s.kind = StepKind::ExtensionKey;
            // Each extension step carries every type the log names, so it can tell the product's
            // type from another's.
            s.types = types_;
        } else {
            if (IsProtectedKey(RegRoot::ClassesRoot, s.key)) return Refuse(l, Reason::ProtectedKey);
            s.kind = StepKind::TypeKey;
        }
        // The id needs no root, as every accepted line is under ClassesRoot.
        Add(s, s.key);
    }

    void ServiceLine(const LogLine& l) {
        // A slash in the name would make it a path rather than a service name.
        if (l.value.empty() || l.value.find_first_of("\\/") != std::string::npos) return Refuse(l, Reason::BadName);
        UndoStep s;
        s.kind = StepKind::Service;
        s.line = l.line;
        s.target = l.value;
        s.name = l.value;
        Add(s, l.value);
    }

    void Run3rdLine(const std::vector<LogLine>& lines, std::size_t i) {
        const LogLine& l = lines[i];
        // Checked before the name test so a web address gets its own reason.
        if (l.value.find("://") != std::string::npos) return Refuse(l, Reason::UninstallerIsWebAddress);
        std::string name = l.value;
        if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos || name == "." || name == "..")
            return Refuse(l, Reason::BadName);
        UndoStep s;
        s.kind = StepKind::ProductUninstaller;
        s.line = l.line;
        s.name = name;
        // The program is run from the installer folder, whatever folder the log line might
        // suggest.
        s.target = places_.installerFolder + "\\" + name;
        // The arguments are the next line in log order, even though the walk runs backwards;
        // RUN3RDCMD lines themselves make no step.
        if (i + 1 < lines.size() && lines[i + 1].key == LogKey::Run3rdCmd) s.arguments = lines[i + 1].value;
        Add(s, name);
        // The registration also put a copy into the installation folder
        // (recorded in the uninstall entry, not in the log); it goes once
        // the program has run, when it is the same program's copy.
        std::string copy;
        if (!places_.productUninstallerCopy.empty() &&
            CheckLogPath(places_.productUninstallerCopy, &copy) == PathVerdict::Ok &&
            SameText(FileNameOf(copy), name) && !plan_.installFolder.empty() &&
            SamePath(ParentOf(copy), plan_.installFolder)) {
            UndoStep f;
            f.kind = StepKind::File;
            f.target = copy;
            plan_.productFiles.push_back(copy);
            Add(f, copy);
        }
    }

    void Line(const std::vector<LogLine>& lines, std::size_t i) {
        const LogLine& l = lines[i];
        switch (l.key) {
        // These lines make no step and are not listed as skipped either.
        case LogKey::TotalFile:
        case LogKey::RemoveAll:
        case LogKey::Run3rdCmd:
            return;
        case LogKey::Dir: {
            std::string plain;
            bool trailing = false;
            if (Path(l, &plain, &trailing)) Folder(l, plain);
            return;
        }
        case LogKey::File: return FileLine(l);
        // Named for the record only: the file was there before, or was
        // never copied, so it is somebody else's and nothing undoes it.
        case LogKey::FileKept:
            plan_.skipped.push_back(l.line);
            return;
        case LogKey::Shortcut: return ShortcutLine(l);
        case LogKey::RegVal: return RegValLine(l);
        case LogKey::RegKey: return RegKeyLine(l);
        case LogKey::RemKey: return RemKeyLine(l);
        case LogKey::NtService: return ServiceLine(l);
        case LogKey::Run3rd: return Run3rdLine(lines, i);
        }
    }

    // Deepest first, and among equals the later line first, so a folder or
    // key is looked at only after everything the log put below it.
    static void DeepestFirst(std::vector<UndoStep>* steps, bool registry) {
        std::stable_sort(steps->begin(), steps->end(), [registry](const UndoStep& a, const UndoStep& b) {
            const int da = registry ? KeyDepth(a.key) : PathDepth(a.target);
            const int db = registry ? KeyDepth(b.key) : PathDepth(b.target);
            return da > db;
        });
    }

    void AddKeys() {
        DeepestFirst(&keys_, true);
        for (auto& k : keys_) plan_.steps.push_back(k);
    }

    void AddFolders() {
        DeepestFirst(&folders_, false);
        for (auto& f : folders_) plan_.steps.push_back(f);
    }

    const UninstallLog& log_;
    const PlanPlaces& places_;
    UndoPlan plan_;
    std::vector<std::string> types_;
    std::vector<UndoStep> keys_, folders_;
    std::set<std::string> seen_;
};

}  // namespace

bool IsProtectedFolder(const std::string& path, const std::vector<std::string>& protectedFolders) {
    // A depth-zero path is protected outright; empty entries in the list are ignored.
    if (PathDepth(path) == 0) return true;
    for (const auto& p : protectedFolders)
        if (!p.empty() && IsSameOrInside(p, path)) return true;
    return false;
}

bool CommandLineIsProducts(const std::string& commandLine, const std::vector<std::string>& folders,
                           const std::vector<std::string>& files) {
    std::string program = commandLine;
    while (!program.empty() && program.front() == ' ') program.erase(0, 1);
    if (!program.empty() && program.front() == '"') {
        const std::size_t close = program.find('"', 1);
        // An unclosed quote takes the rest of the line as the program.
        program = program.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    // Without quotes the program may itself hold spaces: compare the
    // beginning of the line with each of the product's files and folders.
    for (const auto& f : files)
        if (program.size() >= f.size() && SameText(program.substr(0, f.size()), f) &&
            (program.size() == f.size() || program[f.size()] == ' '))
            return true;
    for (const auto& f : folders)
        if (program.size() > f.size() && SameText(program.substr(0, f.size()), f) && program[f.size()] == '\\')
            return true;
    return false;
}

bool IsValidProductCode(const std::string& code) {
    if (code.empty() || code.size() > 200 || code == "." || code == "..") return false;
    if (code.front() == ' ' || code.back() == ' ' || code.back() == '.') return false;
    for (char c : code) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Control characters and DEL are refused, as are the path and wildcard characters below.
        if (u < 0x20 || u == 0x7F) return false;
        if (std::string("\\/:*?\"<>|").find(c) != std::string::npos) return false;
    }
    return true;
}

UndoPlan PlanUndo(const UninstallLog& log, const PlanPlaces& places) {
    // A damaged log gives an empty plan: no steps at all, not even the uninstall entry or
    // installer folder.
    if (log.Damaged()) return UndoPlan();
    return Planner(log, places).Make();
}

}  // namespace qx
