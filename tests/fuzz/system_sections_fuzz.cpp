// The system-changes sections of a setup script on arbitrary text: the
// lists' counts, whole values, registry paths and data, INI entries,
// shortcut folders, environment values, services and associations. Nothing
// may crash, and the limits the engine relies on must hold.
#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"
#include "setup/engine/association_rules.h"
#include "setup/engine/environment_rules.h"
#include "setup/engine/ini_rules.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/registry_rules.h"
#include "setup/engine/section_list.h"
#include "setup/engine/service_rules.h"
#include "setup/engine/shortcut_folder_rules.h"
#include "setup/engine/shortcut_rules.h"
#include "setup/engine/uninstall_rules.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// When the condition fails the process stops on a trap, so the fuzzer reports the failed check as
// a crash and keeps the input that caused it.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const IniText script(std::string(reinterpret_cast<const char*>(data), size));
    // Few entries per section keep each input quick; the clamp itself is
    // checked against the real limit.
    auto entries = [&script](const char* section, int limit) {
        // SectionTotal must clamp whatever count the text claims into 0..limit. The loop then runs
        // at most 20 times: a claimed 5000 against a limit of 100 must come back as at most 100,
        // and only 20 entries are read.
        const int total = SectionTotal(script, section, limit);
        Check(total >= 0 && total <= limit);
        return total < 20 ? total : 20;
    };

    for (int i = 0, n = entries("REGISTRY", kMaxRegistryValues); i < n; ++i) {
        SectionEntry e(script, "REGISTRY", i);
        const RegistryPath path = SplitRegistryPath(e.Get("A"));
        const std::string name = e.Get("B"), value = e.Get("C"), type = e.Get("D");
        // Once split, a key path never ends in a backslash. A path the engine calls usable always
        // has a root hive.
        Check(path.keyPath.empty() || path.keyPath.back() != '\\');
        Check(!IsUsableRegistryPath(path) || path.root != RegistryHive::kNone);
        DwordFromText(value);
        // The binary form is always one longer than the text it came from: a 4-character value
        // gives 5 bytes, whatever the characters are.
        Check(BinaryFromText(value).size() == value.size() + 1);
        RegistryValueKindFromType(type);
        const std::string line = RegValLogText(path.rootName, path.keyPath, name);
        Check(line.size() >= name.size() + 1);
        // An entry flagged as too long must still hand back its A value no longer than
        // kMaxSectionValue.
        Check(!e.TooLong() || e.Get("A").size() <= static_cast<std::size_t>(kMaxSectionValue));
    }

    // INIINFO fills this table before INIDATA looks its entries up in it, so the two loops must
    // keep this order.
    IniTable table;
    for (int i = 0, n = entries("INIINFO", kMaxIniEntries); i < n; ++i) {
        SectionEntry e(script, "INIINFO", i);
        const std::string name = IniFileNameFromInfo(e.Get("A"));
        table.Add(name, IniFilePathText(e.Get("C"), name));
        // However many INIINFO entries name files, the table must never hold more than
        // kMaxIniFiles.
        Check(table.Count() <= kMaxIniFiles);
    }
    for (int i = 0, n = entries("INIDATA", kMaxIniEntries); i < n; ++i) {
        SectionEntry e(script, "INIDATA", i);
        const IniEntryTarget t = LocateIniEntry(e.Get("A"), table);
        // The file index is either negative or below the table's count. A non-negative index must
        // come with both a section and a key.
        Check(t.file < table.Count());
        Check(t.file < 0 || (!t.section.empty() && !t.key.empty()));
    }

    // Keys 1 to 6 of section F give the six shortcut folders, read once and matched against every
    // FOLDERQX entry.
    const ShortcutFolders folders{script.Read("F", "1"), script.Read("F", "2"), script.Read("F", "3"),
                                  script.Read("F", "4"), script.Read("F", "5"), script.Read("F", "6")};
    for (int i = 0, n = entries("FOLDERQX", kMaxShortcuts); i < n; ++i) {
        SectionEntry e(script, "FOLDERQX", i);
        const std::string item = ShortcutItemPath(e.Get("A"));
        const ShortcutFolderMatch match = MatchShortcutFolder(item, folders);
        // The second argument is true only when the item is itself the matched folder's name.
        const std::string folder = LinkFolderOf(MapShortcutFolder(item, folders), match.found && item == match.name);
        Check(folder.empty() || folder.back() == '\\');
        // Every level must be a backslash-ended prefix of the link folder. For example, "C:\A\"
        // passes for the folder "C:\A\B\".
        for (const std::string& level : FoldersBelow(match.folder, folder)) {
            Check(level.size() <= folder.size() && level.back() == '\\');
            Check(SamePathText(level, folder.substr(0, level.size())));
        }
        // These results are dropped; the calls only have to end without fault on any text.
        ShortcutShowCommand(e.Get("E"));
        IsWebShortcutTarget(e.Get("C"));
        IsPlainFileName(e.Get("B"));
        IsAbsolutePath(folder);
    }

    for (int i = 0, n = entries("ENVIRQX", kMaxEnvironmentEntries); i < n; ++i) {
        SectionEntry e(script, "ENVIRQX", i);
        EnvironmentTexts t{e.Get("A"), e.Get("B"), e.Get("C"), e.Get("D"), e.Get("E"), e.Get("F"), e.Get("G")};
        const EnvironmentAction action = DecideEnvironmentAction(t);
        // The current value comes from section ENV under the entry's own name, so the input also
        // chooses what is being appended to.
        const std::string current = script.Read("ENV", t.name);
        const std::string appended = AppendedEnvironmentValue(current, t.value);
        // The appended value is at most the old value, one separator and the new value: "a" with
        // "bc" gives at most 4 characters.
        Check(appended.size() <= current.size() + 1 + t.value.size());
        WriteAsExpandable(false, appended);
        RecordsEnvironmentRemoval(action, t, true, !current.empty());
        EnvironmentLogText(EnvironmentScopeFrom(t.scope), t.name);
    }

    for (int i = 0, n = entries("NTSERVICE", kMaxServices); i < n; ++i) {
        SectionEntry e(script, "NTSERVICE", i);
        ServiceTypeFromName(e.Get("C"));
        ServiceStartFromName(e.Get("D"));
        ServiceErrorControlFromName(e.Get("E"));
        const std::string program = e.Get("F");
        // The predicate answers yes for paths of even length, so inputs reach both of its answers.
        // The line must be the program unchanged or the program in quotes.
        const std::string line = ServiceCommandLine(program, [](const std::string& p) { return p.size() % 2 == 0; });
        Check(line == program || line == "\"" + program + "\"");
    }

    for (int i = 0, n = entries("EXTQX", kMaxAssociations); i < n; ++i) {
        SectionEntry e(script, "EXTQX", i);
        AssociationTexts a{e.Get("B"), e.Get("C"), e.Get("D"), e.Get("E"), e.Get("G"), e.Get("H")};
        // An association judged usable must yield a non-empty key name for its extension.
        if (IsUsableAssociation(a)) Check(!AssociationKeyName(a.extension).empty());
        OpenCommandText(a);
        DefaultIconText(a, AssociationIconName(a));
    }

    // The Add/Remove texts come from APPINFO a1, a3 and a15. The results are dropped and only have
    // to be computed without fault.
    AddRemoveTexts t;
    t.displayName = script.Read("APPINFO", "a1");
    t.productCode = script.Read("APPINFO", "a3");
    t.noModify = script.Read("APPINFO", "a15");
    AddRemoveValues(t);
    IsUsableProductCode(t.productCode);
    return 0;
}
