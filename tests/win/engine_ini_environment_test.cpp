// INIINFO / INIDATA through the profile API and ENVIRQX on the real
// environment keys: what is written, which lines the log gets (a file this
// run made, a variable wholly the product's), the INI table's limit, the
// expandable strings, and the settings-change broadcast running programs
// get.
#include "support/system_bench.h"

#include "setup/base/table_limits.h"
#include "setup/controller/feature_table.h"
#include "setup/controller/globals.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <future>

namespace {

using namespace enginetest;
using Lines = std::vector<std::string>;

// Reads one value through the profile API, with "<missing>" as the default so a test can tell an
// absent section, key or file from an empty value. Values longer than 511 characters would come
// back cut short by the buffer.
std::string IniValue(const std::string& file, const std::string& section, const std::string& key) {
    char value[512] = "";
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value, sizeof value, file.c_str());
    return value;
}

// Seven INIINFO rows become six records: the second trombela.ini row (A1, C:\Elsewhere) is dropped
// and the first row's folder is kept, so nothing is written under C:\Elsewhere. INIDATA rows name
// file\section\key. A row whose file was never registered (other.ini) writes nothing. A registered
// file with no data row (unused.ini) is never created.
TEST(EngineIni, RegistersFilesOnceWritesEntriesAndLogsTheProductsFiles) {
    EngineBench bench;
    // settings.ini is left in the product's folder by an earlier
    // installation; shared.ini elsewhere belongs to other programs too.
    WriteBytes(bench.install + "settings.ini", "[Old]\r\nKeep=1\r\n");
    // shared.ini existed before the run and lies outside the product's folder, so it must not be
    // logged. fresh.ini in the same folder is made by this run, so it must be logged.
    const std::string shared = FreshFolder("shared");
    WriteBytes(shared + "shared.ini", "[Other]\r\nProgram=1\r\n");
    // Each index i has an Ai path, an optional Bi and a Ci folder or value; <InstallDir> and
    // <ProductName> are expanded. A0 ends in a backslash and still matches the later trombela.ini
    // rows.
    WriteScript(bench,
                "[INIINFO]\r\nTOTAL=7\r\n"
                "A0=INI Files\\trombela.ini\\\r\nB0=x\r\nC0=<InstallDir>\r\n"
                "A1=INI Files\\trombela.ini\r\nC1=C:\\Elsewhere\r\n"
                "A2=INI Files\\settings.ini\r\nC2=<InstallDir>\r\n"
                "A3=INI Files\\my.trombela.ini\r\nC3=<InstallDir>\r\n"
                "A4=INI Files\\unused.ini\r\nC4=<InstallDir>\r\n"
                "A5=INI Files\\shared.ini\r\nC5=" + shared + "\r\n"
                "A6=INI Files\\fresh.ini\r\nC6=" + shared + "\r\n"
                "[INIDATA]\r\nTOTAL=9\r\n"
                "A0=INI Files\\trombela.ini\\Options\\Folder\r\nC0=<InstallDir>data\r\n"
                "A1=INI Files\\trombela.ini\\Options\\Product\\\r\nC1=<ProductName>\r\n"
                "A2=INI Files\\settings.ini\\New\\Value\r\nC2=v\r\n"
                "A3=INI Files\\my.trombela.ini\\Own\\Key\r\nC3=mine\r\n"
                "A4=INI Files\\other.ini\\S\\K\r\nC4=lost\r\n"
                "A5=INI Files\\trombela.ini\\Options\r\nC5=no key\r\n"
                "A6=INI Files\\trombela.ini\\Options\\Second\r\nC6=2\r\n"
                "A7=INI Files\\shared.ini\\Trombela\\Home\r\nC7=<InstallDir>\r\n"
                "A8=INI Files\\fresh.ini\\Trombela\\Home\r\nC8=<InstallDir>\r\n");
    bench.engine.WriteIniFiles();
    const std::string ini = bench.install + "trombela.ini";
    EXPECT_EQ(IniValue(ini, "Options", "Folder"), bench.install + "data");
    EXPECT_EQ(IniValue(ini, "Options", "Product"), "Trombela");
    EXPECT_EQ(IniValue(ini, "Options", "Second"), "2");
    EXPECT_EQ(IniValue(bench.install + "settings.ini", "New", "Value"), "v");
    EXPECT_EQ(IniValue(bench.install + "settings.ini", "Old", "Keep"), "1");
    EXPECT_EQ(IniValue(bench.install + "my.trombela.ini", "Own", "Key"), "mine");
    // my.trombela.ini ends in "trombela.ini", so matching a data row to its file must compare
    // whole names, not a suffix.
    EXPECT_EQ(IniValue(ini, "Own", "Key"), "<missing>") << "a file whose name holds another's stays apart";
    EXPECT_EQ(IniValue(shared + "shared.ini", "Trombela", "Home"), bench.install);
    EXPECT_EQ(IniValue(shared + "shared.ini", "Other", "Program"), "1");
    EXPECT_FALSE(IsFile(bench.install + "other.ini"));
    EXPECT_FALSE(IsFile(bench.install + "unused.ini")) << "registered but never written";
    EXPECT_FALSE(IsFile("C:\\Elsewhere\\trombela.ini"));
    // Count includes unused.ini. Records()[0] being the install-folder path confirms that the
    // first registration of a name wins over the later duplicate.
    ASSERT_EQ(bench.engine.IniFiles().Count(), 6);
    EXPECT_EQ(bench.engine.IniFiles().Records()[0].path, ini);
    // One FILE line per file of the product: made now, or in its folder.
    // The shared file that was there before stays at uninstallation.
    EXPECT_EQ(bench.LogLines(), (Lines{"FILE=" + ini, "FILE=" + bench.install + "settings.ini",
                                       "FILE=" + bench.install + "my.trombela.ini", "FILE=" + shared + "fresh.ini"}));
    RemoveTree(shared);
}

