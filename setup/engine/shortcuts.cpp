// FOLDERQX: the product's shortcuts (.lnk to programs, documents and
// folders; .url to web addresses), each logged as SHORTCUT once saved, and
// the product's Start-menu folder opened when the script asks for it.
#include "setup/base/file_system.h"
#include "setup/base/log_line.h"
#include "setup/base/profile_reader.h"
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/controller/process_launch.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/section_list.h"

#include <shellapi.h>

namespace qx {

void CQXEngine::CreateShortcuts() {
    ProfileReader script(g_ScriptPath);
    const int total = SectionTotal(script, "FOLDERQX", kMaxShortcuts);
    for (int i = 0; i < total; ++i) {
        SectionEntry entry(script, "FOLDERQX", i);
        ShortcutTexts t;
        t.item = entry.Get("A");
        t.name = entry.Get("B");
        t.target = entry.Get("C");
        t.description = entry.Get("D");
        t.windowState = entry.Get("E");
        t.workingFolder = entry.Get("F");
        t.arguments = entry.Get("G");
        t.iconFile = entry.Get("H");
        t.iconIndex = entry.Get("I");
        t.feature = entry.Get("J");
        if (entry.TooLong()) {
            TraceChange("FOLDERQX " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        if (!FeaturePasses(t.feature)) continue;
        CreateOneShortcut(t);
    }
    if (g_UseDefaultFolder != kFlagOn) return;
    const std::string folder = script.Read("FOLDERQX", "DEFAULTFOLDER");
    if (folder.empty()) return;
    const std::string path = ExpandPath(MapShortcutFolder(folder));
    // Only a folder is opened: the shell would show its own error box for
    // a missing one, or start whatever a file name names.
    if (!IsAbsolutePath(path) || !FolderExists(path)) {
        TraceChange("default folder not opened: " + path);
        return;
    }
    // The Windows folder's explorer.exe by its full path: the shell starts it
    // by its bare name for a folder, which finds one beside setup.exe first.
    StartProgram(WindowsProgram("explorer.exe"), "\"" + path + "\"", SW_SHOWNOACTIVATE);
}

void CQXEngine::CreateOneShortcut(const ShortcutTexts& t) {
    const std::string item = ShortcutItemPath(t.item);
    const std::string name = ExpandPath(t.name);
    // A shortcut's target and arguments become a command line, an Internet
    // shortcut's address a line of its file: none may hold a line break or
    // another control character.
    for (const std::string* text : {&t.target, &t.arguments, &t.workingFolder, &t.description, &t.iconFile}) {
        if (HoldsControlCharacter(ExpandPath(*text))) {
            Trace("shortcut left out, a text holds a control character: " + name);
            return;
        }
    }
    if (!IsPlainFileName(name)) {
        TraceChange("shortcut left out, its name is no file name: " + name);
        return;
    }
    const std::string folder = PrepareShortcutFolder(item);
    if (folder.empty()) {
        TraceChange("shortcut left out, " + item + " names no folder");
        return;
    }
    if (IsWebShortcutTarget(t.target)) {
        // A web address gets its Internet shortcut only: the original also
        // made a shell link of the same name to the address, which no
        // system can follow.
        const std::string file = folder + name + ".url";
        if (BackUpBeforeReplace(file) && CreateInternetShortcut(ExpandPath(t.target), file)) WriteLog("SHORTCUT", file);
        else TraceChange("Internet shortcut not saved: " + file);
        return;
    }
    std::string icon;
    const std::string iconName = PathFileName(ExpandPath(t.iconFile));
    if (!iconName.empty()) {
        const std::string destination = EndWithBackslash(Value(kValueInstallDir)) + iconName;
        const std::string source = PayloadFileByName(iconName);
        if (!source.empty() && BackUpBeforeReplace(destination) &&
            CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
            WriteLog("FILE", destination);
            icon = destination;
        } else if (FileExists(destination)) {
            // The file list installed it (the program's own icon, say).
            icon = destination;
        }
    }
    const std::string file = folder + name + ".lnk";
    if (BackUpBeforeReplace(file) &&
        CreateShellLink(ExpandPath(t.target), file, ShortcutShowCommand(t.windowState), ExpandPath(t.workingFolder),
                        icon, ExpandPath(t.arguments), LeadingNumber(t.iconIndex), ExpandPath(t.description)))
        WriteLog("SHORTCUT", file);
    else
        TraceChange("shell link not saved: " + file);
}

}  // namespace qx
