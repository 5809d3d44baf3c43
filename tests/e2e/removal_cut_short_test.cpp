// Removals of what did not end well. An installation cancelled during its
// file copy (the cancel question confirmed) is undone by setup itself: it
// leaves neither log nor entry, so the maintenance program finds no such
// product and changes nothing. A damaged or missing log makes "/S" remove
// nothing and end with exit code 3, whatever the damage; the installation
// stays whole and is removed once its log is back.
#include "support/machine_snapshot.h"
#include "support/maintenance_run.h"
#include "support/product_test.h"
#include "support/system_readback.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

using CutShort = ProductTest;

TEST_F(CutShort, ACancelledInstallationLeavesNothingForTheRemoval) {
    Make("Cancel");
    // A run cut short registers nothing, so the maintenance program is the
    // one an earlier product placed.
    ASSERT_TRUE(PlaceMaintenanceProgram());
    const machine::Snapshot before = machine::TakeSnapshot();
    // The second payload file is held open without sharing: its copy fails
    // and the copy box holds the run in its file copy.
    const std::string source = built_.folder + "DiskImage1\\F1_readme.txt";
    HANDLE held = CreateFileA(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << source;
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        auto box = WaitForCopyBox(pid);
        ASSERT_TRUE(box) << "the copy of the held file fails";
        auto progress = CurrentPage(pid);
        ASSERT_TRUE(progress && progress->name == "progress");
        ASSERT_TRUE(Press(*progress, "Cancel"));
        auto question = WaitForQuestion(pid);
        ASSERT_TRUE(question);
        ui::ClickButton(ui::FindChildById(question->hwnd, IDOK)->hwnd);
        // The worker goes on to the next file once the box is answered, and
        // there sees the cancel.
        auto ignore = ui::FindChildByText(box->hwnd, "Ignore");
        ASSERT_TRUE(ignore);
        ui::ClickButton(ignore->hwnd);
        auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(30000));
        ASSERT_TRUE(complete);
        ASSERT_TRUE(Press(*complete, "Finish"));
        auto code = run.Process().WaitForExit(milliseconds(30000));
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled));
    }
    CloseHandle(held);

    // Setup undid what the cut-short run did: no log, no entry, no file.
    EXPECT_FALSE(FileExists(built_.logPath));
    EXPECT_FALSE(FileExists(built_.installDir + "app.exe"));
    EXPECT_FALSE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)))
        << "a run cut short is not registered";
    const Lines undone = machine::Differences(before, machine::TakeSnapshot());
    EXPECT_TRUE(undone.empty()) << JoinedLines(undone);

    // Nothing of that code is installed: the removal says so and changes nothing.
    const SilentOutcome removal = RemoveSilently(built_.productCode);
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(*removal.exitCode, 2u);
    const Lines left = machine::Differences(before, machine::TakeSnapshot());
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
    EXPECT_FALSE(FolderExists(product_.makerFolder));
}

struct Damage {
    const char* name;
    // The damaged log made from the whole one; nullptr: no log at all.
    std::string (*make)(const std::string& whole);
};

const Damage kDamages[] = {
    {"cut in its last line", [](const std::string& w) { return w.substr(0, w.size() - 9); }},
    {"cut inside a line half way",
     [](const std::string& w) { return w.substr(0, w.find("\r\n", w.size() / 2) - 1); }},
    {"garbage bytes", [](const std::string&) { return std::string("\x8f\x01QX\0\xff\xfe garbage\r\n", 17); }},
    {"a line without an equals sign",
     [](const std::string& w) {
         const std::size_t second = w.find("\r\n") + 2;
         return w.substr(0, second) + "C:\\Program Files\r\n" + w.substr(second);
     }},
    {"a NUL inside a line",
     [](const std::string& w) {
         std::string d = w;
         d[d.find("FILE=") + 7] = '\0';
         return d;
     }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"missing", nullptr},
};

TEST_F(CutShort, ADamagedOrMissingLogRemovesNothingAndSaysSo) {
    Make("Damaged");
    DeleteFileA(InstalledMaintenanceProgram().c_str());
    const machine::Snapshot before = machine::TakeSnapshot();
    ASSERT_EQ(InstallThroughWindows(built_), "");
    const std::string whole = ReadFileOrEmpty(built_.logPath);
    ASSERT_EQ(CrLfLines(whole), ProductLog(product_, built_));
    const Lines installedFiles = {built_.installDir + "app.exe", built_.installDir + "docs\\readme.txt",
                                  built_.installDir + "data\\sub\\base.dat", built_.installDir + "product.ini",
                                  product_.menuFolder + "Product\\Product.lnk", product_.desktopLink};
    const machine::Snapshot installed = machine::TakeSnapshot();
    // The machine as installed, but for the log the case damaged.
    const auto changedBeyondTheLog = [&] {
        Lines changed;
        for (const auto& line : machine::Differences(installed, machine::TakeSnapshot()))
            if (line.rfind("~ F " + built_.logPath + " (", 0) != 0 && line != "- F " + built_.logPath)
                changed.push_back(line);
        return changed;
    };
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::string bytes = damage.make ? damage.make(whole) : std::string();
        if (damage.make)
            WriteFileBytes(built_.logPath, bytes);
        else
            ASSERT_TRUE(DeleteFileA(built_.logPath.c_str()));
        const SilentOutcome removal = RemoveSilently(built_.productCode);
        ASSERT_TRUE(removal.exitCode);
        EXPECT_EQ(*removal.exitCode, 3u);
        EXPECT_TRUE(removal.visibleWindows.empty()) << *removal.visibleWindows.begin();
        if (damage.make) {
            EXPECT_EQ(ReadFileOrEmpty(built_.logPath), bytes) << "the log is kept as it is";
        }
        const Lines changed = changedBeyondTheLog();
        EXPECT_TRUE(changed.empty()) << JoinedLines(changed);
        for (const auto& file : installedFiles) EXPECT_TRUE(FileExists(file)) << file;
        EXPECT_TRUE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)));
    }
    // The installation is whole: with its log back it goes entirely.
    WriteFileBytes(built_.logPath, whole);
    const SilentOutcome removal = RemoveSilently(built_.productCode);
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(*removal.exitCode, 0u);
    const Lines left = LeftSince(before);
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
}

}  // namespace
}  // namespace qx::e2e
