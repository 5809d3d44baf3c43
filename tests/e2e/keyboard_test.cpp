// The real setup.exe driven by keys alone: real key events through the
// system's input queue (SendInput) to the page in the foreground.
#include "support/flow_package.h"
#include "support/setup_run.h"
#include "support/wizard_driver.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

TEST(Keyboard, EscapeAsksWhereCancelIsEnabledAndEnterGoesOn) {
    std::string package = FlowPackage("keys", {"welcome.lcd", "ready.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);

    // Escape asks; Escape in the question declines it, and the page stays.
    ui::TypeKey(page->hwnd, VK_ESCAPE);
    HWND question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    ui::TypeKey(question, VK_ESCAPE);
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(question) || !IsWindowVisible(question); }, milliseconds(5000)));
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still);
    EXPECT_EQ(still->hwnd, page->hwnd);

    ui::TypeKey(page->hwnd, VK_RETURN);
    auto ready = WaitForPage(run.Process().Id(), "ready", page->hwnd);
    ASSERT_TRUE(ready) << "Enter presses Next";
    // The last page's Cancel is disabled: Escape asks nothing there.
    ui::TypeKey(ready->hwnd, VK_ESCAPE);
    EXPECT_EQ(WaitForCancelQuestion(run.Process().Id(), milliseconds(1500)), nullptr);
    // Enter past the end of the list finishes.
    ui::TypeKey(ready->hwnd, VK_RETURN);
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
}

TEST(Keyboard, EnterOnTheCancelQuestionConfirmsIt) {
    std::string package = FlowPackage("keysyes", {"welcome.lcd", "ready.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ui::TypeKey(page->hwnd, VK_ESCAPE);
    HWND question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    ui::TypeKey(question, VK_RETURN);
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled));
}

}  // namespace
}  // namespace qx::e2e
