// What the maintenance program must not do, on a real machine: a damaged or
// missing log removes nothing; a file in use waits for the restart; a
// folder with a file the installation did not make stays; a line on another
// drive is not followed; shared files, other programs' fonts and a busy
// product are left alone.
#include <gtest/gtest.h>
#include <windows.h>

#include "setup/base/unique_handle.h"
#include "support/qxexec_fixture.h"

namespace {

using qxbench::Install;
using qxbench::Join;

// Small registers the product and adds files and a registry entry, but leaves WriteLog to each
// test, so a test can log more lines first.
class QxexecSafety : public qxbench::MachineTest {
protected:
    // A small installation with its log not yet written.
    Install& Small(const std::string& code, const std::string& name) {
        Install& i = Make(code, name);
        i.Begin();
        i.AddFile("app.exe", "the program");
        i.AddFile("data\\base.dat", "data");
        i.AddRegistry();
        i.Register();
        return i;
    }
    // Writes the log and returns its bytes: the good text the damaged cases are built from.
    std::string LogOf(Install& i) {
        i.WriteLog();
        return qxbench::ReadText(i.LogPath());
    }
};

TEST_F(QxexecSafety, ADamagedOrMissingLogRemovesNothing) {
    Install& install = Small("{5A1F0C2E-6B3D-4E7A-9C18-2D4F6A8B0C01}", "QxBench Damaged");
    const std::string good = LogOf(install);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"unknown key", good + "FILES=C:\\x\r\n"},
        {"line without =", good + "C:\\Program Files\r\n"},
        {"binary junk", good + std::string("\x01\x02\0\xff\r\n", 6)},
        {"truncated last line", good.substr(0, good.size() - 5)},
        {"line feeds only", "TOTALFILE=1\nDIR=C:\\Program Files\\QxBench Damaged\n"},
        {"not beginning with TOTALFILE", good.substr(good.find("\r\n") + 2)},
        {"empty", ""},
    };
    // One snapshot taken after installing is compared with every case, so anything a run removed
    // would show in its own case and in every later one.
    const qxbench::Snapshot installed = qxbench::TakeSnapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run reads exactly these bytes, line endings included. Exit code 3 is the
        // damaged-log result.
        install.WriteRawLog(c.bytes);
        EXPECT_EQ(Qxexec("/S " + install.Code()), 3);
        const auto changed = qxbench::Differences(installed, qxbench::TakeSnapshot());
        // Only the log itself was rewritten by the test.
        for (const auto& d : changed) EXPECT_NE(d.find("uninstall.log"), std::string::npos) << d;
    }
    // A missing log gives the same code 3, and app.exe survives.
    DeleteFileA(install.LogPath().c_str());
    EXPECT_EQ(Qxexec("/S " + install.Code()), 3);
    EXPECT_TRUE(qxbench::Exists(install.App() + "\\app.exe"));

    // The same installation with its real log goes.
    install.WriteRawLog(good);
    // With the good bytes back, the removal is complete: exit 0, and nothing differs from the
    // fixture's snapshot taken before installing.
    EXPECT_EQ(Qxexec("/S " + install.Code()), 0);
    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
}

