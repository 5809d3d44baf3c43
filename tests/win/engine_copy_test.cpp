// Copying one file as the worker does, with the Retry / Ignore / Cancel box
// answered through its real window: a read-only destination, a destination
// in use, each answer, a critical file, and fonts.
#include "support/engine_bench.h"

#include "setup/controller/globals.h"
#include "setup/resources/dialog_resource.h"
#include "support/page_test_host.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <future>

namespace {

using namespace enginetest;
using std::chrono::milliseconds;
namespace ui = qx::ui;

// The copy box of this process once it shows (it runs on the copying thread).
std::optional<ui::WindowInfo> WaitForCopyBox(HWND notThis = nullptr) {
    // Matches only this process's standard dialog windows with this title, for up to 15 s, and
    // gives an empty optional on timeout; notThis skips a box already answered, so the wait after
    // a Retry finds the new box rather than the old one.
    return ui::WaitForWindow(
        GetCurrentProcessId(),
        [&](const ui::WindowInfo& w) { return w.className == "#32770" && w.text == "Morvaine Quendrix" && w.hwnd != notThis; },
        milliseconds(15000));
}

// Empty when the box has no child with this id, so the text check fails with a readable difference
// instead of dereferencing nothing.
std::string TextOf(HWND box) {
    auto text = ui::FindChildById(box, 1000);
    return text ? text->text : std::string();
}

// False both when no button has this caption and when it is hidden, so the critical-file checks
// hold either way.
bool Visible(HWND box, const std::string& caption) {
    auto b = ui::FindChildByText(box, caption);
    return b && b->visible;
}

// Clicks the real button window, so the box's own command handling decides the answer, as it would
// for a user.
void Press(HWND box, const std::string& caption) {
    auto b = ui::FindChildByText(box, caption);
    ASSERT_TRUE(b) << caption;
    ui::ClickButton(b->hwnd);
}

// A destination another program holds open without sharing.
class InUse {
public:
    // Share mode 0 makes every other open of the file fail while the handle is held; OPEN_EXISTING
    // never creates the file, and a failed open leaves INVALID_HANDLE_VALUE, which Held reports.
    explicit InUse(const std::string& path)
        : h_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~InUse() { Release(); }
    bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
    // Can be called any number of times: the handle is reset after closing, so an early Release
    // followed by the destructor closes it only once.
    void Release() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// Each test gets a fresh bench; the source and destination hold different texts, so reading the
// destination afterwards shows which copy ended in place.
struct CopyCase : ::testing::Test {
    EngineBench bench;
    std::string source, destination;
    void SetUp() override {
        source = bench.work + "F0_app.dat";
        destination = bench.install + "app.dat";
        WriteBytes(source, "new content");
        WriteBytes(destination, "old content");
    }
    // The copy runs on its own thread because a box it shows waits for an answer on that thread;
    // the test thread stays free to find and press it.
    std::future<int> CopyOnWorker(bool critical = false) {
        return std::async(std::launch::async,
                          [this, critical] { return bench.engine.CopyOneFile(source, destination, critical); });
    }
};

TEST_F(CopyCase, AReadOnlyDestinationIsReplacedWithoutAsking) {
    SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    auto result = CopyOnWorker();
    // Ready within 15 s means the copy finished without any box waiting for an answer.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(15)), std::future_status::ready) << "no box is shown";
    EXPECT_EQ(result.get(), 1);
    EXPECT_EQ(ReadBytes(destination), "new content");
    EXPECT_FALSE(GetFileAttributesA(destination.c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(CopyCase, InUseAsksAndRetryCopiesOnceTheFileIsFree) {
    InUse lock(destination);
    ASSERT_TRUE(lock.Held());
    auto result = CopyOnWorker();
    auto box = WaitForCopyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(box->hwnd), "Quendrix can't copy the file:\r\n" + destination + "\r\nWhat you would like to do ?");
    EXPECT_TRUE(Visible(box->hwnd, "Retry") && Visible(box->hwnd, "Ignore") && Visible(box->hwnd, "Cancel"));
    std::string shots = pagetest::BuildPath("artifacts");
    CreateDirectoryA(shots.c_str(), nullptr);
    ui::SaveWindowImage(box->hwnd, shots + "\\engine-copy-box.bmp");
    // Retry while the file is still held asks again.
    Press(box->hwnd, "Retry");
    // Waits for the first box to close before looking for the next one, so the second wait cannot
    // find the box just answered.
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(box->hwnd); }, milliseconds(10000)));
    auto again = WaitForCopyBox(box->hwnd);
    ASSERT_TRUE(again) << "a retry that fails asks again";
    // Once the file is freed, the second Retry can succeed, and the copy returns 1.
    lock.Release();
    Press(again->hwnd, "Retry");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(15)), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    EXPECT_EQ(ReadBytes(destination), "new content");
    // Retry leaves the run flag at -1, while Cancel sets it to kFlagOn.
    EXPECT_EQ(qx::g_RunFinished.load(), -1);
    EXPECT_TRUE(IsFolder(bench.work));
}

TEST_F(CopyCase, IgnoreGoesOnAndLeavesTheDestinationAsItWas) {
    InUse lock(destination);
    auto result = CopyOnWorker();
    auto box = WaitForCopyBox();
    ASSERT_TRUE(box);
    Press(box->hwnd, "Ignore");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(15)), std::future_status::ready);
    EXPECT_EQ(result.get(), 2) << "not copied, and the run goes on";
    // Released only after the copy has returned, so the destination can be read and must still
    // hold the old text.
    lock.Release();
    EXPECT_EQ(ReadBytes(destination), "old content");
    EXPECT_EQ(qx::g_RunFinished.load(), -1) << "the run goes on";
    EXPECT_TRUE(IsFolder(bench.work));
}

