// The product's entry in the system's list of installed programs, the
// maintenance program and its language file, the theme the maintenance
// program shows, and the two companion tools. Runs last, not in preview.
#include "setup/base/program_version_win.h"
#include "setup/base/code_page.h"
#include "setup/base/run_log.h"
#include "setup/base/file_system.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/program_digest.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/uninstall_rules.h"

#include <shellapi.h>

namespace qx {

namespace {

// The folder of the running setup.exe, where Modify will look for it again.
// The current folder would name another place whenever a deployment tool or
// a shortcut starts setup by its full path from elsewhere.
std::string ProgramFolder() {
    char path[MAX_PATH * 2] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return std::string();
    std::string text(path, n);
    const std::size_t slash = text.find_last_of('\\');
    if (slash == std::string::npos) return std::string();
    // "C:\" keeps its backslash: without it, it names the current folder of C:.
    text.resize(slash == 2 ? 3 : slash);
    return text;
}

void CopyFolderTree(const std::string& source, const std::string& destination) {
    std::string from = source, to = destination;
    from.push_back('\0');
    to.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
}

}  // namespace

// One maintenance program in the Windows folder serves every product
// installed; the package's copy goes there unless the one there is newer.
void CQXEngine::PlaceMaintenanceProgram(const std::string& shipped, const std::string& destination) {
    const ProgramVersion ours = ReadProgramVersion(shipped), there = ReadProgramVersion(destination);
    if (!ShippedReplacesPresent(ours, there)) {
        RunLog("maintenance program " + destination + ": version " + VersionText(there) +
               " kept, the package's is " + VersionText(ours));
        return;
    }
    const bool copied = CopyFileA(shipped.c_str(), destination.c_str(), FALSE) != FALSE;
    RunLog("maintenance program " + destination + ": version " + VersionText(ours) +
           (copied ? " placed" : " not placed: " + SystemErrorText(GetLastError())));
}

// A companion tool's program and its settings file from the payload into
// its folder, each logged once copied. The folder is made when missing (the
// original copied into it only when it already existed, and logged the
// files and the folder as FILE either way).
void CQXEngine::InstallCompanionTool(const std::string& tool, const std::string& folder) {
    const std::string target = EndWithBackslash(folder);
    if (!IsAbsolutePath(target)) {
        TraceChange(tool + " not installed, no folder: " + folder);
        return;
    }
    if (!FolderExists(target)) {
        CreateFolderPath(target);
        if (FolderExists(target)) WriteLog("DIR", target);
    }
    for (const char* extension : {".exe", ".inf"}) {
        const std::string name = tool + extension;
        const std::string source = PayloadFileByName(name);
        const std::string destination = target + name;
        if (!source.empty() && CopyFileA(source.c_str(), destination.c_str(), FALSE))
            WriteLog("FILE", destination);
        else
            TraceChange(name + " not installed");
    }
}

// a11's and a18's file into the installation folder through the shell,
// logged as the product's once copied. A file that is there already (named
// with <InstallDir>, installed by the file list) is used as it is: the shell
// refuses to copy a file onto itself.
std::string CQXEngine::InstallProductFile(const std::string& source) {
    const std::string destination = ExpandPath("<Install Dir>\\" + PathFileName(source));
    if (SamePathText(source, destination)) return destination;
    if (!CopyFileThroughShell(source, destination)) {
        TraceChange("not copied: " + destination);
        return std::string();
    }
    WriteLog("FILE", destination);
    return destination;
}

void CQXEngine::RegisterUninstall() {
    ProfileReader script(g_ScriptPath);
    auto appinfo = [&script](const char* key) { return script.Read("APPINFO", key); };

    // The maintenance program and the language it speaks.
    const std::string maintenance = PayloadFileByName("qxexec.exe");
    if (!maintenance.empty()) PlaceMaintenanceProgram(maintenance, ExpandPath("<WindowsFolder>\\qxexec.exe"));
    // The file in force, so the maintenance program speaks the language the
    // user chose; its name goes into the entry (Language) for its code page.
    const std::string languageFile =
        g_LanguageFile.empty() ? Value(kValuePackageFolder) + "language.lan" : g_LanguageFile;
    CopyFileA(languageFile.c_str(), (m_InstallerFolder + "language.lan").c_str(), FALSE);
    const std::string languageName = InstalledLanguageName(languageFile, appinfo("Language"));

    const std::string code = g_ProductCode;
    const std::string key = UninstallKeyPath(code);
    // Without a product code the values would land in the list's own key.
    const bool keyReady = IsUsableProductCode(code) && m_Registry.CreateMachineKey(key);
    if (!keyReady) TraceChange("no entry in the list of programs for the product code " + code);
    else RunLog("uninstall entry: HKEY_LOCAL_MACHINE\\" + key);
    auto text = [&](const std::string& name, const std::string& value) {
        if (keyReady) m_Registry.WriteMachineString(key, name, value);
    };
    if (!languageName.empty()) text(kSetupLanguageValue, languageName);

    if (script.Read("PENDRIK", "1") == "Yes") {
        text("PKmode", ExpandPath(script.Read("PENDRIK", "2")));
        text("PKurl", ExpandPath(script.Read("PENDRIK", "3")));
        text("PKsilent", ExpandPath(script.Read("PENDRIK", "4")));
        const std::string folder = script.Read("PENDRIK", "5");
        InstallCompanionTool("pendrik", ExpandPath(folder.empty() ? std::string("<Install Dir>") : folder));
    }
    if (script.Read("OSTRAVEL", "1") == "Yes") InstallCompanionTool("ostravel", ExpandPath("<Install Dir>"));

    if (appinfo("a10") == "Yes") {
        if (!SkipsThemeCopy(Value(kValueProductName), Value(kValueInstallDir)))
            CopyFolderTree(Value(kValuePackageFolder) + "theme", m_InstallerFolder);
        const std::string program = ProductFileSource(appinfo("a11"));
        if (!program.empty()) {
            const std::string destination = InstallProductFile(program);
            if (!destination.empty()) {
                text("UninstallExecute", destination);
                text("UninstallCmdLine", appinfo("a12"));
            }
        }
        text("UninstallRemoveAll", appinfo("a13"));
    }

    if (appinfo("a14") == "No") return;
    AddRemoveTexts t;
    t.displayName = appinfo("a1");
    t.displayVersion = appinfo("a2");
    t.productCode = code;
    t.publisher = appinfo("a19");
    t.comments = appinfo("a20");
    t.urlInfoAbout = appinfo("a21");
    t.urlUpdateInfo = appinfo("a22");
    t.helpLink = appinfo("a24");
    t.helpTelephone = appinfo("a25");
    t.noModify = appinfo("a15");
    t.noRemove = appinfo("a16");
    t.noRepair = appinfo("a17");
    t.installDir = Value(kValueInstallDir);
    t.installSource = ProgramFolder();
    t.setupSha256 = DigestOfThisProgram();

    std::string icon;
    const std::string iconValue = appinfo("a18");
    if (!iconValue.empty()) {
        const std::string source = ProductFileSource(iconValue);
        if (!source.empty()) icon = InstallProductFile(source);
    }
    // Counted after every file of the run is in place.
    t.estimatedKib = KibFromBytes(LoggedFileBytes());
    if (!keyReady) return;
    for (const RegistryValueText& v : AddRemoveValues(t)) {
        if (v.number) m_Registry.WriteMachineNumber(key, v.name, v.value);
        else m_Registry.WriteMachineString(key, v.name, v.text);
    }
    if (!icon.empty()) text("DisplayIcon", icon);
}

}  // namespace qx
