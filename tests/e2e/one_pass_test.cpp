// A compressed package installs in one pass: each entry goes from file1.cab
// straight into its destination, the work folder never holding it, with the
// same Retry / Ignore / Cancel box before any byte is written. An entry whose
// content is expanded, and a cabinet not in list order, take the two-step
// path through the work folder; damage in the entries' data fails the run
// and leaves nothing installed. An upgrade keeps every file it replaces
// until it has ended: well, and the kept files go; badly, and they all come
// back, more of them than one folder of backups holds.
#include "support/deployment_run.h"
#include "support/engine_package.h"

#include "setup/base/unique_handle.h"
#include "setup/controller/exit_codes.h"
#include "tools/qxpack/cabinet_writer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

namespace qx::e2e {
namespace {

using Outcome = DeploymentOutcome;
using std::chrono::milliseconds;

const char* const kWalkDone = "Please Wait, Creating Shortcuts...";

// app.exe, docs\guide.txt and notes.txt whose content is expanded (flag 256).
EnginePackage Compressed(const std::string& name) {
    EnginePackage pkg;
    pkg.name = name;
    pkg.currentBuild = "Compressed";
    pkg.buildingExtra = "2=Yes\r\n";
    pkg.dataInf = Entry("app.exe", "<InstallDir>") + Entry("guide.txt", "<InstallDir>\\docs") +
                  Entry("notes.txt", "<InstallDir>", 256);
    pkg.payload = {{"F0_app.exe", std::string(300000, 'a') + "end"},
                   {"F1_guide.txt", "guide"},
                   {"F2_notes.txt", "installed in <InstallDir>"}};
    return pkg;
}

// The files of the run's work folder when the file walk has ended.
class WorkFolderAtWalkEnd {
public:
    WorkFolderAtWalkEnd() : before_(WorkFolders()) {}
    TraceMonitor::LineSink Sink() {
        return [this](const TraceRecord& r) {
            if (TraceMonitor::TextOf(r.line) != kWalkDone) return;
            std::lock_guard<std::mutex> lock(mutex_);
            for (const std::string& folder : WorkFolders()) {
                if (before_.count(folder)) continue;
                WIN32_FIND_DATAA found;
                HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
                if (h == INVALID_HANDLE_VALUE) continue;
                do {
                    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names_.push_back(found.cFileName);
                } while (FindNextFileA(h, &found));
                FindClose(h);
                seen_ = true;
            }
        };
    }
    bool Seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    bool Holds(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }

private:
    std::set<std::string> before_;
    std::mutex mutex_;
    std::vector<std::string> names_;
    bool seen_ = false;
};

struct SilentRunResult {
    std::optional<DWORD> exitCode;
    std::vector<std::string> texts;
    // Folders of setup's own (%TEMP%\qx*) still there after it ended.
    std::vector<std::string> leftBehind;
};

SilentRunResult RunSilently(const BuiltPackage& built, const std::string& arguments, TraceMonitor::LineSink sink = nullptr) {
    SetupRun run(built.folder, std::move(sink), arguments);
    SilentRunResult r;
    if (!run.Started()) return r;
    r.exitCode = run.Process().WaitForExit(kDeploymentRunBound);
    r.texts = run.Monitor().Texts();
    if (r.exitCode) r.leftBehind = run.NewWorkFolders();
    return r;
}

TEST(OnePass, EntriesGoStraightFromTheCabinetAndNeverThroughTheWorkFolder) {
    EnginePackage pkg = Compressed("onepass");
    // A settings file the entry keeps when it is there already: decided when
    // the cabinet comes to it, its bytes passed over.
    pkg.dataInf += Entry("state.cfg", "<InstallDir>", 32);
    pkg.payload["F3_state.cfg"] = "new state";
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    MakeFolders(built.installDir);
    WriteFileBytes(built.installDir + "state.cfg", "kept state");
    TempFolder logs("qx one pass log");
    const std::string log = logs.Path() + "run.log";
    WorkFolderAtWalkEnd work;
    const SilentRunResult r = RunSilently(built, "/S \"/LOG=" + log + "\"", work.Sink());
    ASSERT_TRUE(r.exitCode) << "the run ends by itself";
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "app.exe"), pkg.payload["F0_app.exe"]);
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "docs\\guide.txt"), "guide");
    const std::string notes = ReadFileOrEmpty(built.installDir + "notes.txt");
    EXPECT_EQ(notes.rfind("installed in ", 0), 0u) << notes;
    EXPECT_EQ(notes.find("<InstallDir>"), std::string::npos) << notes;
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "state.cfg"), "kept state");
    ASSERT_TRUE(work.Seen()) << "the walk's end was not traced";
    EXPECT_FALSE(work.Holds("F0_app.exe"));
    EXPECT_FALSE(work.Holds("F1_guide.txt"));
    // Expanded content needs a real file to read first.
    EXPECT_TRUE(work.Holds("F2_notes.txt"));
    const std::string text = ReadFileOrEmpty(log);
    EXPECT_NE(text.find("decision: the cabinet's entries are installed straight from it"), std::string::npos) << text;
    EXPECT_NE(text.find("file F0_app.exe -> " + built.installDir + "app.exe: installed\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("file F1_guide.txt -> " + built.installDir + "docs\\guide.txt: installed\r\n"),
              std::string::npos)
        << text;
    // The uninstall log names every file as the two-step path did.
    const std::string uninstallLog = ReadFileOrEmpty(built.logPath);
    for (const char* file : {"app.exe", "docs\\guide.txt", "notes.txt"})
        EXPECT_NE(uninstallLog.find("FILE=" + built.installDir + file), std::string::npos) << uninstallLog;
    EXPECT_NE(uninstallLog.find("FILEKEPT=" + built.installDir + "state.cfg"), std::string::npos) << uninstallLog;
    EXPECT_FALSE(work.Holds("F3_state.cfg"));
}