TEST_F(CopyCase, CancelAbortsTheRunAndRemovesTheWorkFolder) {
    InUse lock(destination);
    auto result = CopyOnWorker();
    auto box = WaitForCopyBox();
    ASSERT_TRUE(box);
    Press(box->hwnd, "Cancel");
    // A longer bound than for Ignore, since Cancel also ends the run and removes the work folder
    // before the copy returns.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(qx::g_RunFinished.load(), qx::kFlagOn);
    EXPECT_FALSE(IsFolder(bench.work)) << "the temporary files are removed";
    lock.Release();
    EXPECT_EQ(ReadBytes(destination), "old content");
}

TEST_F(CopyCase, EscapeCountsAsCancel) {
    InUse lock(destination);
    auto result = CopyOnWorker();
    auto box = WaitForCopyBox();
    ASSERT_TRUE(box);
    // Posting IDCANCEL as a command is what a dialog gets for Escape; it must end the same way
    // Cancel does, with 0 and the run flag on.
    PostMessageA(box->hwnd, WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(qx::g_RunFinished.load(), qx::kFlagOn);
}

TEST_F(CopyCase, ACriticalFileOffersOnlyCancelAndAborts) {
    InUse lock(destination);
    auto result = CopyOnWorker(true);
    auto box = WaitForCopyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(box->hwnd), "Quendrix will abort installation, the file:\r\n" + destination + "\r\nCan't be installed.");
    EXPECT_FALSE(Visible(box->hwnd, "Retry"));
    EXPECT_FALSE(Visible(box->hwnd, "Ignore"));
    EXPECT_TRUE(Visible(box->hwnd, "Cancel"));
    // The hidden Retry does nothing even when its command arrives.
    PostMessageA(box->hwnd, WM_COMMAND, IDC_RETRY, 0);
    // A predicate that is never true turns this into a 300 ms pause, giving the box time to handle
    // the posted Retry before the check that it is still open.
    ui::WaitUntil([] { return false; }, milliseconds(300));
    ASSERT_TRUE(IsWindow(box->hwnd));
    Press(box->hwnd, "Cancel");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(qx::g_RunFinished.load(), qx::kFlagOn);
    EXPECT_FALSE(IsFolder(bench.work));
}

TEST_F(CopyCase, AMissingSourceAsksToo) {
    DeleteFileA(source.c_str());
    auto result = CopyOnWorker();
    auto box = WaitForCopyBox();
    ASSERT_TRUE(box);
    Press(box->hwnd, "Ignore");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(15)), std::future_status::ready);
    EXPECT_EQ(result.get(), 2) << "not copied, and the run goes on";
    // The file there was kept aside before the copy; the failed copy puts
    // it back where it was.
    EXPECT_EQ(ReadBytes(destination), "old content");
}

// Hidden but not read-only, so the copy goes through without a box and the attribute can be
// checked after the rollback.
TEST_F(CopyCase, AReplacedFileIsKeptAsideAndARollbackGivesItBack) {
    SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_HIDDEN);
    auto result = CopyOnWorker();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(15)), std::future_status::ready) << "no box is shown";
    EXPECT_EQ(result.get(), 1);
    EXPECT_EQ(ReadBytes(destination), "new content");
    // The rollback must bring back both the earlier content and its hidden attribute.
    bench.engine.RollBack();
    EXPECT_EQ(ReadBytes(destination), "old content");
    EXPECT_TRUE(GetFileAttributesA(destination.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "and its attributes";
}

std::string FontValueAndRemove(const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                      KEY_READ | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return "<no key>";
    char data[MAX_PATH] = "";
    DWORD size = sizeof data;
    const LONG r = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? std::string(data) : "<none>";
}

// A font is written to the destination and also beside its source in the work folder under its
// name without the prefix, and it is registered by file name.
TEST(EngineFontCopy, AFontIsCopiedLoadedFromBesideItsSourceAndRegistered) {
    EngineBench bench;
    const std::string fonts = bench.install + "Fonts\\";
    CreateDirectoryA(fonts.c_str(), nullptr);
    const std::string source = bench.work + "F4_qxengine_copy_font.ttf";
    WriteBytes(source, "not really a font");
    EXPECT_EQ(bench.engine.CopyOneFile(source, fonts + "qxengine_copy_font.ttf", false), 1);
    EXPECT_EQ(ReadBytes(fonts + "qxengine_copy_font.ttf"), "not really a font");
    EXPECT_TRUE(IsFile(bench.work + "qxengine_copy_font.ttf")) << "the copy under the font's own name";
    EXPECT_EQ(FontValueAndRemove("qxengine_copy_font.ttf"), "qxengine_copy_font.ttf");
}

TEST(EngineFontCopy, AFailedFontCopyIsNotReported) {
    EngineBench bench;
    const std::string fonts = bench.install + "Fonts\\";
    CreateDirectoryA(fonts.c_str(), nullptr);
    // No source: neither copy works, no box shows, the run goes on.
    auto result = std::async(std::launch::async, [&] {
        return bench.engine.CopyOneFile(bench.work + "F5_none.ttf", fonts + "none.ttf", true);
    });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(15)), std::future_status::ready);
    // Although the call passes critical = true, a font copy that fails returns 2 and registers
    // nothing, where a critical ordinary file returns 0 and ends the run.
    EXPECT_EQ(result.get(), 2) << "not copied, and the run goes on";
    EXPECT_EQ(FontValueAndRemove("none.ttf"), "<none>");
}

}  // namespace
