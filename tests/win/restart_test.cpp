// The restart after Finish: the shutdown privilege is asked for before the
// forced reboot, through the seam over the two calls (a real reboot would end
// the test bench), and the question's two answers.
#include "setup/controller/globals.h"
#include "setup/controller/restart.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace qx {
namespace {

using std::chrono::milliseconds;

// Stands in for the two system calls: each call is appended to calls as text in call order, and
// the answer comes from the two flags, so no privilege is touched and nothing reboots.
class RecordingRestart : public RestartSystem {
public:
    bool EnablePrivilege(const char* name) override {
        calls.push_back(std::string("privilege ") + name);
        return privilegeGranted;
    }
    bool RequestExit(UINT flags) override {
        calls.push_back("exit " + std::to_string(flags));
        return exitAccepted;
    }
    std::vector<std::string> calls;
    bool privilegeGranted = true, exitAccepted = true;
};

// The text the recorder writes for a forced reboot: the combined EWX_REBOOT | EWX_FORCE flags
// printed as a decimal number after "exit ".
const std::string kReboot = "exit " + std::to_string(EWX_REBOOT | EWX_FORCE);

TEST(Restart, AsksForTheShutdownPrivilegeBeforeTheReboot) {
    RecordingRestart system;
    EXPECT_TRUE(RestartComputer(system));
    // The vector comparison checks both the order and the count, so the privilege call must come
    // first and each call must happen exactly once.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"privilege SeShutdownPrivilege", kReboot}));
}

TEST(Restart, TriesTheRebootWhenThePrivilegeIsRefused) {
    // Systems without tokens refuse the privilege call but need none.
    RecordingRestart system;
    system.privilegeGranted = false;
    system.exitAccepted = false;
    // The privilege refusal does not stop the exit call; the result follows only the refused exit.
    EXPECT_FALSE(RestartComputer(system));
    EXPECT_EQ(system.calls, (std::vector<std::string>{"privilege SeShutdownPrivilege", kReboot}));
}

// Asks PrivilegeCheck whether the current process token holds the named privilege enabled. A
// failed open, lookup or check gives false, and the token is closed once it has been opened.
bool PrivilegeEnabled(const char* name) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    PRIVILEGE_SET set = {};
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    BOOL held = FALSE;
    // The && skips PrivilegeCheck when the lookup fails, and held then stays FALSE.
    const bool ok = LookupPrivilegeValueA(nullptr, name, &set.Privilege[0].Luid) &&
                    PrivilegeCheck(token, &set, &held);
    CloseHandle(token);
    return ok && held;
}

// Uses the real call, not the seam: afterwards the token must show the privilege, and an unknown
// name must fail.
TEST(Restart, TheRealPrivilegeCallEnablesItInTheToken) {
    EXPECT_TRUE(EnableProcessPrivilege(kShutdownPrivilege));
    EXPECT_TRUE(PrivilegeEnabled(kShutdownPrivilege));
    EXPECT_FALSE(EnableProcessPrivilege("SeNoSuchPrivilegeAtAll"));
}

// Answers the question box (by button id), then, if given, the message box.
std::future<std::string> Answer(int questionButton, bool expectFailureBox) {
    // Runs on its own thread because AskToRestart blocks the test thread in the question box;
    // std::launch::async forces a new thread rather than deferred running.
    return std::async(std::launch::async, [=] {
        // Waits up to ten seconds for a window of this process with the standard dialog class
        // "#32770" and the question's title.
        auto question = ui::WaitForWindow(
            GetCurrentProcessId(),
            [](const ui::WindowInfo& w) { return w.className == "#32770" && w.text == "Morvaine Quendrix"; },
            milliseconds(10000));
        if (!question) return std::string("no question");
        std::string text;
        // Reads the text of control 1000 before the click, while the box still exists.
        if (auto label = ui::FindChildById(question->hwnd, 1000)) text = label->text;
        ui::ClickButton(ui::FindChildById(question->hwnd, questionButton)->hwnd);
        if (!expectFailureBox) return text;
        const HWND asked = question->hwnd;
        // Waits for the question to close so that the next message box found is the failure box;
        // the hwnd check below rejects the question if it is found anyway.
        ui::WaitUntil([&] { return !IsWindow(asked); }, milliseconds(5000));
        auto box = ui::WaitForMessageBox(GetCurrentProcessId(), milliseconds(10000));
        if (!box || box->hwnd == question->hwnd) return std::string("no failure box");
        // The '|' separator lets a test search for the failure box's text on its own.
        text += "|" + box->text;
        ui::AnswerMessageBox(*box, "OK");
        return text;
    });
}

TEST(Restart, YesRestartsThroughTheSeam) {
    RecordingRestart system;
    auto answer = Answer(IDOK, false);
    AskToRestart(nullptr, "Restart now?", system);
    // get() waits until the answering thread is done before the recorded calls are checked.
    answer.get();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"privilege SeShutdownPrivilege", kReboot}));
}

TEST(Restart, AFailedRestartSaysSo) {
    RecordingRestart system;
    system.exitAccepted = false;
    auto answer = Answer(IDOK, true);
    AskToRestart(nullptr, "Restart now?", system);
    const std::string seen = answer.get();
    EXPECT_NE(seen.find("|Can't restart! Please restart manually your computer!"), std::string::npos) << seen;
}

TEST(Restart, NoLeavesTheComputerAlone) {
    RecordingRestart system;
    auto answer = Answer(IDCANCEL, false);
    AskToRestart(nullptr, "Restart now?", system);
    answer.get();
    // Cancel makes no seam call at all, not even the privilege request.
    EXPECT_TRUE(system.calls.empty());
}

}  // namespace
}  // namespace qx
