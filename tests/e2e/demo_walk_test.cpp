// The bundled demo package, built as tools/demo.sh builds it (the envelope
// program in file1.cab) and walked page by page through
// setup.exe's real windows to Finish; every page is kept as a screenshot. The
// walk installs the program for real: its files and folders under Program
// Files, the uninstall log, and Launch on the Complete page starts the
// installed program in its own folder.
#include "support/demo_package.h"
#include "support/engine_package.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

constexpr const char* kDemoCode = "{6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}";

std::optional<ui::WindowInfo> VisiblePage(DWORD pid, HWND notThis) {
    for (const auto& w : ui::TopLevelWindows(pid))
        if (w.className == "#32770" && w.hwnd != notThis && w.text == "Trombela Setup") return w;
    return std::nullopt;
}

std::optional<ui::WindowInfo> ForwardButton(HWND page) {
    for (const char* label : {"&Install", "&Next >", "&Finish"}) {
        auto b = ui::FindChildByText(page, label);
        if (b && b->visible && b->enabled) return b;
    }
    return std::nullopt;
}

// The installed program's window, found by its class in any process.
HWND FindTrombelaWindow() {
    HWND found = FindWindowA("Tkoperta_f", nullptr);
    return found && IsWindowVisible(found) ? found : nullptr;
}

// Ends the program the walk started, by its process, whatever the test's
// outcome: the program closes only through its own button and question.
struct CloseTrombelaAtEnd {
    ~CloseTrombelaAtEnd() {
        for (int i = 0; i < 5; ++i) {
            HWND w = FindWindowA("Tkoperta_f", nullptr);
            if (!w) return;
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
            if (!process) return;
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
};

TEST(DemoPackage, WalksEveryPageToFinishInstallsTheProgramAndLaunchesIt) {
    const DemoBuild demo = BuildDemoPackage("walk");
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    const std::string& package = demo.package;
    const std::string& programBytes = demo.programBytes;

    const std::string installDir = ProgramFilesFolder() + "\\Morvaine\\Trombela\\";
    const std::string logPath = WindowsFolder() + "\\Installer\\" + kDemoCode + "\\uninstall.log";
    CloseTrombelaAtEnd closer;
    RemoveFolderTree(installDir);
    DeleteFileA(logPath.c_str());

    const std::string shots = ArtifactFolder("demo");
    // Pictures of an earlier walk must not pass for this one's.
    RemoveFolderTree(shots);
    CreateDirectoryA(shots.c_str(), nullptr);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    HWND last = nullptr;
    int pages = 0;
    bool finished = false;
    for (int step = 0; step < 20 && !finished; ++step) {
        std::optional<ui::WindowInfo> page;
        ASSERT_TRUE(ui::WaitUntil([&] { return (page = VisiblePage(run.Process().Id(), last)).has_value(); },
                                  milliseconds(15000)))
            << "no new page after page " << pages;
        ++pages;
        last = page->hwnd;
        ui::WaitUntil([] { return false; }, milliseconds(500));  // let it paint
        char name[32];
        std::snprintf(name, sizeof name, "page%02d.bmp", pages);
        // The progress page ends itself once the run is over; it may be gone already.
        if (IsWindowVisible(page->hwnd)) ui::SaveWindowImage(page->hwnd, shots + name);
        if (auto typical = ui::FindChildByText(page->hwnd, "Typical")) ui::ClickButton(typical->hwnd);
        // The licence page keeps Next disabled until the licence is accepted.
        if (auto accept = ui::FindChildByText(page->hwnd, "I accept the terms in the license agreement"))
            ui::ClickButton(accept->hwnd);
        auto forward = ForwardButton(page->hwnd);
        if (!forward) {
            ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindowVisible(page->hwnd); }, milliseconds(30000)))
                << "page " << pages << " has no way forward and stays";
            continue;
        }
        finished = forward->text == "&Finish";
        if (finished) {
            // The run succeeded, so the Complete page offers the launch, ticked.
            auto launch = ui::FindChild(page->hwnd, [](const ui::WindowInfo& w) {
                return w.className == "Button" && w.visible && w.text == "Launch the program";
            });
            EXPECT_TRUE(launch) << "the launch box shows after a run that succeeded";
        }
        ui::ClickButton(forward->hwnd);
    }
    EXPECT_TRUE(finished);
    // Ten listed pages; Typical skips the custom set-up page and the progress
    // page passes by itself, but may still be caught on screen.
    EXPECT_GE(pages, 8);
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);

    // Installed for real.
    EXPECT_EQ(ReadFileBytes(installDir + "trombela.exe"), programBytes);
    for (const char* folder : {"Admini", "FONT"})
        EXPECT_NE(GetFileAttributesA((installDir + folder).c_str()), INVALID_FILE_ATTRIBUTES) << folder;
    EXPECT_EQ(CrLfLines(ReadFileBytes(logPath)),
              (Lines{"TOTALFILE=3", "DIR=" + installDir, "DIR=" + installDir, "DIR=" + installDir + "Admini",
                     "DIR=" + installDir + "FONT", "FILE=" + installDir + "trombela.exe"}));
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is gone";

    // Launch: the installed program runs in its own folder, where it keeps
    // its settings.
    HWND trombela = nullptr;
    ASSERT_TRUE(ui::WaitUntil([&] { return (trombela = FindTrombelaWindow()) != nullptr; }, milliseconds(30000)))
        << "Finish starts the installed program";
    EXPECT_TRUE(ui::WaitUntil([&] { return FileExists(installDir + "Admini\\siec.dat"); }, milliseconds(15000)))
        << "the program that runs is the one in " << installDir;
    ui::WaitUntil([] { return false; }, milliseconds(1500));  // let it paint
    ui::SaveWindowImage(GetDesktopWindow(), shots + "trombela-launched.bmp");
}

}  // namespace
}  // namespace qx::e2e