TEST(OnePass, ALockedDestinationAsksBeforeAnyByteAndRetryInstallsIt) {
    EnginePackage pkg = Compressed("onepasslocked");
    pkg.buildingExtra.clear();
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    MakeFolders(built.installDir + "docs\\");
    WriteFileBytes(built.installDir + "docs\\guide.txt", "old guide");
    unique_kernel_handle held(CreateFileA((built.installDir + "docs\\guide.txt").c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    TempFolder logs("qx one pass locked log");
    const std::string log = logs.Path() + "run.log";
    SetupRun run(built.folder, nullptr, "\"/LOG=" + log + "\"");
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    auto box = WaitForCopyBox(run.Process().Id());
    ASSERT_TRUE(box);
    // The file before it is in place, the one after it not begun, the old one whole.
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "app.exe"), pkg.payload["F0_app.exe"]);
    EXPECT_FALSE(FileExists(built.installDir + "notes.txt"));
    held.reset();
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "docs\\guide.txt"), "old guide");
    auto retry = ui::FindChildByText(box->hwnd, "Retry");
    ASSERT_TRUE(retry);
    ui::ClickButton(retry->hwnd);
    auto complete = WaitForPage(run.Process().Id(), "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete);
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "docs\\guide.txt"), "guide");
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "notes.txt").rfind("installed in ", 0), 0u);
    const std::string text = ReadFileOrEmpty(log);
    EXPECT_NE(text.find("file " + built.installDir + "docs\\guide.txt: the user chose Retry"), std::string::npos)
        << text;
    EXPECT_NE(text.find("file F1_guide.txt -> " + built.installDir + "docs\\guide.txt: installed\r\n"),
              std::string::npos)
        << text;
}

TEST(OnePass, ACabinetOutOfListOrderInstallsByteExactThroughTheWorkFolder) {
    EnginePackage pkg = Compressed("onepassorder");
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    // Another maker's cabinet: the same files, the last entry first.
    TempFolder sources("qx one pass sources");
    std::vector<PayloadFile> files;
    for (const char* name : {"F2_notes.txt", "F0_app.exe", "F1_guide.txt"}) {
        const std::string path = sources.Path() + name;
        WriteFileBytes(path, pkg.payload[name]);
        files.push_back({path, name});
    }
    std::string error;
    ASSERT_TRUE(WriteCabinet(files, built.folder + "file1.cab", &error)) << error;
    TempFolder logs("qx one pass order log");
    const std::string log = logs.Path() + "run.log";
    const SilentRunResult r = RunSilently(built, "/S \"/LOG=" + log + "\"");
    ASSERT_TRUE(r.exitCode) << "the run ends by itself";
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_TRUE(ReadFileOrEmpty(built.installDir + "app.exe") == pkg.payload["F0_app.exe"]);
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "docs\\guide.txt"), "guide");
    const std::string text = ReadFileOrEmpty(log);
    EXPECT_NE(text.find("decision: the cabinet is unpacked into the work folder first"), std::string::npos) << text;
    EXPECT_EQ(text.find("file F0_app.exe -> "), std::string::npos) << text;
}