// The loop builds kMaxIniFiles + 1 files, f0 to f{kMaxIniFiles}, each with one data row. The
// literal f49/f50 checks assume a limit of 50: f0..f49 are the fifty registered files, and f50 is
// the one over the limit.
TEST(EngineIni, TheTableHoldsFiftyFiles) {
    EngineBench bench;
    std::string info = "[INIINFO]\r\nTOTAL=" + std::to_string(qx::kMaxIniFiles + 1) + "\r\n";
    std::string data = "[INIDATA]\r\nTOTAL=" + std::to_string(qx::kMaxIniFiles + 1) + "\r\n";
    // The <= makes exactly one row more than the table holds.
    for (int i = 0; i <= qx::kMaxIniFiles; ++i) {
        const std::string n = std::to_string(i);
        info += "A" + n + "=INI Files\\f" + n + ".ini\r\nC" + n + "=<InstallDir>\r\n";
        data += "A" + n + "=INI Files\\f" + n + ".ini\\S\\K\r\nC" + n + "=v\r\n";
    }
    WriteScript(bench, info + data);
    bench.engine.WriteIniFiles();
    EXPECT_EQ(bench.engine.IniFiles().Count(), qx::kMaxIniFiles);
    EXPECT_TRUE(IsFile(bench.install + "f49.ini"));
    EXPECT_FALSE(IsFile(bench.install + "f50.ini")) << "the fifty-first file is not registered";
    // Each registered file is new and lies in the product's folder, so each gets exactly one FILE
    // line; the dropped file gets none.
    EXPECT_EQ(LinesOf(bench.LogLines(), "FILE").size(), static_cast<std::size_t>(qx::kMaxIniFiles));
}

// The environment keys of the user and of the machine, cleaned before and after.
const std::string kPid = std::to_string(GetCurrentProcessId());
// Subkey under HKEY_CURRENT_USER; the next one is under HKEY_LOCAL_MACHINE.
const char* const kUserEnv = "Environment";
const char* const kSystemEnv = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Holds the (root, value name) pairs a test may create. Clear deletes each one from the matching
// environment key and skips any key it cannot open for writing.
struct EnvironmentNames {
    std::vector<std::pair<HKEY, std::string>> names;
    void Clear() {
        for (const auto& n : names) {
            HKEY raw = nullptr;
            // Any root other than HKEY_CURRENT_USER is taken to mean the machine key.
            if (RegOpenKeyExA(n.first, n.first == HKEY_CURRENT_USER ? kUserEnv : kSystemEnv, 0, KEY_SET_VALUE, &raw) ==
                ERROR_SUCCESS) {
                RegDeleteValueA(raw, n.second.c_str());
                RegCloseKey(raw);
            }
        }
    }
    // Running Clear again here removes the variables even when an ASSERT ends the test early.
    ~EnvironmentNames() { Clear(); }
};

