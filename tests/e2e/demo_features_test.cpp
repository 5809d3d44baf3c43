// The demo package's features through its real pages: the Custom page's tree
// lists the program, the help and the sample envelopes with their
// descriptions, a feature set to "not installed" there leaves its file out,
// and the Ready summary names exactly the features the run installs; the
// Minimal set-up type installs the program alone. The Custom and Ready pages
// are pictured.
#include "support/demo_package.h"
#include "support/engine_package.h"
#include "support/package_fixture.h"
#include "support/demo_walk.h"
#include "support/setup_run.h"
#include "support/system_readback.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

std::optional<ui::WindowInfo> NextPage(DWORD pid, HWND& last) {
    std::optional<ui::WindowInfo> page;
    if (!ui::WaitUntil([&] { return (page = VisiblePage(pid, last)).has_value(); }, milliseconds(15000)))
        return std::nullopt;
    last = page->hwnd;
    ui::WaitUntil([] { return false; }, milliseconds(300));  // let it paint
    return page;
}

bool PressEnabled(HWND page, const char* text) {
    auto b = ui::FindChildByText(page, text);
    if (!b || !b->enabled) return false;
    ui::ClickButton(b->hwnd);
    return true;
}

// The texts of the tree's top items, read through a buffer in setup's own
// process (a tree answers TVM_GETITEM only with its process's memory).
std::vector<std::wstring> TreeItemTexts(HWND tree) {
    std::vector<std::wstring> texts;
    DWORD pid = 0;
    GetWindowThreadProcessId(tree, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return texts;
    constexpr SIZE_T kChars = 256;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(TVITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT,
                                  PAGE_READWRITE);
    if (remote) {
        auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(TVITEMW));
        for (auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
             item = reinterpret_cast<HTREEITEM>(
                 SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            TVITEMW tv{};
            tv.mask = TVIF_TEXT | TVIF_HANDLE;
            tv.hItem = item;
            tv.pszText = remoteText;
            tv.cchTextMax = kChars;
            wchar_t text[kChars] = {};
            SIZE_T moved = 0;
            if (!WriteProcessMemory(process, remote, &tv, sizeof tv, &moved) ||
                !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) ||
                !ReadProcessMemory(process, remoteText, text, sizeof text - sizeof(wchar_t), &moved))
                break;
            texts.push_back(text);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return texts;
}

// Sets the item at `index` (1 or more) to "not installed" through the menu
// its selection opens, as a keyboard user does.
bool SkipFeature(DWORD pid, HWND tree, int index) {
    auto menu = [&] {
        return ui::WaitForWindow(pid, [](const ui::WindowInfo& w) { return w.className == "#32768"; },
                                 milliseconds(2000));
    };
    // The item before it quietly (a selection the user did not make asks
    // nothing), then the arrow key onto it, which asks.
    auto item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    for (int i = 1; i < index && item; ++i) item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, item);
    if (!item) return false;
    PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, item);
    ui::WaitUntil([] { return false; }, milliseconds(300));
    ui::PressKey(tree, VK_DOWN);
    if (!menu()) return false;
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) ui::PressKey(tree, key);
    return ui::WaitUntil([&] { return !menu(); }, milliseconds(5000));
}

struct FeatureCase {
    const char* name;
    const char* setupType;   // the radio button's text
    int skippedItem;         // the tree item set to "not installed"; -1: none
    const char* summaryFeatures;
    std::vector<std::string> installed, left;
};

class DemoFeatures : public ::testing::TestWithParam<FeatureCase> {
protected:
    void TearDown() override { RemoveDemoTraces(); }
};