TEST(OnePass, DamageInTheEntriesDataFailsTheRunAndLeavesNothingInstalled) {
    EnginePackage pkg = Compressed("onepassdamage");
    // Compressible, so the damage falls into compressed data of app.exe.
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\n";
    pkg.payload["F0_app.exe"] = text;
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    std::string cab = ReadFileOrEmpty(built.folder + "file1.cab");
    for (std::size_t i = cab.size() / 3; i < cab.size() * 2 / 3; ++i) cab[i] = static_cast<char>(cab[i] ^ 0x5A);
    WriteFileBytes(built.folder + "file1.cab", cab);
    const SilentRunResult r = RunSilently(built, "/S");
    ASSERT_TRUE(r.exitCode) << "the run ends by itself";
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFailed));
    EXPECT_NE(std::find(r.texts.begin(), r.texts.end(), "WalkEntries stopped"), r.texts.end());
    // Rolled back: no half file, nothing of the run left.
    EXPECT_FALSE(FileExists(built.installDir + "app.exe"));
    EXPECT_FALSE(FileExists(built.installDir + "docs\\guide.txt"));
}

// 150 files of an earlier installation, each replaced by the walk: the run
// keeps them aside in groups of folders, and a run that ends well leaves no
// group behind, while one that fails at its last entry puts every one back.
TEST(OnePass, AnUpgradeKeepsEveryFileItReplacesUntilItEnds) {
    constexpr int kFiles = 150;
    EnginePackage pkg;
    pkg.name = "onepassupgrade";
    pkg.currentBuild = "Compressed";
    pkg.buildingExtra = "2=Yes\r\n";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        pkg.dataInf += Entry(name, "<InstallDir>");
        pkg.payload["F" + std::to_string(i) + "_" + name] = "new " + std::to_string(i);
    }
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "a run that fails at its last entry" : "a run that ends well");
        EnginePackage run = pkg;
        // The list setup reads ends with a critical file the package lacks.
        if (fails) run.shippedDataInf = pkg.dataInf + Entry("missing.dll", "<InstallDir>", 16);
        Installed installed(BuildEnginePackage(run));
        const BuiltPackage& built = installed.Built();
        MakeFolders(built.installDir);
        for (int i = 0; i < kFiles; ++i)
            WriteFileBytes(built.installDir + "f" + std::to_string(i) + ".txt", "earlier " + std::to_string(i));
        const SilentRunResult r = RunSilently(built, "/S");
        ASSERT_TRUE(r.exitCode) << "the run ends by itself";
        EXPECT_EQ(*r.exitCode, static_cast<DWORD>(fails ? kExitFailed : kExitFinished));
        // The walk went through every file before the run failed, and was undone.
        EXPECT_NE(std::find(r.texts.begin(), r.texts.end(), "WalkEntries ok"), r.texts.end());
        EXPECT_EQ(std::find(r.texts.begin(), r.texts.end(), "Undoing the changes...") != r.texts.end(), fails);
        int wrong = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string expected = (fails ? "earlier " : "new ") + std::to_string(i);
            if (ReadFileOrEmpty(built.installDir + "f" + std::to_string(i) + ".txt") != expected && ++wrong < 5)
                ADD_FAILURE() << "f" << i << ".txt does not hold \"" << expected << "\"";
        }
        EXPECT_EQ(wrong, 0);
        std::string left;
        for (const std::string& folder : r.leftBehind) left += folder + "\n";
        EXPECT_EQ(left, "") << "the work folder and the backups are removed";
    }
}

}  // namespace
}  // namespace qx::e2e