// Seeds a value before the engine runs. The size counts the terminating NUL so the stored string
// is terminated. A failing ASSERT here returns only from this helper, not from the test.
void SetVariable(HKEY root, const std::string& name, const std::string& value, DWORD type = REG_SZ) {
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(root, root == HKEY_CURRENT_USER ? kUserEnv : kSystemEnv, 0, KEY_SET_VALUE, &raw),
              ERROR_SUCCESS);
    RegSetValueExA(raw, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(raw);
}

// A top-level window of the test's thread that records settings changes.
struct BroadcastListener {
    // A function-local static is used because the window procedure is static and has no object to
    // store a count in. The constructor resets it.
    static std::atomic<int>& Count() {
        static std::atomic<int> count{0};
        return count;
    }
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        // For WM_SETTINGCHANGE, lParam points to the name of the changed section. Only
        // "Environment" is counted, and a null lParam is skipped before it is read.
        if (m == WM_SETTINGCHANGE && lp && std::string(reinterpret_cast<const char*>(lp)) == "Environment") ++Count();
        return DefWindowProcA(w, m, wp, lp);
    }
    HWND window = nullptr;
    // Registering the class a second time in the same process fails, but the class from the first
    // call stays registered, so CreateWindowA still finds it.
    BroadcastListener() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "QxEnvironmentListener";
        RegisterClassA(&wc);
        // A top-level popup with no parent, so it is among the windows that a system-wide settings
        // broadcast reaches. Its messages are served on the thread that creates it.
        window = CreateWindowA("QxEnvironmentListener", "listener", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               wc.hInstance, nullptr);
        // Resetting after creation discards any count left over from an earlier test.
        Count() = 0;
    }
    ~BroadcastListener() { DestroyWindow(window); }
};

// Runs the phase on a worker while this thread serves its window's messages.
void RunOnWorkerServingMessages(const std::function<void()>& phase) {
    // The phase runs on another thread. If the broadcast waits for each window to answer, it would
    // block unless this thread keeps dispatching its window's messages. Polling every 10 ms keeps
    // that wait short. done.get() rethrows any exception from the phase.
    auto done = std::async(std::launch::async, phase);
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    done.get();
}

