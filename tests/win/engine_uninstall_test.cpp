// The uninstall registration on Wine's registry and file system: the log's
// lines for the product's own uninstall program, the entry in the list of
// installed programs with every value, the maintenance program, language
// file and theme, the two companion tools, and an entry without Add/Remove
// values.
#include "support/system_bench.h"

#include "setup/controller/globals.h"
#include "setup/engine/uninstall_rules.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using namespace enginetest;
using Lines = std::vector<std::string>;

// Counts the benches made in this process, so that each product code, and therefore each registry
// key, is different.
int g_counter = 0;

// A product code of its own per test, a package folder with a language file
// and a theme, and a Windows folder that receives the maintenance program.
struct UninstallBench {
    EngineBench bench;
    std::string code, package, windows, key;
    UninstallBench() {
        // For process 1234 and the third bench, the code is "{QX-SYS-1234-3}"; the process id
        // keeps runs of two processes apart.
        code = "{QX-SYS-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++g_counter) + "}";
        // Sets the global product code that the engine registers under; the key computed from it
        // is deleted again by the destructor.
        qx::g_ProductCode = code;
        key = qx::UninstallKeyPath(code);
        package = FreshFolder("package");
        windows = FreshFolder("windows");
        bench.engine.SetValue(qx::kValuePackageFolder, package);
        // The last character of the path, the trailing backslash, is dropped, so the Windows
        // folder value is stored without it.
        bench.engine.SetValue(qx::kValueWindowsFolder, windows.substr(0, windows.size() - 1));
        // The language file and theme are what the registration is expected to copy into the
        // installer folder.
        WriteBytes(package + "language.lan", "[Uninstall]\r\n1=Remove\r\n");
        CreateDirectoryA((package + "theme").c_str(), nullptr);
        WriteBytes(package + "theme\\welcome.lcd", "[MAINWINDOW]\r\n");
    }
    // Each bench cleans up its own key and folders, so a test with several benches removes them
    // all.
    ~UninstallBench() {
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, key);
        RemoveTree(package);
        RemoveTree(windows);
    }
    std::optional<RegistryData> Value(const std::string& name) const {
        return ReadRegistry(HKEY_LOCAL_MACHINE, key, name);
    }
    // The markers "<missing>" and "<not a string>" make a failed comparison show why no text was
    // read.
    std::string Text(const std::string& name) const {
        auto v = Value(name);
        return v ? (v->type == REG_SZ ? StringOf(*v) : "<not a string>") : "<missing>";
    }
};

TEST(EngineUninstallProgram, CopiedIntoTheInstallerFolderAndLogged) {
    UninstallBench u;
    WriteBytes(u.bench.work + "remove.exe", "remover");
    // a11 names the program, a12 its command line, with <ProductName> expanded, and a13 decides
    // the REMOVEALL line.
    WriteScript(u.bench, "[APPINFO]\r\na11=C:\\Build\\remove.exe\r\na12=/uninstall <ProductName>\r\na13=No\r\n");
    u.bench.engine.WriteUninstallProgramEntries();
    // The build path's file name is looked up in the work folder and copied to the installer
    // folder; the log names it by file name only.
    EXPECT_EQ(ReadBytes(u.bench.installer + "remove.exe"), "remover");
    // Here a13=No gives REMOVEALL=Yes, and the next test shows that a13=Yes gives no REMOVEALL
    // line.
    EXPECT_EQ(u.bench.LogLines(), (Lines{"RUN3RD=remove.exe", "RUN3RDCMD=/uninstall Trombela", "REMOVEALL=Yes"}));
}

TEST(EngineUninstallProgram, APathVariableNamesTheSourceAWebAddressIsLoggedAsItIs) {
    UninstallBench u;
    WriteBytes(u.bench.install + "unins.exe", "mine");
    WriteScript(u.bench, "[APPINFO]\r\na11=<InstallDir>unins.exe\r\na12=\r\na13=Yes\r\n");
    u.bench.engine.WriteUninstallProgramEntries();
    EXPECT_EQ(ReadBytes(u.bench.installer + "unins.exe"), "mine");
    EXPECT_EQ(u.bench.LogLines(), (Lines{"RUN3RD=unins.exe", "RUN3RDCMD="}));

    UninstallBench web;
    // A web address is neither looked up nor copied, and its a12 is dropped, so RUN3RDCMD is
    // empty.
    WriteScript(web.bench, "[APPINFO]\r\na11=http://morvaine.example/remove?id=1\r\na12=ignored\r\n");
    web.bench.engine.WriteUninstallProgramEntries();
    EXPECT_EQ(web.bench.LogLines(), (Lines{"RUN3RD=http://morvaine.example/remove?id=1", "RUN3RDCMD="}));

    UninstallBench missing;
    WriteScript(missing.bench, "[APPINFO]\r\na11=gone.exe\r\na12=x\r\n");
    missing.bench.engine.WriteUninstallProgramEntries();
    EXPECT_TRUE(missing.bench.LogLines().empty()) << "a program that is not there is not logged";
}