TEST_P(DemoFeatures, TheTreeTheSummaryAndTheInstalledFilesAgree) {
    const FeatureCase& c = GetParam();
    RemoveDemoTraces();
    const DemoBuild demo = BuildDemoPackage(std::string("features_") + c.name);
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    const std::string installDir = ProgramFilesFolder() + "\\Morvaine\\Trombela\\";
    const std::string shots = ArtifactFolder("demo_features");

    SetupRun run(demo.package);
    ASSERT_TRUE(run.Started());
    const DWORD pid = run.Process().Id();
    HWND last = nullptr;
    std::optional<ui::WindowInfo> page;
    // To the set-up type page.
    bool typeChosen = false;
    for (int step = 0; step < 12 && !typeChosen; ++step) {
        ASSERT_TRUE(page = NextPage(pid, last)) << "page after step " << step;
        if (auto type = ui::FindChildByText(page->hwnd, c.setupType)) {
            ui::ClickButton(type->hwnd);
            typeChosen = true;
            break;
        }
        if (auto accept = ui::FindChildByText(page->hwnd, "I accept the terms in the license agreement"))
            ui::ClickButton(accept->hwnd);
        // The page shown while the payload unpacks has no way forward and
        // goes by itself.
        if (!PressEnabled(page->hwnd, "&Next >")) {
            ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindowVisible(page->hwnd); }, milliseconds(30000)))
                << "step " << step << " stays without a way forward";
        }
    }
    ASSERT_TRUE(typeChosen) << "the set-up type page";
    ASSERT_TRUE(PressEnabled(page->hwnd, "&Next >"));

    if (std::string(c.setupType) == "Custom") {
        ASSERT_TRUE(page = NextPage(pid, last));
        auto tree = ui::FindChild(page->hwnd, [](const ui::WindowInfo& w) { return w.className == "SysTreeView32"; });
        ASSERT_TRUE(tree) << "the Custom page";
        EXPECT_EQ(TreeItemTexts(tree->hwnd), (std::vector<std::wstring>{L"Program Files", L"Help", L"Sample Envelopes"}));
        if (c.skippedItem >= 0) {
            EXPECT_TRUE(SkipFeature(pid, tree->hwnd, c.skippedItem));
            // The chosen feature's description shows beside the tree.
            EXPECT_TRUE(ui::FindChildByText(
                page->hwnd, "A sample address list, adresy_przyklad.csv, to try printing envelopes from a list."));
        }
        ui::WaitUntil([] { return false; }, milliseconds(300));
        ui::SaveWindowImage(page->hwnd, shots + "custom.bmp");
        ASSERT_TRUE(PressEnabled(page->hwnd, "&Next >"));
    }

    ASSERT_TRUE(page = NextPage(pid, last));
    auto summary = ui::FindChild(page->hwnd, [](const ui::WindowInfo& w) {
        return w.text.find("Destination Folder:") != std::string::npos;
    });
    ASSERT_TRUE(summary) << "the Ready page";
    EXPECT_NE(summary->text.find(c.summaryFeatures), std::string::npos) << summary->text;
    ui::SaveWindowImage(page->hwnd, shots + std::string("ready-") + c.name + ".bmp");
    ASSERT_TRUE(PressEnabled(page->hwnd, "&Install"));

    // On to Finish, without starting the program.
    std::optional<ui::WindowInfo> finish;
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            for (const auto& w : ui::TopLevelWindows(pid))
                if (w.className == "#32770" && (finish = ui::FindChildByText(w.hwnd, "&Finish")) && finish->visible)
                    return true;
            return false;
        },
        milliseconds(60000)));
    if (auto launch = ui::FindChildByText(GetParent(finish->hwnd), "Launch the program"))
        if (SendMessageA(launch->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) ui::ClickButton(launch->hwnd);
    ui::ClickButton(finish->hwnd);
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);

    for (const std::string& file : c.installed) EXPECT_TRUE(FileExists(installDir + file)) << file;
    for (const std::string& file : c.left) EXPECT_FALSE(FileExists(installDir + file)) << file;
}

INSTANTIATE_TEST_SUITE_P(
    SetupTypes, DemoFeatures,
    ::testing::Values(
        FeatureCase{"Custom", "Custom", 2, "Features:\r\n\r\nProgram Files\r\nHelp\r\n\r\nDestination Folder:",
                    {"trombela.exe", "trombela.htm"}, {"adresy_przyklad.csv"}},
        FeatureCase{"Minimal", "Minimal", -1, "Minimal\r\n\r\nFeatures:\r\n\r\nProgram Files\r\n\r\nDestination",
                    {"trombela.exe"}, {"trombela.htm", "adresy_przyklad.csv"}}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx::e2e
