// The keyboard during the copy: the wait that serves the windows while the
// worker copies gives the page its keys, so Escape asks the cancel question
// there as the Cancel button does. Real key events (SendInput) to the
// Progress page while a held file keeps the worker in its copy.
#include "support/product_test.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

class KeyboardCopy : public ProductTest {};

TEST_F(KeyboardCopy, EscapeDuringTheCopyAsksTheCancelQuestion) {
    Make("KeysCopy");
    // The second payload file held open without sharing: its copy fails and
    // the copy box holds the worker while the page waits for it.
    HANDLE held = CreateFileA((built_.folder + "DiskImage1\\F1_readme.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        auto box = WaitForCopyBox(pid);
        ASSERT_TRUE(box);
        auto progress = CurrentPage(pid);
        ASSERT_TRUE(progress && progress->name == "progress");
        ui::TypeKey(progress->hwnd, VK_ESCAPE);
        auto question = WaitForQuestion(pid);
        ASSERT_TRUE(question) << "Escape during the copy asks, as the Cancel button does";
        ui::ClickButton(ui::FindChildById(question->hwnd, IDOK)->hwnd);
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
        auto ignore = ui::FindChildByText(box->hwnd, "Ignore");
        ASSERT_TRUE(ignore);
        ui::ClickButton(ignore->hwnd);
        auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(60000));
        ASSERT_TRUE(complete) << "the cancelled run ends on the Complete page";
        ASSERT_TRUE(Press(*complete, "Finish"));
        auto exit = run.Process().WaitForExit(milliseconds(15000));
        ASSERT_TRUE(exit);
        EXPECT_EQ(*exit, static_cast<DWORD>(kExitCancelled));
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
}

}  // namespace
}  // namespace qx::e2e