TEST(EngineUninstallRegistration, EveryValueTheToolsTheThemeAndTheirLines) {
    UninstallBench u;
    EngineBench& b = u.bench;
    for (const char* f : {"pendrik.exe", "pendrik.inf", "ostravel.exe", "ostravel.inf", "remove.exe", "qxexec.exe"})
        WriteBytes(b.work + f, std::string("payload ") + f);
    WriteBytes(b.work + "product.ico", std::string(3000, 'i'));
    // A file the file walk installed, counted in the installed size.
    WriteBytes(b.install + "trombela.exe", std::string(5000, 'p'));
    b.engine.WriteLog("FILE", b.install + "trombela.exe");
    b.engine.WriteLog("FILE", b.install + "trombela.exe");
    WriteScript(b, "[APPINFO]\r\na1=Trombela\r\na2=2.0\r\na3=" + u.code +
                       "\r\na10=Yes\r\na11=remove.exe\r\na12=/x\r\na13=No\r\na15=Yes\r\na16=No\r\na17=Yes\r\n"
                       "a18=C:\\Build\\product.ico\r\na19=Morvaine Software\r\na20=Envelopes\r\n"
                       "a21=http://morvaine.example/\r\na22=http://morvaine.example/update\r\n"
                       "a24=http://morvaine.example/help\r\na25=+48 000 000 000\r\n"
                       "[PENDRIK]\r\n1=Yes\r\n2=auto\r\n3=http://morvaine.example/pk\r\n4=<ProductName>\r\n5=\r\n"
                       "[OSTRAVEL]\r\n1=Yes\r\n");
    b.engine.RegisterUninstall();

    const std::string d = b.install;
    // The two earlier FILE lines stay first, and the copies follow in order. qxexec.exe, the
    // language file and the theme are copied but not logged.
    EXPECT_EQ(b.LogLines(),
              (Lines{"FILE=" + d + "trombela.exe", "FILE=" + d + "trombela.exe", "FILE=" + d + "pendrik.exe",
                     "FILE=" + d + "pendrik.inf", "FILE=" + d + "ostravel.exe", "FILE=" + d + "ostravel.inf",
                     "FILE=" + d + "remove.exe", "FILE=" + d + "product.ico"}));
    EXPECT_EQ(ReadBytes(d + "pendrik.exe"), "payload pendrik.exe");
    EXPECT_EQ(ReadBytes(d + "ostravel.inf"), "payload ostravel.inf");
    EXPECT_EQ(ReadBytes(d + "remove.exe"), "payload remove.exe");
    EXPECT_EQ(ReadBytes(u.windows + "qxexec.exe"), "payload qxexec.exe");
    EXPECT_EQ(ReadBytes(b.installer + "language.lan"), "[Uninstall]\r\n1=Remove\r\n");
    EXPECT_EQ(ReadBytes(b.installer + "theme\\welcome.lcd"), "[MAINWINDOW]\r\n");

    const struct {
        const char* name;
        std::string text;
    } strings[] = {
        {"DisplayName", "Trombela"},
        {"DisplayVersion", "2.0"},
        {"Publisher", "Morvaine Software"},
        {"Comments", "Envelopes"},
        {"URLInfoAbout", "http://morvaine.example/"},
        {"URLUpdateInfo", "http://morvaine.example/update"},
        {"HelpLink", "http://morvaine.example/help"},
        {"HelpTelephone", "+48 000 000 000"},
        {"LastInstallationPath", d},
        {"InstallLocation", d},
        {"ModifyPath", "qxexec.exe /M " + u.code},
        {"UninstallString", "qxexec.exe /R " + u.code},
        {"QuietUninstallString", "qxexec.exe /S " + u.code},
        {"UninstallExecute", d + "remove.exe"},
        {"UninstallCmdLine", "/x"},
        {"UninstallRemoveAll", "No"},
        {"DisplayIcon", d + "product.ico"},
        {"PKmode", "auto"},
        {"PKurl", "http://morvaine.example/pk"},
        {"PKsilent", "Trombela"},
    };
    // The value's name is streamed so that a failure says which value differs.
    for (const auto& s : strings) EXPECT_EQ(u.Text(s.name), s.text) << s.name;
    // The folder of the running program, wherever it was started from.
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder = self;
    // Cuts the path at its last backslash, which drops the file name and the separator;
    // C:\t\run.exe gives C:\t.
    folder.resize(folder.find_last_of('\\'));
    EXPECT_EQ(u.Text("InstallSource"), folder);
    for (const char* one : {"NoModify", "NoRepair"}) {
        auto v = u.Value(one);
        ASSERT_TRUE(v) << one;
        EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(DwordOf(*v), 1u);
    }
    // Only some of the a15 to a17 flags are "Yes", and NoRemove must be absent.
    EXPECT_FALSE(u.Value("NoRemove")) << "only \"Yes\" writes it";
    auto size = u.Value("EstimatedSize");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->type, static_cast<DWORD>(REG_DWORD));
    // trombela.exe once (5000), the four tools, remove.exe and the icon.
    std::uint64_t bytes = 5000 + 3000;
    for (const char* f : {"pendrik.exe", "pendrik.inf", "ostravel.exe", "ostravel.inf", "remove.exe"})
        bytes += std::string("payload ").size() + std::string(f).size();
    EXPECT_EQ(DwordOf(*size), qx::KibFromBytes(bytes));
}

