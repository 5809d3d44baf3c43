// A destination file in use during a real run: the Retry / Ignore / Cancel box
// appears on the worker's thread and each answer does what it says; a
// critical file can only be cancelled; and the Progress page's own Cancel
// during the copy stops the run cleanly. A run stopped either way is undone
// and ends on the Complete page.
#include "support/engine_package.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

const std::string kCancelledText = "The installation of Trombela was cancelled. Your computer was left unchanged.";
const std::string kFailedText = "The installation of Trombela failed. Your computer was left unchanged.";
// The texts the Complete page may show; PageTextAmong reports which one the page holds.
const std::vector<std::string> kOutcomes = {"Setup completed", "Trombela was not installed.", kCancelledText,
                                            kFailedText};

// Held open without sharing, as a running program holds its own file.
class HeldFile {
public:
    // Share mode 0 refuses every other open of the file; if it cannot be opened, the handle is
    // INVALID_HANDLE_VALUE and Held reports false.
    explicit HeldFile(const std::string& path)
        : h_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { Release(); }
    bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
    // Resets the handle after closing it, so a second call or the destructor does not close it
    // again.
    void Release() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// HeldFile sits behind unique_ptr, so returning Locked moves the one open handle instead of
// copying HeldFile.
struct Locked {
    BuiltPackage built;
    std::unique_ptr<HeldFile> held;
};

// first.txt, locked.txt (already installed and held open), last.txt.
Locked PackageWithALockedFile(const std::string& name, int lockedFlags) {
    EnginePackage pkg;
    pkg.name = name;
    // lockedFlags reaches locked.txt's entry only: 0 for an ordinary file, 16 for the critical
    // one.
    pkg.dataInf = Entry("first.txt", "<InstallDir>") + Entry("locked.txt", "<InstallDir>", lockedFlags) +
                   Entry("last.txt", "<InstallDir>");
    pkg.payload = {{"F0_first.txt", "first"}, {"F1_locked.txt", "new locked"}, {"F2_last.txt", "last"}};
    Locked l;
    l.built = BuildEnginePackage(pkg);
    // Leftovers of an earlier run are removed before the old locked.txt is written and held open.
    CleanUp(l.built);
    MakeFolders(l.built.installDir);
    WriteFileBytes(l.built.installDir + "locked.txt", "old locked");
    l.held = std::make_unique<HeldFile>(l.built.installDir + "locked.txt");
    return l;
}

void Answer(HWND box, const std::string& caption) {
    // Only a visible button counts, since the critical box keeps Retry and Ignore hidden.
    auto button = ui::FindChildByText(box, caption);
    ASSERT_TRUE(button && button->visible) << caption;
    ui::ClickButton(button->hwnd);
}

TEST(EngineCopyBox, RetryInstallsOnceTheFileIsFree) {
    Locked l = PackageWithALockedFile("retry", 0);
    ASSERT_TRUE(l.held->Held());
    SetupRun run(l.built.folder);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    auto box = WaitForCopyBox(run.Process().Id());
    ASSERT_TRUE(box);
    // Control 1000 carries the box's message; the path it names is the destination, not the source
    // in the package.
    auto text = ui::FindChildById(box->hwnd, 1000);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text,
              "Quendrix can't copy the file:\r\n" + l.built.installDir + "locked.txt\r\nWhat you would like to do ?");
    ui::SaveWindowImage(box->hwnd, ArtifactFolder("engine") + "copy-box.bmp");
    // The file is freed before Retry, so the second attempt can write it.
    l.held->Release();
    Answer(box->hwnd, "Retry");
    // page->hwnd is passed as the window not to accept, so only a page other than the welcome page
    // ends the wait.
    auto complete = WaitForPage(run.Process().Id(), "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete);
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");
    EXPECT_EQ(ReadFileOrEmpty(l.built.installDir + "locked.txt"), "new locked");
    EXPECT_EQ(ReadFileOrEmpty(l.built.installDir + "last.txt"), "last");
    CleanUp(l.built);
}

TEST(EngineCopyBox, IgnoreKeepsTheOldFileNamesItAsKeptAndGoesOn) {
    Locked l = PackageWithALockedFile("ignore", 0);
    SetupRun run(l.built.folder);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    auto box = WaitForCopyBox(run.Process().Id());
    ASSERT_TRUE(box);
    Answer(box->hwnd, "Ignore");
    auto complete = WaitForPage(run.Process().Id(), "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete);
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");
    // Released only once Complete shows, so the file stayed held for the whole run.
    l.held->Release();
    EXPECT_EQ(ReadFileOrEmpty(l.built.installDir + "locked.txt"), "old locked");
    EXPECT_EQ(ReadFileOrEmpty(l.built.installDir + "last.txt"), "last");
    const std::string d = l.built.installDir;
    // locked.txt is logged as FILEKEPT rather than FILE, while TOTALFILE still counts all three
    // entries.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(l.built.logPath)),
              (Lines{"TOTALFILE=3", "DIR=" + d, "DIR=" + d, "FILE=" + d + "first.txt", "FILEKEPT=" + d + "locked.txt",
                     "FILE=" + d + "last.txt"}))
        << "the file the run did not write is not the product's to remove";
    CleanUp(l.built);
}

// The run stopped at the locked file and was undone; setup ends, after
// Finish, with the code a deployment tool reads for this way out.
void ExpectCancelled(SetupRun& run, const Locked& l, HWND notThis, SetupExitCode exitCode) {
    auto complete = WaitForPage(run.Process().Id(), "complete", notThis, milliseconds(30000));
    ASSERT_TRUE(complete);
    // kExitFailed expects the failed text; any other code expects the cancelled one.
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), exitCode == kExitFailed ? kFailedText : kCancelledText);
    // An undone run offers no program to launch.
    EXPECT_FALSE(ui::FindChildByText(complete->hwnd, "Launch the program")->visible);
    EXPECT_FALSE(FileExists(l.built.installDir + "first.txt")) << "what the run installed goes again";
    EXPECT_FALSE(FileExists(l.built.installDir + "last.txt")) << "nothing after the cancelled file";
    EXPECT_FALSE(FileExists(l.built.logPath)) << "an undone run leaves no log";
    const auto texts = run.Monitor().Texts();
    EXPECT_EQ(CountOf(texts, "Please Wait, Creating Shortcuts..."), 0) << "the later phases do not run";
    EXPECT_EQ(CountOf(texts, "Finishing settings..."), 0);
    // Copying starts, then the tree is removed, and the later markers must follow in this order.
    EXPECT_TRUE(InOrder(texts, {"Please Wait, Copying Files...", "DEL TREE OK!", "m2", "f1"}));
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is removed";
    // Setup ends only after Finish, so the exit code is read after pressing it.
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(exitCode));
}