TEST_F(QxexecSafety, AFileInUseIsRemovedAtRestartWithItsFolder) {
    Install& install = Small("{5A1F0C2E-6B3D-4E7A-9C18-2D4F6A8B0C02}", "QxBench Busy");
    install.AddFile("busy.txt", "held open");
    install.WriteLog();
    const std::string busy = install.App() + "\\busy.txt";
    {
        // With share mode 0, no other open of the file succeeds while it is held, so the removal
        // cannot delete it and exits 1, the partial result. The handle closes at the end of the
        // block, before the checks.
        unique_file_handle held(CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(Qxexec("/S " + install.Code()), 1);
    }
    const auto pending = qxbench::PendingDeletes();
    EXPECT_EQ(pending, (std::vector<std::string>{"\\??\\" + busy, "\\??\\" + install.App()})) << Join(pending);
    EXPECT_TRUE(qxbench::Exists(busy));
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\app.exe"));
    // The data folder, empty once base.dat is gone, is removed now; only the application folder
    // waits for the restart.
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\data"));
    EXPECT_FALSE(qxbench::KeyExists(HKEY_LOCAL_MACHINE, "Software\\QxexecBenchMaker"));
}

TEST_F(QxexecSafety, AFolderWithAFileTheInstallationDidNotMakeStays) {
    Install& install = Small("{5A1F0C2E-6B3D-4E7A-9C18-2D4F6A8B0C03}", "QxBench Userdata");
    install.WriteLog();
    // This file is not in the log, so the data folder is not empty and stays, and the run exits 1.
    qxbench::WriteText(install.App() + "\\data\\mine.txt", "the user's");
    EXPECT_EQ(Qxexec("/S " + install.Code()), 1);
    EXPECT_EQ(qxbench::ReadText(install.App() + "\\data\\mine.txt"), "the user's");
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\data\\base.dat"));
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\app.exe"));
    // The product is gone from the list all the same.
    EXPECT_FALSE(qxbench::KeyExists(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code()));
    // The test removes the leftover folder itself, so that Changes compares against the state
    // before installing.
    qxbench::RemoveTree(install.App());
    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
}

TEST_F(QxexecSafety, ALineOnAnotherDriveIsNotFollowed) {
    Install& install = Small("{5A1F0C2E-6B3D-4E7A-9C18-2D4F6A8B0C04}", "QxBench Drives");
    // A folder outside the installation, under the build folder; its file and the folder itself
    // are logged as if the installation had made them.
    const std::string other = qxbench::BuildFile("qxexec_other_drive");
    qxbench::MakeFolders(other);
    qxbench::WriteText(other + "\\keep.txt", "on Z:");
    install.Log("FILE", other + "\\keep.txt");
    install.Log("DIR", other);
    install.WriteLog();
    // Exit 1: those lines are skipped and everything else is removed, including the whole
    // installation folder.
    EXPECT_EQ(Qxexec("/S " + install.Code()), 1);
    EXPECT_EQ(qxbench::ReadText(other + "\\keep.txt"), "on Z:");
    EXPECT_FALSE(qxbench::Exists(install.App()));
    qxbench::RemoveTree(other);
}

TEST_F(QxexecSafety, SharedFilesAndOtherProgramsFontsStay) {
    Install& install = Small("{5A1F0C2E-6B3D-4E7A-9C18-2D4F6A8B0C05}", "QxBench Shared");
    install.AddFile("shared.dll", "shared");
    const std::string shared = install.App() + "\\shared.dll";
    const std::string sharedKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    HKEY key = nullptr;
    // SharedDLLs maps a full path to a use count. A count of 1 for shared.dll marks it as shared,
    // and the removal leaves it in place.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, sharedKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD count = 1;
    RegSetValueExA(key, shared.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
    RegCloseKey(key);
    // A font the product logs but another program registered under its own name.
    const std::string fonts = qxbench::ShellFolder(0x0014);
    const std::string font = fonts + "\\qxbench_theirs.ttf";
    qxbench::WriteText(font, "font");
    const std::string fontKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
    // The font is logged by the product but registered under another value name, so both the file
    // and its value stay.
    qxbench::SetString(HKEY_LOCAL_MACHINE, fontKey, "Theirs (TrueType)", "qxbench_theirs.ttf");
    install.Log("FILE", font);
    install.WriteLog();

    EXPECT_EQ(Qxexec("/S " + install.Code()), 1);
    EXPECT_TRUE(qxbench::Exists(shared));
    EXPECT_TRUE(qxbench::Exists(font));
    EXPECT_TRUE(qxbench::ReadString(HKEY_LOCAL_MACHINE, fontKey, "Theirs (TrueType)", nullptr));
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\app.exe"));

    // The test removes the count, the font value and the font file it made.
    qxbench::DeleteValue(HKEY_LOCAL_MACHINE, sharedKey, shared);
    qxbench::DeleteValue(HKEY_LOCAL_MACHINE, fontKey, "Theirs (TrueType)");
    DeleteFileA(font.c_str());
}

TEST_F(QxexecSafety, ASecondRunWaitsForTheFirst) {
    Install& install = Small("{5A1F0C2E-6B3D-4E7A-9C18-2D4F6A8B0C06}", "QxBench Twice");
    install.WriteLog();
    // While the test owns a mutex named "qxexec " plus the product code, qxexec returns 4 and
    // leaves the files. Closing the only handle ends the mutex, and the same command then
    // succeeds.
    HANDLE running = CreateMutexA(nullptr, TRUE, ("qxexec " + install.Code()).c_str());
    ASSERT_TRUE(running);
    EXPECT_EQ(Qxexec("/S " + install.Code()), 4);
    EXPECT_TRUE(qxbench::Exists(install.App() + "\\app.exe"));
    CloseHandle(running);
    EXPECT_EQ(Qxexec("/S " + install.Code()), 0);
}

}  // namespace
