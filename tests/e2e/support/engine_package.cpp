/*
 * Builds installing test packages and gives the tests the helpers they use to read back and undo a
 * run. BuildEnginePackage derives a product code and install folder, writes the setup script with
 * its page list, adds a language file, the payload and a generated layout for each page, and hands
 * all of it to BuildTestPackage. The returned BuiltPackage carries the install folder and log path
 * that CleanUp later removes through RemoveFolderTree, which refuses paths that are too shallow.
 * The remaining functions read the registry and the Windows folder, split CRLF text, match texts
 * in order, and wait for or drive setup's dialogs and pages through the ui helpers.
 */
#include "engine_package.h"

#include "support/layout_text.h"
#include "tools/qxpack/package_builder.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace qx::e2e {

namespace {

// Reads a string value under HKEY_LOCAL_MACHINE into a MAX_PATH buffer. When the key cannot be
// opened the result is empty, and when the query fails the buffer keeps its empty initial text, so
// callers get an empty string in both cases.
std::string MachineValue(const char* key, const char* name) {
    char value[MAX_PATH] = "";
    DWORD size = sizeof value;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
    RegQueryValueExA(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return value;
}

// The stem drops the four-character extension ("progress.lcd" gives "progress"), and LayoutText
// turns it into the page's name label. Every page starts from the wizard buttons; the set-up type,
// custom and progress pages add the controls the tests look up by id.
std::string Layout(const std::string& page) {
    const std::string stem = page.substr(0, page.size() - 4);
    std::vector<ControlLine> controls = WizardButtons();
    if (page == "setuptype.lcd") {
        controls.push_back({"IDC_TYPICAL", "RADIO", 20, 40, 120, 18, "Typical"});
        controls.push_back({"IDC_MINIMAL", "RADIO", 20, 60, 120, 18, "Minimal"});
        controls.push_back({"IDC_CUSTOM", "RADIO", 20, 80, 120, 18, "Custom"});
    } else if (page == "customsetup.lcd") {
        controls.push_back({"IDC_TREE", "TREEVIEW", 20, 40, 200, 100, ""});
    } else if (page == "progress.lcd") {
        controls.push_back({"IDC_INFO", "TEXT", 20, 40, 360, 18, ""});
        controls.push_back({"IDC_INSTALLINFO", "TEXT", 20, 60, 360, 18, ""});
        controls.push_back({"IDC_PROGRESS1", "PROGRESS", 20, 90, 360, 16, ""});
        controls.push_back({"IDC_DOWNLOADPROGRESS", "PROGRESS", 20, 120, 360, 12, ""});
    } else if (page == "complete.lcd") {
        // Assigned rather than appended: the Complete page's controls replace the wizard buttons
        // entirely, so it has Back, Finish and Cancel but no Next.
        controls = {{"IDC_INSTALLSTATUS", "TEXT", 20, 40, 360, 18, "Setup completed"},
                    {"IDC_LAUNCHFILE", "CHECKBOX", 20, 70, 250, 18, "Launch"},
                    {"IDC_BACK", "BUTTON", 50, 170, 75, 23, "< Back"},
                    {"IDC_FINISH", "BUTTON", 210, 170, 75, 23, "Finish"},
                    {"IDCANCEL", "BUTTON", 300, 170, 75, 23, "Cancel"}};
    }
    return LayoutText(stem, controls);
}

}  // namespace

// When the key cannot be read this is empty; installDir then starts with a backslash, and
// RemoveFolderTree refuses it because it lacks a drive letter.
std::string ProgramFilesFolder() {
    return MachineValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
}

std::string WindowsFolder() {
    char windows[MAX_PATH] = "";
    // The returned length is not checked; on failure the zeroed buffer gives an empty string.
    GetWindowsDirectoryA(windows, MAX_PATH);
    return windows;
}

std::string ReadFileOrEmpty(const std::string& path) { return ReadFileBytes(path); }

// Splits at each CRLF and drops the terminators, keeping empty lines. Trailing text without a
// final CRLF is kept but prefixed "<unterminated>" so a comparison shows it: "a\r\nb" gives {"a",
// "<unterminated>b"}, while "a\r\n" gives just {"a"}. A lone LF stays inside its line.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    if (start < text.size()) lines.push_back("<unterminated>" + text.substr(start));
    return lines;
}