TEST(EngineCopyBox, CancelStopsTheRunAndTheCompletePageSaysSo) {
    Locked l = PackageWithALockedFile("cancel", 0);
    SetupRun run(l.built.folder);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    auto box = WaitForCopyBox(run.Process().Id());
    ASSERT_TRUE(box);
    Answer(box->hwnd, "Cancel");
    ExpectCancelled(run, l, page->hwnd, kExitCancelled);
    // Released after the checks, so the undo ran while the file was still held, and the file keeps
    // its old bytes.
    l.held->Release();
    EXPECT_EQ(ReadFileOrEmpty(l.built.installDir + "locked.txt"), "old locked");
    CleanUp(l.built);
}

TEST(EngineCopyBox, ACriticalFileOffersOnlyCancel) {
    // Flag 16 makes locked.txt the critical file, whose box offers Cancel alone.
    Locked l = PackageWithALockedFile("critical", 16);
    SetupRun run(l.built.folder);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    auto box = WaitForCopyBox(run.Process().Id());
    ASSERT_TRUE(box);
    auto text = ui::FindChildById(box->hwnd, 1000);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text,
              "Quendrix will abort installation, the file:\r\n" + l.built.installDir + "locked.txt\r\nCan't be installed.");
    // Both buttons exist in the box but are hidden.
    EXPECT_FALSE(ui::FindChildByText(box->hwnd, "Retry")->visible);
    EXPECT_FALSE(ui::FindChildByText(box->hwnd, "Ignore")->visible);
    Answer(box->hwnd, "Cancel");
    // A critical file that cannot be installed fails the installation.
    ExpectCancelled(run, l, page->hwnd, kExitFailed);
    CleanUp(l.built);
}

TEST(EngineCopyBox, ThePagesCancelDuringTheCopyStopsAtTheNextFileAndCleansUp) {
    Locked l = PackageWithALockedFile("pagecancel", 0);
    SetupRun run(l.built.folder);
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    // The worker waits in the copy box: the run is certainly in its copy phase.
    auto box = WaitForCopyBox(pid);
    ASSERT_TRUE(box);
    // While the worker waits in the box, the page on show is still Progress.
    auto progress = CurrentPage(pid);
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->name, "progress");
    ASSERT_TRUE(Press(*progress, "Cancel"));
    // The page's Cancel asks for confirmation first; IDOK confirms it.
    auto question = WaitForQuestion(pid);
    ASSERT_TRUE(question);
    ui::ClickButton(ui::FindChildById(question->hwnd, IDOK)->hwnd);
    // The process waits for the worker, which goes on to the next file only
    // once the box is answered, and then sees the cancel.
    ui::WaitUntil([] { return false; }, milliseconds(500));
    EXPECT_TRUE(run.Process().Running()) << "the process does not end under a copy";
    // Answering the box lets the worker go on to the next file, where it meets the confirmed
    // cancel.
    Answer(box->hwnd, "Ignore");
    // The run is undone and ends on the Complete page, as cancelled.
    auto complete = WaitForPage(run.Process().Id(), "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete) << "the confirmed cancel ends on the Complete page";
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), kCancelledText);
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(30000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled)) << "the confirmed cancel ends the process as cancelled";
    EXPECT_FALSE(FileExists(l.built.installDir + "last.txt"));
    EXPECT_FALSE(FileExists(l.built.installDir + "first.txt")) << "what the run installed goes again";
    EXPECT_FALSE(FileExists(l.built.logPath)) << "an undone run leaves no log";
    const auto texts = run.Monitor().Texts();
    EXPECT_EQ(CountOf(texts, "Please Wait, Creating Shortcuts..."), 0);
    // After copying begins, StartCopyNowTH 2, the removal of temporary files and the tree removal
    // must come in this order.
    EXPECT_TRUE(InOrder(texts, {"Please Wait, Copying Files...", "StartCopyNowTH 2", "Removing temporary files...",
                                "DEL TREE OK!", "m2"}));
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is removed";
    CleanUp(l.built);
}

}  // namespace
}  // namespace qx::e2e