TEST(EngineEnvironment, SetAppendRemoveTheirLinesAndTheBroadcast) {
    EngineBench bench;
    // Help is added but not selected, so row 6, which is tied to Help through B6, must be skipped.
    qx::AddFeature("Program Files");
    qx::AddFeature("Help");
    qx::FindFeature("Help")->state = qx::kFeatureNotSelected;
    const std::string home = "QX_HOME_" + kPid, path = "QX_PATH_" + kPid, fresh = "QX_FRESH_" + kPid,
                      gone = "QX_GONE_" + kPid, expand = "QX_EXPAND_" + kPid, machine = "QX_MACHINE_" + kPid,
                      help = "QX_HELP_" + kPid, odd = "QX_ODD_" + kPid, keep = "QX_KEEP_" + kPid;
    EnvironmentNames cleanup{{{HKEY_CURRENT_USER, home}, {HKEY_CURRENT_USER, path}, {HKEY_CURRENT_USER, fresh},
                              {HKEY_CURRENT_USER, gone}, {HKEY_CURRENT_USER, expand}, {HKEY_LOCAL_MACHINE, machine},
                              {HKEY_CURRENT_USER, help}, {HKEY_CURRENT_USER, odd}, {HKEY_CURRENT_USER, keep}}};
    // Clearing before seeding removes values left behind by an earlier run that ended before its
    // destructor ran.
    cleanup.Clear();
    SetVariable(HKEY_CURRENT_USER, path, "C:\\Bin");
    SetVariable(HKEY_CURRENT_USER, gone, "old");
    SetVariable(HKEY_CURRENT_USER, expand, "%SystemRoot%\\system32", REG_EXPAND_SZ);
    SetVariable(HKEY_CURRENT_USER, keep, "C:\\Bin;D:\\Tools");
    // Expands "|"-separated parts into numbered lines by putting the index after each part's first
    // letter. Example: row(3, gone, "D=Remove|G=User") gives "A3=<gone>", "D3=Remove" and
    // "G3=User", each ending in \r\n.
    auto row = [](int i, const std::string& a, const std::string& rest) {
        const std::string n = std::to_string(i);
        std::string text = "A" + n + "=" + a + "\r\n";
        for (std::size_t at = 0; at < rest.size();) {
            const std::size_t end = rest.find('|', at);
            const std::string part = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
            text += part.substr(0, 1) + n + part.substr(1) + "\r\n";
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return text;
    };
    WriteScript(bench, "[ENVIRQX]\r\nTOTAL=9\r\n" + row(0, home, "C=<InstallDir>|F=Remove|G=User") +
                           row(1, path, "C=D:\\Tools|E=Append|F=Remove|G=User") +
                           row(2, fresh, "C=D:\\Tools|E=Append|F=Remove|G=User") +
                           row(3, gone, "D=Remove|F=Remove|G=User") + row(4, expand, "C=<InstallDir>|E=Append|G=User") +
                           row(5, machine, "C=machine value|F=Remove|G=System") +
                           row(6, help, "B=Help|C=x|F=Remove|G=User") + row(7, odd, "C=x|F=Remove|G=Everyone") +
                           row(8, keep, "C=D:\\Tools|E=Append|G=User"));
    // Created just before the phase, so only broadcasts from SetEnvironmentVariables are counted.
    BroadcastListener listener;
    RunOnWorkerServingMessages([&] { bench.engine.SetEnvironmentVariables(); });

    auto user = [](const std::string& name) { return ReadRegistry(HKEY_CURRENT_USER, kUserEnv, name); };
    ASSERT_TRUE(user(home));
    EXPECT_EQ(user(home)->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StringOf(*user(home)), bench.install);
    // Append joins the old and new parts with ';'. "C:\Bin" plus "D:\Tools" gives
    // "C:\Bin;D:\Tools".
    EXPECT_EQ(StringOf(*user(path)), "C:\\Bin;D:\\Tools");
    EXPECT_EQ(StringOf(*user(fresh)), "D:\\Tools") << "nothing to append to";
    EXPECT_FALSE(user(gone));
    EXPECT_EQ(user(expand)->type, static_cast<DWORD>(REG_EXPAND_SZ)) << "an expandable value stays one";
    EXPECT_EQ(StringOf(*user(expand)), "%SystemRoot%\\system32;" + bench.install);
    EXPECT_EQ(StringOf(*ReadRegistry(HKEY_LOCAL_MACHINE, kSystemEnv, machine)), "machine value");
    EXPECT_FALSE(user(help)) << "its feature is not selected";
    // The scope "Everyone" is neither User nor System, so the row writes nothing.
    EXPECT_FALSE(user(odd));
    EXPECT_EQ(StringOf(*user(keep)), "C:\\Bin;D:\\Tools") << "a part it already holds is not added again";
    // Only variables the run created whole (home, fresh, machine) are logged. Those appended to
    // (path, expand) and the one removed (gone) get no line, so the removal will not delete values
    // that held other content.
    EXPECT_EQ(bench.LogLines(),
              (Lines{"REGVAL=HKEY_CURRENT_USER\\Environment\\" + home, "REGVAL=HKEY_CURRENT_USER\\Environment\\" + fresh,
                     "REGVAL=HKEY_LOCAL_MACHINE\\" + std::string(kSystemEnv) + "\\" + machine}));
    // Nine rows lead to one broadcast, sent after all changes.
    EXPECT_EQ(BroadcastListener::Count(), 1) << "running programs are told once";
}

// Removing an absent variable changes nothing. The lowercase scope "user" does not count as User,
// so no row writes and no broadcast goes out.
TEST(EngineEnvironment, NothingChangedNothingBroadcast) {
    EngineBench bench;
    const std::string missing = "QX_MISSING_" + kPid;
    WriteScript(bench, "[ENVIRQX]\r\nTOTAL=2\r\nA0=" + missing + "\r\nD0=Remove\r\nF0=Remove\r\nG0=User\r\n"
                       "A1=QX_NOSCOPE\r\nC1=x\r\nG1=user\r\n");
    BroadcastListener listener;
    RunOnWorkerServingMessages([&] { bench.engine.SetEnvironmentVariables(); });
    EXPECT_TRUE(bench.LogLines().empty());
    EXPECT_EQ(BroadcastListener::Count(), 0);
}

}  // namespace