TEST(EngineUninstallRegistration, WithoutAddRemoveValuesTheKeyHoldsOnlyWhatTheOtherStepsWrote) {
    UninstallBench u;
    // a14=No leaves out the Add/Remove values, and notthere.exe cannot be found, so no
    // UninstallExecute is written.
    WriteScript(u.bench, "[APPINFO]\r\na1=Trombela\r\na10=Yes\r\na11=notthere.exe\r\na12=/x\r\na13=Yes\r\na14=No\r\n"
                         "[PENDRIK]\r\n1=Yes\r\n2=m\r\n3=u\r\n4=s\r\n5=<InstallDir>update\\\r\n");
    WriteBytes(u.bench.work + "pendrik.exe", "pk");
    u.bench.engine.RegisterUninstall();
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, u.key));
    // The registry holds a13's text as it is, unlike the inverted log line.
    EXPECT_EQ(u.Text("UninstallRemoveAll"), "Yes");
    EXPECT_EQ(u.Text("PKmode"), "m");
    for (const char* none : {"DisplayName", "UninstallString", "UninstallExecute", "UninstallCmdLine", "EstimatedSize",
                             "InstallLocation"})
        EXPECT_FALSE(u.Value(none)) << none;
    // The tool's folder is made for it; the settings file it lacks is not logged.
    const std::string update = u.bench.install + "update\\";
    EXPECT_EQ(ReadBytes(update + "pendrik.exe"), "pk");
    // PENDRIK key 5 names the tool's folder, so a DIR line comes before its FILE line; the absent
    // pendrik.inf leaves no line.
    EXPECT_EQ(u.bench.LogLines(), (Lines{"DIR=" + update, "FILE=" + update + "pendrik.exe"}));
    EXPECT_FALSE(IsFile(u.windows + "qxexec.exe")) << "copied only when the payload has it";
}

TEST(EngineUninstallRegistration, AnIconTheFileListInstalledIsUsedWhereItIs) {
    UninstallBench u;
    WriteBytes(u.bench.install + "trombela.exe", "program");
    WriteScript(u.bench, "[APPINFO]\r\na1=Trombela\r\na18=<InstallDir>trombela.exe\r\n");
    u.bench.engine.RegisterUninstall();
    // An icon already inside the install folder is named where it is, and not copied or logged.
    EXPECT_EQ(u.Text("DisplayIcon"), u.bench.install + "trombela.exe");
    EXPECT_EQ(ReadBytes(u.bench.install + "trombela.exe"), "program");
    EXPECT_TRUE(u.bench.LogLines().empty()) << "the file list logged it already";
}

TEST(EngineUninstallRegistration, WithoutAProductCodeNoEntryIsWritten) {
    UninstallBench u;
    qx::g_ProductCode = "";
    WriteScript(u.bench, "[APPINFO]\r\na1=Nameless\r\n");
    u.bench.engine.RegisterUninstall();
    // value_or turns a missing value into empty bytes, which pass; the expected text carries the
    // NUL that REG_SZ data ends with.
    EXPECT_NE(ReadRegistry(HKEY_LOCAL_MACHINE, qx::UninstallKeyPath(""), "DisplayName").value_or(RegistryData{}).bytes,
              std::string("Nameless") + '\0')
        << "nothing lands in the list's own key";
    // The global is set back to this bench's code after the empty-code run.
    qx::g_ProductCode = u.code;
}

}  // namespace
