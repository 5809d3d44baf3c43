// The folder picker through its real window: a typed folder checked when OK
// is pressed, with the message each refusal shows and the answers a user
// gives, folders made level by level, and the browser's own selection.
#include "setup/dialogs/path_dialog.h"
#include "tools/ui_driver/ui_driver.h"

#include "support/page_test_host.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <future>
#include <utility>

namespace qx {
namespace {

using std::chrono::milliseconds;

constexpr char kCaption[] = "Morvaine Quendrix";

struct Outcome {
    int result = 0;
    std::string path;
};

// True only when the path exists and is a directory; a plain file at the path gives false, which
// the test of an uncreatable folder relies on.
bool IsFolder(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Deletes a folder with everything under it and shows no prompts or error boxes. pFrom must end in
// two zero characters, so the appended '\0' plus the string's own terminator supply them. The
// result is not checked, so an absent folder is simply left absent.
void RemoveTree(const std::string& path) {
    SHFILEOPSTRUCTA op{};
    std::string from = path + '\0';
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

// A drive letter the machine does not have.
std::string MissingDrive() {
    // Probes Q through Y in order and returns the first letter whose root GetDriveTypeA reports as
    // DRIVE_NO_ROOT_DIR, or an empty string when all nine are present.
    for (char d = 'Q'; d <= 'Y'; ++d) {
        const std::string root = std::string(1, d) + ":\\";
        if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return std::string(1, d);
    }
    return "";
}

// One picker run on a thread of its own, as the page's click runs it, driven
// from the test's thread as a user would drive it.
class Picker {
public:
    // withOwner: the picker gets an owner window of its own thread, as the
    // page that runs it is.
    explicit Picker(const std::string& initial = "", bool withOwner = false) {
        // The dialog's modal loop runs on its own std::async thread, so the test thread stays free
        // to find, type into and answer the dialog. OLE is initialised on that thread because the
        // shell folder browser uses COM. The owner window is made on the same thread, as a page's
        // window would be.
        outcome_ = std::async(std::launch::async, [this, initial, withOwner] {
            OleInitialize(nullptr);
            HWND owner = nullptr;
            if (withOwner)
                owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
            // Written on the picker thread and read on the test thread, hence the atomic.
            owner_ = owner;
            Outcome o;
            {
                CPathDialog dialog(kCaption, "Choose destination directory...", initial, owner);
                o.result = dialog.Run();
                o.path = dialog.SelectedPath();
            }
            if (owner) {
                ownerEnabledAfter_ = IsWindowEnabled(owner) != FALSE;
                DestroyWindow(owner);
            }
            OleUninitialize();
            return o;
        });
        // Waits up to 15 s for a dialog-class window carrying kCaption. If none appears, browser_
        // stays null and each test's ASSERT_NE on Browser() stops it.
        auto w = ui::WaitForWindow(
            GetCurrentProcessId(),
            [](const ui::WindowInfo& i) { return i.className == "#32770" && i.text == kCaption; }, milliseconds(15000));
        if (w) browser_ = w->hwnd;
    }
    ~Picker() {
        // Covers a test that stopped early, such as on a failed assertion: if the thread has not
        // finished, Cancel is posted so Run can return, and the wait is then bounded at 10 s.
        // After Result() has been called the future is no longer valid, so both steps are skipped.
        if (outcome_.valid() && outcome_.wait_for(std::chrono::seconds(0)) != std::future_status::ready && browser_)
            PostMessageA(browser_, WM_COMMAND, IDCANCEL, 0);
        if (outcome_.valid()) outcome_.wait_for(std::chrono::seconds(10));
    }

    HWND Browser() const { return browser_; }
    HWND Owner() const { return owner_; }
    bool OwnerEnabledAfter() const { return ownerEnabledAfter_; }
    HWND Edit() const { return GetDlgItem(browser_, kPathEditId); }
    HWND Ok() const { return GetDlgItem(browser_, IDOK); }
    std::string EditText() const {
        char text[1024] = "";
        GetWindowTextA(Edit(), text, sizeof text);
        return text;
    }
    // Sets the whole text in one step rather than sending keys; the checks on OK's enabled state
    // in the tests show the dialog reacts to text set this way.
    void Type(const std::string& text) const { SetWindowTextA(Edit(), text.c_str()); }
    void Press(int id) const { ui::ClickButton(GetDlgItem(browser_, id)); }

    // The next message box over the browser: its text, then the answer.
    std::string Answer(const std::string& button, int fallbackId) const {
        HWND browser = browser_;
        // Any other dialog-class window of the process counts as the message box. The longest
        // Static child text is taken as the message, and the answer is chosen by button label with
        // fallbackId as the alternative. The return value is "caption|message", the shape built by
        // Invalid, Missing and Uncreatable. It gives "<no message>" after 10 s with no box.
        auto box = ui::WaitForWindow(
            GetCurrentProcessId(),
            [browser](const ui::WindowInfo& i) { return i.className == "#32770" && i.hwnd != browser; },
            milliseconds(10000));
        if (!box) return "<no message>";
        std::string text;
        for (const auto& child : ui::Children(box->hwnd))
            if (child.className == "Static" && child.text.size() > text.size()) text = child.text;
        std::vector<ui::WindowInfo> buttons;
        for (const auto& child : ui::Children(box->hwnd))
            if (child.className == "Button") buttons.push_back(child);
        ui::AnswerMessageBox(ui::MessageBoxInfo{box->hwnd, box->text, text, buttons}, button, fallbackId);
        ui::WaitUntil([&] { return !IsWindow(box->hwnd); }, milliseconds(5000));
        return box->text + "|" + text;
    }

    // Result may be called only once per Picker, since get leaves the future invalid.
    bool Ended(int ms = 10000) { return outcome_.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready; }
    Outcome Result() { return outcome_.get(); }

private:
    std::future<Outcome> outcome_;
    HWND browser_ = nullptr;
    std::atomic<HWND> owner_{nullptr};
    std::atomic<bool> ownerEnabledAfter_{false};
};

// Expected texts of the three message boxes: each starts with the box caption and a "|", as Answer
// joins them, and p is the folder exactly as typed.
std::string Invalid(const std::string& p) { return std::string(kCaption) + "|The folder:\n\n" + p + "\n\nis invalid. Please reenter."; }
std::string Missing(const std::string& p) {
    return std::string(kCaption) + "|The folder:\n\n" + p + "\n\ndoes not exist. Do you want the folder to be created?";
}
std::string Uncreatable(const std::string& p) {
    return std::string(kCaption) + "|The folder:\n\n" + p + "\n\ncan not be created. Please double check.";
}

struct RefusalCase {
    const char* name;
    std::string typed;
    std::string message;  // the message OK brings up
    std::string button;   // the answer
    int fallbackId;
    // Empty means there is no folder to check; otherwise the test asserts no folder exists at this
    // path after Cancel.
    std::string mustNotExist;  // nothing may be made here
};

class TypedFolders : public ::testing::TestWithParam<RefusalCase> {
protected:
    // Removes folders left by earlier runs, once for the suite. A leftover C:\a..b would exist,
    // and the AnsweredNo case relies on it being offered for creation.
    static void SetUpTestSuite() {
        RemoveTree("C:\\qx_picker_new");
        RemoveTree("C:\\a..b");
    }
};

// Every refusal leaves the browser open on the typed text; Cancel then ends
// it with -1 and nothing has been made.
TEST_P(TypedFolders, AreRefusedWithTheirMessage) {
    const RefusalCase& c = GetParam();
    Picker picker;
    ASSERT_NE(picker.Browser(), nullptr);
    // Order matters: type, press OK, answer the box. After that the browser must still be open
    // with the typed text unchanged before Cancel ends it.
    picker.Type(c.typed);
    picker.Press(IDOK);
    EXPECT_EQ(picker.Answer(c.button, c.fallbackId), c.message);
    EXPECT_FALSE(picker.Ended(300)) << "the browser stays open";
    EXPECT_EQ(picker.EditText(), c.typed);
    picker.Press(IDCANCEL);
    ASSERT_TRUE(picker.Ended());
    EXPECT_EQ(picker.Result().result, -1);
    if (!c.mustNotExist.empty()) {
        EXPECT_FALSE(IsFolder(c.mustNotExist)) << c.mustNotExist;
    }
}

// 3 + 120 + 1 + 130 = 254 characters. The case's mustNotExist is the 120-character first level, so
// the refusal must come before any level is made.
const std::string kTooLong = "C:\\" + std::string(120, 'n') + "\\" + std::string(130, 'm');

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedFolders,
    ::testing::Values(
        RefusalCase{"TrailingBackslash", "C:\\Program Files\\App\\", Invalid("C:\\Program Files\\App\\"), "OK", IDOK,
                    ""},
        RefusalCase{"NameEndingInADot", "C:\\a.", Invalid("C:\\a."), "OK", IDOK, "C:\\a"},
        RefusalCase{"NameBeginningWithASpace", "C:\\ a", Invalid("C:\\ a"), "OK", IDOK, "C:\\a"},
        RefusalCase{"ForbiddenCharacter", "C:\\qx<new>", Invalid("C:\\qx<new>"), "OK", IDOK, ""},
        RefusalCase{"DoubleBackslash", "C:\\qx_picker_new\\\\x", Invalid("C:\\qx_picker_new\\\\x"), "OK", IDOK,
                    "C:\\qx_picker_new"},
        RefusalCase{"DeviceName", "C:\\qx_picker_new\\con", Invalid("C:\\qx_picker_new\\con"), "OK", IDOK,
                    "C:\\qx_picker_new"},
        RefusalCase{"TwoCharacters", "C:", Invalid("C:"), "OK", IDOK, ""},
        RefusalCase{"NoDrive", "Program Files", Invalid("Program Files"), "OK", IDOK, ""},
        RefusalCase{"TooLong", kTooLong, Invalid(kTooLong), "OK", IDOK, "C:\\" + std::string(120, 'n')},
        RefusalCase{"MissingDrive", MissingDrive() + ":\\Apps", Invalid(MissingDrive() + ":\\Apps"), "OK", IDOK, ""},
        // Dots inside a name are allowed: the folder is offered, and No
        // leaves it unmade.
        RefusalCase{"AnsweredNo", "C:\\a..b", Missing("C:\\a..b"), "&No", IDNO, "C:\\a..b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathDialog, AFolderThatCannotBeMadeSaysSoAndStaysOpen) {
    // A file placed where a folder level should be makes "sub" impossible to create. OK then
    // brings two boxes in turn: the offer to create, and after Yes the refusal. The final IsFolder
    // is false because the path is a file.
    FILE* f = std::fopen("C:\\qx_picker_file", "wb");
    if (f) std::fclose(f);
    Picker picker;
    ASSERT_NE(picker.Browser(), nullptr);
    picker.Type("C:\\qx_picker_file\\sub");
    picker.Press(IDOK);
    EXPECT_EQ(picker.Answer("&Yes", IDYES), Missing("C:\\qx_picker_file\\sub"));
    EXPECT_EQ(picker.Answer("OK", IDOK), Uncreatable("C:\\qx_picker_file\\sub"));
    EXPECT_FALSE(picker.Ended(300));
    picker.Press(IDCANCEL);
    ASSERT_TRUE(picker.Ended());
    EXPECT_EQ(picker.Result().result, -1);
    EXPECT_FALSE(IsFolder("C:\\qx_picker_file"));
    DeleteFileA("C:\\qx_picker_file");
}

TEST(PathDialog, YesMakesTheMissingLevelsOneAfterAnother) {
    // Only C:\x exists beforehand, so Yes must create y and then z beneath it. The dialog then
    // ends with 1 and the typed path.
    RemoveTree("C:\\x");
    ASSERT_TRUE(CreateDirectoryA("C:\\x", nullptr));
    Picker picker;
    ASSERT_NE(picker.Browser(), nullptr);
    picker.Type("C:\\x\\y\\z");
    picker.Press(IDOK);
    EXPECT_EQ(picker.Answer("&Yes", IDYES), Missing("C:\\x\\y\\z"));
    ASSERT_TRUE(picker.Ended());
    Outcome o = picker.Result();
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.path, "C:\\x\\y\\z");
    EXPECT_TRUE(IsFolder("C:\\x\\y"));
    EXPECT_TRUE(IsFolder("C:\\x\\y\\z"));
    RemoveTree("C:\\x");
}

TEST(PathDialog, AnExistingFolderIsAcceptedExactlyAsTyped) {
    CreateDirectoryA("C:\\Qx Picker Existing", nullptr);
    // Existing folders end the dialog at once, with no box. The path comes back in the case typed,
    // not the case on disk: "c:\qx picker existing" versus "Qx Picker Existing". A bare root keeps
    // its trailing backslash and is accepted, unlike the TrailingBackslash case deeper down.
    const std::pair<const char*, const char*> cases[] = {{"C:\\", "C:\\"},
                                                         {"c:\\qx picker existing", "c:\\qx picker existing"}};
    for (auto [typed, expected] : cases) {
        Picker picker;
        ASSERT_NE(picker.Browser(), nullptr);
        picker.Type(typed);
        picker.Press(IDOK);
        ASSERT_TRUE(picker.Ended()) << typed << " needs no question";
        Outcome o = picker.Result();
        EXPECT_EQ(o.result, 1) << typed;
        EXPECT_EQ(o.path, expected);
    }
    RemoveDirectoryA("C:\\Qx Picker Existing");
}

TEST(PathDialog, CancelAndClosingGiveMinusOne) {
    // Both the Cancel button and a posted WM_CLOSE must end Run with -1.
    for (bool close : {false, true}) {
        Picker picker;
        ASSERT_NE(picker.Browser(), nullptr);
        picker.Type("C:\\");
        if (close) PostMessageA(picker.Browser(), WM_CLOSE, 0, 0);
        else picker.Press(IDCANCEL);
        ASSERT_TRUE(picker.Ended());
        EXPECT_EQ(picker.Result().result, -1) << close;
    }
}

TEST(PathDialog, OkFollowsTheEditBoxAndTheTreesSelection) {
    CreateDirectoryA("C:\\qx_picker_start", nullptr);
    Picker picker("C:\\qx_picker_start");
    ASSERT_NE(picker.Browser(), nullptr);
    // The edit box sits above the folder tree, as wide as the tree.
    RECT edit, tree;
    GetWindowRect(picker.Edit(), &edit);
    GetWindowRect(GetDlgItem(picker.Browser(), kBrowserTreeId), &tree);
    // The edit box shares the tree's left and right edges. It is 23 pixels high (top 27 above the
    // tree, bottom 4 above it), leaving a 4-pixel gap.
    EXPECT_EQ(edit.left, tree.left);
    EXPECT_EQ(edit.right, tree.right);
    EXPECT_EQ(edit.top, tree.top - 27);
    EXPECT_EQ(edit.bottom, tree.top - 4);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(picker.Browser(), kBrowserStatusId)));
    // The initial folder is selected and shown.
    ASSERT_TRUE(ui::WaitUntil([&] { return picker.EditText() == "C:\\qx_picker_start"; }, milliseconds(5000)))
        << picker.EditText();
    EXPECT_TRUE(IsWindowEnabled(picker.Ok()));
    // OK is enabled only while the edit box holds text: empty disables it, any text enables it
    // again.
    picker.Type("");
    EXPECT_FALSE(IsWindowEnabled(picker.Ok()));
    picker.Type("C:\\whatever");
    EXPECT_TRUE(IsWindowEnabled(picker.Ok()));

    // The computer itself has no drive path: nothing to accept.
    LPITEMIDLIST computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    // With wParam FALSE the lParam is an item ID list; the synchronous SendMessage has returned
    // before the list is freed. Selecting the computer node, which has no file-system path,
    // empties the edit box and disables OK.
    SendMessageA(picker.Browser(), BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(computer));
    CoTaskMemFree(computer);
    EXPECT_TRUE(ui::WaitUntil([&] { return picker.EditText().empty(); }, milliseconds(5000))) << picker.EditText();
    EXPECT_FALSE(IsWindowEnabled(picker.Ok()));
    // A folder chosen in the tree shows in the edit box and can be accepted.
    SendMessageA(picker.Browser(), BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>("C:\\windows"));
    ASSERT_TRUE(ui::WaitUntil([&] { return _stricmp(picker.EditText().c_str(), "C:\\windows") == 0; },
                              milliseconds(5000)))
        << picker.EditText();
    EXPECT_TRUE(IsWindowEnabled(picker.Ok()));
    const std::string chosen = picker.EditText();
    picker.Press(IDOK);
    ASSERT_TRUE(picker.Ended());
    Outcome o = picker.Result();
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.path, chosen);
    RemoveDirectoryA("C:\\qx_picker_start");
}

TEST(PathDialog, WithoutAnInitialPathItStartsAtTheCurrentDirectory) {
    CreateDirectoryA("C:\\qx_picker_current", nullptr);
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    // The current directory is process-wide, so the picker thread starts from it. It is restored
    // once the browser has shown it and before Cancel.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\qx_picker_current"));
    Picker picker;
    ASSERT_NE(picker.Browser(), nullptr);
    EXPECT_TRUE(ui::WaitUntil([&] { return picker.EditText() == "C:\\qx_picker_current"; }, milliseconds(5000)))
        << picker.EditText();
    SetCurrentDirectoryA(before);
    picker.Press(IDCANCEL);
    EXPECT_TRUE(picker.Ended());
    RemoveDirectoryA("C:\\qx_picker_current");
}

TEST(PathDialog, TheOwnerCannotBeUsedWhileThePickerIsOpen) {
    Picker picker("", true);
    ASSERT_NE(picker.Browser(), nullptr);
    ASSERT_NE(picker.Owner(), nullptr);
    // While open, the browser is owned by the owner window and keeps it disabled. After the dialog
    // is destroyed the owner is enabled again, as recorded on the picker thread.
    EXPECT_FALSE(IsWindowEnabled(picker.Owner()));
    EXPECT_EQ(GetWindow(picker.Browser(), GW_OWNER), picker.Owner());
    picker.Press(IDCANCEL);
    ASSERT_TRUE(picker.Ended());
    EXPECT_TRUE(picker.OwnerEnabledAfter());
}

std::wstring WideText(HWND window) {
    wchar_t text[512] = {};
    // Reads the text as UTF-16, so the check does not depend on the system's ANSI code page.
    GetWindowTextW(window, text, 512);
    return text;
}

// A language file's caption, instruction and messages, in Windows-1250 on a
// system of another code page, read back as their Unicode letters, with the
// folder as typed in the message's place for it.
TEST(PathDialog, CaptionAndInstructionInTheLanguagesCodePage) {
    // Precondition: with a system code page other than 1250, matching letters can only come from
    // the code page passed to the dialog, not from the system's.
    ASSERT_NE(GetACP(), 1250u) << "run on a system whose code page is not Windows-1250";
    const std::wstring caption = L"Wybierz folder \u017C\u0105\u0142";
    std::atomic<int> result{0};
    auto run = std::async(std::launch::async, [&result] {
        OleInitialize(nullptr);
        CPathDialog dialog("Wybierz folder \xBF\xB9\xB3", "Wybierz folder docelowy (\x9C\xE6)...", "", nullptr, 1250);
        // The template holds the two-character sequence backslash-n and a <Folder> placeholder.
        // The expected message shows both replaced: by line breaks and by the typed folder. The
        // two empty strings leave the other messages as they were.
        dialog.SetMessageTexts("Folder:\\n\\n<Folder>\\n\\njest nieprawid\xB3owy.", "", "");
        result = dialog.Run();
        OleUninitialize();
    });
    HWND browser = nullptr;
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            // The browser is found by its UTF-16 caption, since its ANSI text would depend on the
            // system code page. The assignment inside the return records the handle.
            for (const auto& w : ui::TopLevelWindows(GetCurrentProcessId()))
                if (w.className == "#32770" && WideText(w.hwnd) == caption) return (browser = w.hwnd) != nullptr;
            return false;
        },
        milliseconds(15000)))
        << "no picker with the Polish caption";
    EXPECT_EQ(WideText(GetDlgItem(browser, kBrowserInstructionId)), L"Wybierz folder docelowy (\u015B\u0107)...");
    // A relative path has no drive, so OK must bring up the invalid-folder message built from the
    // template.
    SetWindowTextA(GetDlgItem(browser, kPathEditId), "relative\\folder");
    ui::ClickButton(GetDlgItem(browser, IDOK));
    auto box = ui::WaitForWindow(
        GetCurrentProcessId(), [browser](const ui::WindowInfo& i) { return i.className == "#32770" && i.hwnd != browser; },
        milliseconds(10000));
    ASSERT_TRUE(box) << "the invalid folder's message";
    EXPECT_EQ(WideText(box->hwnd), caption);
    std::wstring message;
    for (const auto& child : ui::Children(box->hwnd))
        if (child.className == "Static" && WideText(child.hwnd).size() > message.size()) message = WideText(child.hwnd);
    EXPECT_EQ(message, L"Folder:\n\nrelative\\folder\n\njest nieprawid\u0142owy.");
    PostMessageA(box->hwnd, WM_COMMAND, IDOK, 0);
    ui::WaitUntil([&] { return !IsWindow(box->hwnd); }, milliseconds(5000));
    PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.load(), -1);
}

TEST(PathDialog, Screenshot) {
    Picker picker("C:\\windows");
    ASSERT_NE(picker.Browser(), nullptr);
    // Waits until the initial folder has filled the edit box, so that the tree's selection does
    // not overwrite the text typed next.
    ui::WaitUntil([&] { return !picker.EditText().empty(); }, milliseconds(5000));
    picker.Type("C:\\Program Files\\Morvaine\\Trombela");
    SetForegroundWindow(picker.Browser());
    // The predicate is never true, so this is a 300 ms pause for the activated window to repaint
    // before capture.
    ui::WaitUntil([] { return false; }, milliseconds(300));
    CreateDirectoryA(pagetest::BuildPath("artifacts").c_str(), nullptr);
    EXPECT_TRUE(ui::SaveWindowImage(picker.Browser(), pagetest::BuildPath("artifacts") + "\\folder-picker.bmp"));
    picker.Press(IDCANCEL);
    EXPECT_TRUE(picker.Ended());
}

}  // namespace
}  // namespace qx