namespace {

// A full path two or more folders below a drive's root ("C:\\a\\b\\"), or a
// folder of the tests' own at the root ("C:\\Qx ..."): an empty or relative
// text would name the current folder, a short one a folder of the system's.
bool DeepEnoughToRemove(const std::string& folder) {
    // Needs the form "X:\" plus at least one more character. Relative, UNC and empty paths stop
    // here, and the size test comes first so the index checks never read past a short string.
    if (folder.size() < 4 || folder[1] != ':' || folder[2] != '\\') return false;
    int parts = 0;
    // Counts the folder names after the root. A backslash counts unless it follows another
    // backslash, and a final name without a trailing backslash counts once more: "C:\a\b\" gives
    // 2, "C:\a" gives 1, "C:\a\\" still 1.
    for (std::size_t i = 3; i < folder.size(); ++i)
        if (folder[i] == '\\' && folder[i - 1] != '\\') ++parts;
    if (folder.back() != '\\') ++parts;
    // One level is enough only when the name right after the root starts with "Qx", as in
    // "C:\QxTests\".
    return parts >= 2 || (parts == 1 && folder.compare(3, 2, "Qx") == 0);
}

}  // namespace

// Deletes depth first. Files are made writable, since a read-only file makes DeleteFileA fail, and
// then deleted; sub-folders recurse with a trailing backslash; the folder itself goes last, once
// it is empty. The argument must end in a backslash because names are appended directly and the
// search pattern is folder + "*". Failed deletes are not reported, so a locked file leaves its
// folders in place.
void RemoveFolderTree(const std::string& folder) {
    if (!DeepEnoughToRemove(folder)) return;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            // Without this skip the recursion would enter the folder itself and its parent.
            if (name == "." || name == "..") continue;
            const std::string path = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolderTree(path + "\\");
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// Creates each ancestor and then the path. The search starts at index 3 to skip the root's
// backslash in "C:\". For "C:\a\b\c" it creates C:\a, C:\a\b and then C:\a\b\c; folders that
// already exist make CreateDirectoryA fail, and no error is reported.
void MakeFolders(const std::string& path) {
    for (std::size_t pos = path.find('\\', 3); pos != std::string::npos; pos = path.find('\\', pos + 1))
        CreateDirectoryA(path.substr(0, pos).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

// One file-list pair: the source line under the fixed build folder, then the destination line that
// joins folder, flags, OS bits, a fixed 0 and the feature. Entry("a.txt", "docs", 2, 0, "Help")
// gives "C:\Build\Payload\a.txt\r\nDestination Computer\docs*2*0*0|Help\r\n".
std::string Entry(const std::string& name, const std::string& folder, int flags, int osBits,
                  const std::string& feature) {
    return "C:\\Build\\Payload\\" + name + "\r\nDestination Computer\\" + folder + "*" + std::to_string(flags) + "*" +
           std::to_string(osBits) + "*0|" + feature + "\r\n";
}

BuiltPackage BuildEnginePackage(const EnginePackage& pkg) {
    BuiltPackage built;
    // Without a given code, one is made from the package name, the process id and the tick count.
    // The same code names the log folder and the uninstall key, so runs from different test
    // processes do not share them.
    built.productCode = pkg.productCode.empty()
                            ? "{QX-ENGINE-" + pkg.name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(GetTickCount()) + "}"
                            : pkg.productCode;
    // The same relative folder goes into the script after <ProgramFilesFolder> and into
    // installDir, so what setup expands and what CleanUp removes agree.
    const std::string sub = pkg.installFolder.empty()
                                ? "QxE2E\\" + pkg.name + "_" + std::to_string(GetCurrentProcessId())
                                : pkg.installFolder;
    // The shared parent exists before any run, so no run logs it as a folder
    // it made and the logs the tests compare do not depend on their order.
    if (pkg.installFolder.empty()) CreateDirectoryA((ProgramFilesFolder() + "\\QxE2E").c_str(), nullptr);
    built.installDir = ProgramFilesFolder() + "\\" + sub + "\\";
    // The log's folder is named after the product code, which is why CleanUp removes that whole
    // folder.
    built.logPath = WindowsFolder() + "\\Installer\\" + built.productCode + "\\uninstall.log";
    // Three pages give "TOTAL1=3" followed by W0, W1 and W2, in the order of pkg.pages.
    std::string list = "TOTAL1=" + std::to_string(pkg.pages.size());
    for (std::size_t i = 0; i < pkg.pages.size(); ++i)
        list += "\r\nW" + std::to_string(i) + "=" + pkg.pages[i];
    // Each caller extra is spliced at the end of its section, right before the next header, so it
    // needs its own trailing CRLF to keep that header on a line of its own. SYSTEM, SETUPTYPE,
    // SETUPTYPEKEYS and SETUPFEATURES are fixed: two features and one minimal set-up type key.
    const std::string inf =
        "[APPINFO]\r\na1=" + pkg.productName + "\r\na2=" + pkg.version + "\r\na3=" + built.productCode + "\r\na4=<ProgramFilesFolder>\\" + sub +
        "\r\na19=Morvaine Software\r\nLanguage=English\r\n" + pkg.appinfoExtra +
        "[DIALOGLIST]\r\n" + list + "\r\n" + pkg.dialogListExtra +
        "[BUILDING]\r\nCURRENTBUILD=" + pkg.currentBuild + "\r\n" + pkg.buildingExtra +
        "[SYSTEM]\r\nos0=Yes\r\nos1=Yes\r\nos2=Yes\r\nos3=Yes\r\nos4=Yes\r\nos5=Yes\r\nos6=Yes\r\nos7=Yes\r\n"
        "1=All Processors\r\n2=" + pkg.memory + "\r\n3=checkSCREEN\r\n4=Any colors\r\n"
        "[SETUPTYPE]\r\nTOTAL=2\r\nFeatureName0=Program Files\r\nFeatureName1=Help\r\n"
        "[SETUPTYPEKEYS]\r\nTOTAL=1\r\n0=Setup Types\\Minimal\\Program Files\r\n"
        "[SETUPFEATURES]\r\nTOTAL=2\r\n0=Program Files\r\n1=Help\r\n" + pkg.extraSections;
    PlainPackage plain{inf, pkg.dataInf, pkg.files};
    if (pkg.shipMaintenanceProgram) plain.maintenanceProgram = BuiltMaintenanceProgram();
    plain.diskSize = pkg.diskSize;
    // The texts setup takes from the file in use whatever the pages are:
    // the cancel question and the button of an error report.
    plain.files["language.lan"] =
        "[CancelSetup]\r\n0=Are you sure you want to cancel the [ProductName] installation?\r\n1=No\r\n2=Yes\r\n"
        "[SetupError]\r\n3=OK\r\n"
        "[SetupCompleteError]\r\n3=[ProductName] was not installed.\r\n"
        "[SetupCompleteSuccess]\r\n6=Show the read-me\r\n7=Launch the program\r\n";
    // The builder puts the payload on the first disk (DiskImage1), as the
    // script's CURRENTBUILD asks.
    for (const auto& f : pkg.payload) plain.files["payload\\" + f.first] = f.second;
    // A separate list, because complete and progress are appended only to get layouts; the
    // script's page list was already written from pkg.pages.
    std::vector<std::string> pages = pkg.pages;
    // The Complete page and, for silent runs, the hidden progress page are
    // shown outside the list too.
    pages.push_back("complete.lcd");
    pages.push_back("progress.lcd");
    // A page listed twice, such as complete.lcd named in pkg.pages too, gets the same layout
    // written again.
    for (const auto& page : pages) plain.files["theme\\" + page] = Layout(page);
    built.folder = BuildTestPackage(pkg.name, plain);
    // This needs built.folder, so it runs after the build. The plain list is written beside the
    // package, encrypted over data.nsx and deleted, so the package keeps only the encrypted form.
    if (!pkg.shippedDataInf.empty()) {
        // A list the builder refuses, put in place of the one it encrypted.
        const std::string plainList = built.folder + "shipped_data.inf";
        WriteFileBytes(plainList, pkg.shippedDataInf);
        EncryptScript(plainList, built.folder + "data.nsx");
        DeleteFileA(plainList.c_str());
    }
    return built;
}

// An empty product code marks a BuiltPackage that was never filled in, since BuildEnginePackage
// always sets one. The log's folder is cut just after the last backslash, the form
// RemoveFolderTree needs; with no backslash, rfind gives npos, npos + 1 wraps to 0, the text is
// empty and the depth check refuses it. Failure to delete the registry key is ignored.
void CleanUp(const BuiltPackage& built) {
    if (built.productCode.empty()) return;  // nothing was built
    RemoveFolderTree(built.installDir);
    RemoveFolderTree(built.logPath.substr(0, built.logPath.rfind('\\') + 1));
    RegDeleteKeyA(HKEY_LOCAL_MACHINE,
                  ("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + built.productCode).c_str());
}

// Each expected text is searched for after the previous match, so other texts may sit between
// them, and an expected text given twice needs two occurrences. {"a","x","b"} with {"a","b"} is
// true; with {"b","a"} it is false. An empty expected list is always true.
bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& expected) {
    auto at = texts.begin();
    for (const auto& e : expected) {
        at = std::find(at, texts.end(), e);
        if (at == texts.end()) return false;
        ++at;
    }
    return true;
}

int CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// Built on the first call and returned by reference, so every caller shares one vector.
const std::vector<std::string>& PhaseTexts() {
    static const std::vector<std::string> texts = {
        "ATL BACK 1", "StartCopyNowTH 1", "Loading data information...", "Creating directories...",
        "Please Wait, Copying Files...", "Please Wait, Creating Shortcuts...", "Please Wait, Setting system...",
        "Finishing settings...", "StartCopyNowTH 2", "ATL BACK 3", "m1", "Removing temporary files...",
        "DEL TREE OK!", "m2", "f1"};
    return texts;
}

// The copy box and the question share class and caption; only the child with id 1001 tells them
// apart, and WaitForQuestion asks for it to be absent.
std::optional<ui::WindowInfo> WaitForCopyBox(DWORD processId, ui::milliseconds timeout) {
    return ui::WaitForWindow(
        processId,
        [](const ui::WindowInfo& w) {
            return w.className == "#32770" && w.text == "Morvaine Quendrix" && ui::FindChildById(w.hwnd, 1001);
        },
        timeout);
}

std::optional<ui::WindowInfo> WaitForQuestion(DWORD processId, ui::milliseconds timeout) {
    return ui::WaitForWindow(
        processId,
        [](const ui::WindowInfo& w) {
            return w.className == "#32770" && w.text == "Morvaine Quendrix" && !ui::FindChildById(w.hwnd, 1001);
        },
        timeout);
}

// Children are walked in window order and the first matching child wins, so when two candidates
// show, their order on the page decides, not their order in candidates.
std::string PageTextAmong(HWND page, const std::vector<std::string>& candidates) {
    for (const auto& c : ui::Children(page))
        for (const auto& text : candidates)
            if (c.text == text) return text;
    return {};
}

namespace {

// The custom page's tree: "Help" is skipped through its menu, reached with
// the keyboard. A menu that shows already is dismissed first.
bool SkipHelpFeature(DWORD processId, HWND page) {
    auto tree = ui::FindChild(page, [](const ui::WindowInfo& w) { return w.className == "SysTreeView32"; });
    if (!tree) return false;
    // Each call waits up to 1.5 s for a popup menu of this process, so !menu() inside WaitUntil
    // turns true only after a full wait in which no menu showed.
    auto menu = [&] {
        return ui::WaitForWindow(processId, [](const ui::WindowInfo& w) { return w.className == "#32768"; },
                                 ui::milliseconds(1500));
    };
    if (menu()) {
        ui::PressKey(tree->hwnd, VK_ESCAPE);
        ui::WaitUntil([&] { return !menu(); }, ui::milliseconds(5000));
    }
    // Root is the first top-level item and help its next sibling; a tree without a second item has
    // nothing to skip.
    LRESULT root = SendMessageA(tree->hwnd, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    LRESULT help = SendMessageA(tree->hwnd, TVM_GETNEXTITEM, TVGN_NEXT, root);
    if (!help) return false;
    // The first item quietly (a selection the user did not make asks
    // nothing), then the arrow key onto "Help", which asks. Posted: the menu's
    // loop would hold a sent message.
    PostMessageA(tree->hwnd, TVM_SELECTITEM, TVGN_CARET, root);
    ui::PressKey(tree->hwnd, VK_DOWN);
    // Only the arrow onto Help should open the menu; no menu within the wait fails the step.
    if (!menu()) return false;
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) ui::PressKey(tree->hwnd, key);
    // Success means the menu closed within 5 s after the keys.
    return ui::WaitUntil([&] { return !menu(); }, ui::milliseconds(5000));
}

}  // namespace

// A missing page or a failed press ends the walk with nullopt. The Complete page gets the longest
// wait, 60 s, to cover whatever runs between the last page pressed and Complete.
std::optional<PageView> WalkToComplete(SetupRun& run, const std::string& setupType) {
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "welcome");
    if (!page || !Press(*page, "Next >")) return std::nullopt;
    if (!setupType.empty()) {
        auto type = WaitForPage(pid, "setuptype", page->hwnd);
        if (!type || !Press(*type, setupType) || !Press(*type, "Next >")) return std::nullopt;
        page = type;
        // Exact text match: only "Custom" leads to the custom page.
        if (setupType == "Custom") {
            auto custom = WaitForPage(pid, "customsetup", page->hwnd);
            if (!custom || !SkipHelpFeature(pid, custom->hwnd) || !Press(*custom, "Next >")) return std::nullopt;
            page = custom;
        }
    }
    return WaitForPage(pid, "complete", page->hwnd, ui::milliseconds(60000));
}

}  // namespace qx::e2e
