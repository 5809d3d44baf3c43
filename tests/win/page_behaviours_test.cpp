// The behaviours of the well-known pages under Wine: real pages built from
// small layouts, driven by clicks, with the test host standing in for the
// controller.
#include "setup/pages/page_window.h"

#include "support/page_test_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using qx::pages::CImageWindow;
using pagetest::PageTestHost;

// One control of a test layout: the id name the page looks it up by and the layout's control kind
// word, such as TEXTBOX, RADIO or TREEVIEW.
struct Control {
    std::string idName, type;
};

// Writes a layout whose controls carry the given id names, one record per key.
std::string WriteLayout(const std::string& name, const std::vector<Control>& controls) {
    // INFO and DADOS are built in separate streams so every INFO record comes before the DADOS
    // section. Control k sits at x 10, y 10 + 30k, 200 by 24 pixels, with id 3000 + k; the third
    // control (k = 2) gets y 70 and id 3002. DADOS gives each id a t=1 entry and a Name property
    // carrying the id name.
    std::ostringstream info, data;
    info << "[MAINWINDOW]\ncaption=Behaviours\nwidth=400\nheight=300\n[INFO]\nTOTAL=" << controls.size() << "\n";
    data << "[DADOS]\n";
    for (std::size_t k = 0; k < controls.size(); ++k) {
        info << k << "=" << controls[k].idName << ",10," << 10 + 30 * k << ",200,24," << controls[k].type << ",,,"
             << 3000 + k << "\n";
        data << 3000 + k << ",t=1\n" << 3000 + k << ",0=Name|" << controls[k].idName << "|0\n";
    }
    // Every layout goes into one shared scratch folder, so a later page with the same file name
    // overwrites the earlier layout file.
    std::string folder = pagetest::ScratchFolder("behaviour_layouts");
    pagetest::WriteTextFile(folder + name, info.str() + data.str());
    return folder;
}

std::unique_ptr<CImageWindow> Page(PageTestHost& host, const std::string& name, const std::vector<Control>& controls) {
    const std::string folder = WriteLayout(name, controls);
    // SW_SHOWNOACTIVATE shows the page without activating it; the 50 ms pump lets the messages
    // from creating and showing it be handled before a test looks. A null page is returned as is,
    // and the tests stop on it with ASSERT_TRUE.
    auto page = CImageWindow::Create(host, nullptr, folder, name, 1, 5, SW_SHOWNOACTIVATE);
    if (page) pagetest::PumpMessages(50);
    return page;
}

// Maps an id name to the control's window through the page's own id lookup.
HWND Find(CImageWindow& page, const std::string& idName) {
    return page.ControlHandle(page.FindControlByIdName(idName));
}

// Sends the notification a button gives its parent on a click straight to the page window;
// SendMessageA returns only after the page has handled it, so effects can be checked at once. The
// control's own check state is not touched here, so any mark change seen afterwards comes from the
// page.
void Click(CImageWindow& page, const std::string& idName) {
    const int id = page.FindControlByIdName(idName);
    SendMessageA(page.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(page.ControlHandle(id)));
}

bool Checked(CImageWindow& page, const std::string& idName) {
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    return SendMessageA(Find(page, idName), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string Text(HWND hwnd) {
    // The buffer holds one more char for the terminator, then shrinks to the count GetWindowTextA
    // reports copying.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A control's text as the layout alone gives it: the same controls on a page
// with no behaviour of its own.
std::string LaidOutText(PageTestHost& host, const std::vector<Control>& controls, const std::string& idName) {
    // plain.lcd is a layout name the page gives no behaviour, so its control text is what the
    // layout alone produces; "<no page>" matches no real text if creation fails.
    auto plain = Page(host, "plain.lcd", controls);
    return plain ? Text(Find(*plain, idName)) : "<no page>";
}

// Reads the control's own WS_VISIBLE style bit rather than calling IsWindowVisible, so the answer
// does not depend on the page window being shown.
bool Visible(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

const std::vector<Control> kLicence = {{"IDC_LICENSE", "TEXTBOX"},
                                       {"IDC_ACCEPTLICENSE", "RADIO"},
                                       {"IDC_NOTACCEPTLICENSE", "RADIO"},
                                       {"IDC_NEXT", "BUTTON"}};

TEST(PageBehaviours, LicenceNextFollowsTheAcceptChoice) {
    PageTestHost host;
    // DIALOGLIST key CT0 names the licence file, relative to the host's work folder, and CT1 the
    // box it is loaded into.
    host.script = qx::IniText("[DIALOGLIST]\nCT0=docs\\licence.txt\nCT1=IDC_LICENSE\n");
    pagetest::WriteTextFile(host.workFolder + "licence.txt", "Use it kindly.");
    auto page = Page(host, "license.lcd", kLicence);
    ASSERT_TRUE(page);
    HWND next = Find(*page, "IDC_NEXT");
    EXPECT_EQ(Text(Find(*page, "IDC_LICENSE")), "Use it kindly.");
    // The page opens with the not-accept radio marked and Next disabled; each radio click then
    // moves the mark and sets Next to match.
    EXPECT_FALSE(IsWindowEnabled(next));
    EXPECT_TRUE(Checked(*page, "IDC_NOTACCEPTLICENSE"));

    Click(*page, "IDC_ACCEPTLICENSE");
    EXPECT_TRUE(IsWindowEnabled(next));
    EXPECT_TRUE(Checked(*page, "IDC_ACCEPTLICENSE"));
    EXPECT_FALSE(Checked(*page, "IDC_NOTACCEPTLICENSE"));

    Click(*page, "IDC_NOTACCEPTLICENSE");
    EXPECT_FALSE(IsWindowEnabled(next));
    EXPECT_FALSE(Checked(*page, "IDC_ACCEPTLICENSE"));
    // The choice stays on the page: nothing went to the controller.
    EXPECT_TRUE(host.commands.empty());
}

TEST(PageBehaviours, MissingLicenceFileLeavesTheBoxAsLaidOut) {
    PageTestHost host;
    // Another file is present in the work folder, so the check also shows the page loads no file
    // but the one CT0 names.
    host.script = qx::IniText("[DIALOGLIST]\nCT0=absent.txt\nCT1=IDC_LICENSE\n");
    pagetest::WriteTextFile(host.workFolder + "present.txt", "Not this one.");
    auto page = Page(host, "license.lcd", kLicence);
    ASSERT_TRUE(page);
    // The box keeps the text the plain layout gives, and Next stays disabled since nothing was
    // accepted.
    EXPECT_EQ(Text(Find(*page, "IDC_LICENSE")), LaidOutText(host, kLicence, "IDC_LICENSE"));
    EXPECT_FALSE(IsWindowEnabled(Find(*page, "IDC_NEXT")));
}

TEST(PageBehaviours, UpperCaseRtfReadMeIsStreamedAsRichText) {
    PageTestHost host;
    // CT2 and CT3 name the read-me file and its box; the upper-case extension must still be taken
    // as rich text.
    host.script = qx::IniText("[DIALOGLIST]\nCT2=ReadMe.RTF\nCT3=IDC_README\n");
    pagetest::WriteTextFile(host.workFolder + "ReadMe.RTF", "{\\rtf1\\ansi {\\b Bold} words here.\\par}");
    auto page = Page(host, "readme.lcd", {{"IDC_README", "RICHTEXT"}});
    ASSERT_TRUE(page);
    HWND box = Find(*page, "IDC_README");
    ASSERT_TRUE(box);
    const std::string shown = Text(box);
    // Streamed RTF shows the formatted words and none of the control words, where plain-text
    // loading would show the "\rtf1" header.
    EXPECT_NE(shown.find("Bold words here."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\\rtf"), std::string::npos) << shown;
}

const std::vector<Control> kSetupType = {
    {"IDC_TYPICAL", "RADIO"}, {"IDC_MINIMAL", "RADIO"}, {"IDC_CUSTOM", "RADIO"}};

TEST(PageBehaviours, SetupTypePageShowsTheCurrentTypeAndSetsTheMinimalFlag) {
    struct Case {
        int stored, type, flag;
        const char* marked;
    };
    // stored is the host's setup type before the page opens, type and flag what it must hold
    // after, marked the radio that must be checked: 1 gives minimal with flag 255, 2 custom with
    // flag 0, and out-of-range values -1 and 9 fall back to typical, 0.
    const Case cases[] = {{1, 1, 255, "IDC_MINIMAL"}, {2, 2, 0, "IDC_CUSTOM"}, {0, 0, 0, "IDC_TYPICAL"},
                          {-1, 0, 0, "IDC_TYPICAL"}, {9, 0, 0, "IDC_TYPICAL"}};
    for (const Case& c : cases) {
        // Each case gets a new host and page so no state carries over.
        PageTestHost host;
        host.setupType = c.stored;
        auto page = Page(host, "setuptype.lcd", kSetupType);
        ASSERT_TRUE(page);
        EXPECT_EQ(host.setupType, c.type) << c.stored;
        EXPECT_EQ(host.minimalFlag, c.flag) << c.stored;
        for (const Control& radio : kSetupType)
            EXPECT_EQ(Checked(*page, radio.idName), radio.idName == c.marked) << c.stored << " " << radio.idName;
    }
}

TEST(PageBehaviours, SetupTypeClicksMoveTheMarkAndTheFlag) {
    PageTestHost host;
    host.setupType = 0;
    auto page = Page(host, "setuptype.lcd", kSetupType);
    ASSERT_TRUE(page);
    // A radio click writes the type and minimal flag back to the host at once: minimal sets 1 and
    // 255, custom then 2 and 0.
    Click(*page, "IDC_MINIMAL");
    EXPECT_EQ(host.setupType, 1);
    EXPECT_EQ(host.minimalFlag, 255);
    EXPECT_TRUE(Checked(*page, "IDC_MINIMAL"));
    EXPECT_FALSE(Checked(*page, "IDC_TYPICAL"));
    Click(*page, "IDC_CUSTOM");
    EXPECT_EQ(host.setupType, 2);
    EXPECT_EQ(host.minimalFlag, 0);
    EXPECT_FALSE(Checked(*page, "IDC_MINIMAL"));
}

TEST(PageBehaviours, ReadySummaryIsShownInTheSettingsBox) {
    PageTestHost host;
    host.setupType = 0;
    host.installDir = "D:\\Apps\\Trombela\\";
    host.userName = "Ann Smith";
    auto page = Page(host, "ready.lcd", {{"IDC_SETTINGS", "TEXTBOX"}});
    ASSERT_TRUE(page);
    HWND box = Find(*page, "IDC_SETTINGS");
    // The summary is built from the host's setup type (0 shown as Typical), install folder and
    // user name, opening with a blank line and following each line with another.
    EXPECT_EQ(Text(box),
              "\r\nSetup Type:\r\n\r\nTypical\r\n\r\nDestination Folder:\r\n\r\nD:\\Apps\\Trombela\\\r\n\r\n"
              "User Information:\r\n\r\nName:Ann Smith\r\n\r\n");
    // The 0x1004 bits are the edit styles multi-line and keep-Return; as
    // extended styles they would lay the box out right to left.
    EXPECT_EQ(GetWindowLongPtrA(box, GWL_STYLE) & (ES_MULTILINE | ES_WANTRETURN), ES_MULTILINE | ES_WANTRETURN);
    EXPECT_EQ(GetWindowLongPtrA(box, GWL_EXSTYLE) & (WS_EX_RIGHT | WS_EX_NOPARENTNOTIFY), 0);
}

const std::vector<Control> kComplete = {{"IDC_LAUNCHFILE", "CHECKBOX"},
                                        {"IDC_LAUNCHREADME", "CHECKBOX"},
                                        {"IDC_INSTALLSTATUS", "TEXT"},
                                        {"IDC_FINISH", "BUTTON"}};

const char kLanguage[] =
    // Key 6 captions the read-me box and key 7 the program box, as the
    // language step rewrites this page.
    "[SetupCompleteSuccess]\n6=Show the read-me\n7=Launch Trombela\n"
    "[SetupCompleteError]\n3=Nothing was copied to [InstallDir].\n";

TEST(PageBehaviours, CompletePageOffersOnlyWhatThePackageOffers) {
    PageTestHost host;
    host.language = qx::IniText(kLanguage);
    // Only entry 1, the read-me, is withdrawn from what the package offers.
    host.launchOffered[1] = false;
    auto page = Page(host, "complete.lcd", kComplete);
    ASSERT_TRUE(page);
    HWND file = Find(*page, "IDC_LAUNCHFILE");
    HWND readme = Find(*page, "IDC_LAUNCHREADME");
    EXPECT_TRUE(Visible(file));
    EXPECT_TRUE(Checked(*page, "IDC_LAUNCHFILE"));
    EXPECT_EQ(Text(file), "Launch Trombela");
    // 255 arms a launch and 0 leaves it off; the hidden read-me box still gets its caption from
    // key 6.
    EXPECT_EQ(host.launch[0], 255);
    EXPECT_FALSE(Visible(readme));
    EXPECT_EQ(Text(readme), "Show the read-me");
    EXPECT_EQ(host.launch[1], 0);
    // The language text has no status key for a completed run, so the status keeps the layout's
    // text.
    EXPECT_EQ(Text(Find(*page, "IDC_INSTALLSTATUS")), LaidOutText(host, kComplete, "IDC_INSTALLSTATUS"));

    // The toggle flips the state the page set.
    Click(*page, "IDC_LAUNCHFILE");
    EXPECT_EQ(host.launch[0], 0);
    EXPECT_FALSE(Checked(*page, "IDC_LAUNCHFILE"));
}

TEST(PageBehaviours, CompletePageAfterACutShortRunShowsTheErrorAndNoLaunchBoxes) {
    PageTestHost host;
    host.language = qx::IniText(kLanguage);
    // With runFinished set, the page shows the SetupCompleteError text, hides both launch boxes
    // and clears both launches.
    host.runFinished = true;
    auto page = Page(host, "complete.lcd", kComplete);
    ASSERT_TRUE(page);
    EXPECT_FALSE(Visible(Find(*page, "IDC_LAUNCHFILE")));
    EXPECT_FALSE(Visible(Find(*page, "IDC_LAUNCHREADME")));
    EXPECT_EQ(host.launch[0], 0);
    EXPECT_EQ(host.launch[1], 0);
    // Key 3 of SetupCompleteError fills the status, with [InstallDir] replaced by the host's
    // install folder.
    EXPECT_EQ(Text(Find(*page, "IDC_INSTALLSTATUS")), "Nothing was copied to C:\\Program Files\\Trombela\\.");
}

const std::vector<Control> kCustomer = {{"IDC_USERNAME", "TEXTBOX"},
                                        {"IDC_ORGANIZATION", "TEXTBOX"},
                                        {"IDC_ANYONE", "RADIO"},
                                        {"IDC_ONLYFORME", "RADIO"},
                                        {"IDC_NEXT", "BUTTON"}};

// Gives a REG_SZ value under HKEY_CURRENT_USER, or "<missing>" if the key or value can't be read
// or has another type; size leaves the last byte zero, so a stored string without a terminator
// still ends.
std::string ReadRegistryText(const char* keyPath, const char* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "<missing>";
    char buffer[256] = "";
    DWORD size = sizeof buffer - 1, type = 0;
    const LONG got = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return got == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : "<missing>";
}

// The test keys have no sub-keys of their own, so leaf first, then the parent.
void DeleteTestKeys() {
    // RegDeleteKeyA does not remove a key that still has sub-keys, so the two leaves go before
    // their parent; failures for keys that are not there are ignored.
    for (const char* leaf : {"Software\\QxPageBehaviourTest\\Trombela", "Software\\QxPageBehaviourTest\\Short",
                             "Software\\QxPageBehaviourTest"})
        RegDeleteKeyA(HKEY_CURRENT_USER, leaf);
}

TEST(PageBehaviours, CustomerPageShowsAndCommitsTheUserInformation) {
    const char* key = "Software\\QxPageBehaviourTest\\Trombela";
    // Removing the keys first keeps values from an earlier run from passing the registry checks.
    DeleteTestKeys();
    PageTestHost host;
    host.windowsFolder = pagetest::ScratchFolder("behaviour_windows");
    host.tokens["<ProductName>"] = "Trombela";
    DeleteFileA((host.windowsFolder + "userinfo.ini").c_str());
    // CT17 and CT18 give the registry root and key for the user information, the key holding the
    // <ProductName> token the host maps to Trombela.
    host.script = qx::IniText(
        "[DIALOGLIST]\nCT17=HKEY_CURRENT_USER\nCT18=Software\\QxPageBehaviourTest\\<ProductName>\nCT19=Yes\n");
    host.userName = "Ann";
    host.organisation = "Morvaine";
    host.installForAnyone = 0;
    auto page = Page(host, "customer.lcd", kCustomer);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(Find(*page, "IDC_USERNAME")), "Ann");
    EXPECT_EQ(Text(Find(*page, "IDC_ORGANIZATION")), "Morvaine");
    // installForAnyone 0 shows as only-for-me; clicking anyone moves the mark and commits nothing.
    EXPECT_TRUE(Checked(*page, "IDC_ONLYFORME"));
    EXPECT_FALSE(Checked(*page, "IDC_ANYONE"));
    Click(*page, "IDC_ANYONE");
    EXPECT_TRUE(Checked(*page, "IDC_ANYONE"));
    EXPECT_FALSE(Checked(*page, "IDC_ONLYFORME"));
    EXPECT_EQ(host.userInfoCommits, 0);

    SetWindowTextA(Find(*page, "IDC_USERNAME"), "Bea Jones");
    SetWindowTextA(Find(*page, "IDC_ORGANIZATION"), "Quendrix Ltd");
    // Next reads both boxes back into the host and writes them to USERINFO D1 and D2 of
    // userinfo.ini in the host's Windows folder, and to values literally named "<UserName>" and
    // "<CompanyName>" under the key.
    Click(*page, "IDC_NEXT");
    EXPECT_EQ(host.userName, "Bea Jones");
    EXPECT_EQ(host.organisation, "Quendrix Ltd");
    const std::string ini = host.windowsFolder + "userinfo.ini";
    char value[128] = "";
    GetPrivateProfileStringA("USERINFO", "D1", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "Bea Jones");
    GetPrivateProfileStringA("USERINFO", "D2", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "Quendrix Ltd");
    EXPECT_EQ(ReadRegistryText(key, "<UserName>"), "Bea Jones");
    EXPECT_EQ(ReadRegistryText(key, "<CompanyName>"), "Quendrix Ltd");
    DeleteTestKeys();
}

TEST(PageBehaviours, UnknownRegistryRootWritesOnlyTheIniFile) {
    DeleteTestKeys();
    PageTestHost host;
    host.windowsFolder = pagetest::ScratchFolder("behaviour_windows_hkcu");
    // HKCU is not a root name the page takes, so no key is written while the INI file still is.
    host.script = qx::IniText("[DIALOGLIST]\nCT17=HKCU\nCT18=Software\\QxPageBehaviourTest\\Short\n");
    auto page = Page(host, "customer.lcd", kCustomer);
    ASSERT_TRUE(page);
    SetWindowTextA(Find(*page, "IDC_USERNAME"), "Cy");
    Click(*page, "IDC_NEXT");
    EXPECT_EQ(host.userName, "Cy");
    EXPECT_EQ(ReadRegistryText("Software\\QxPageBehaviourTest\\Short", "<UserName>"), "<missing>");
    char value[32] = "";
    GetPrivateProfileStringA("USERINFO", "D1", "", value, sizeof value,
                             (host.windowsFolder + "userinfo.ini").c_str());
    EXPECT_STREQ(value, "Cy");
}

TEST(PageBehaviours, CommitHappensOnlyOnTheCustomerPage) {
    PageTestHost host;
    host.windowsFolder = pagetest::ScratchFolder("behaviour_windows_other");
    // A destination page with a name box and Next: clicking Next there commits nothing and writes
    // no userinfo.ini.
    auto page = Page(host, "destination.lcd", {{"IDC_USERNAME", "TEXTBOX"}, {"IDC_INSTALLDIR", "TEXT"},
                                              {"IDC_NEXT", "BUTTON"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(Find(*page, "IDC_INSTALLDIR")), host.installDir);
    Click(*page, "IDC_NEXT");
    EXPECT_EQ(host.userInfoCommits, 0);
    EXPECT_EQ(GetFileAttributesA((host.windowsFolder + "userinfo.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PageBehaviours, CustomSetupListsTheFeaturesInTheFirstLaidOutTree) {
    PageTestHost host;
    // SETUPFEATURES gives TOTAL and one name per index; the names go into IDC_FEATURES, the first
    // tree laid out, and the second tree stays empty.
    host.script = qx::IniText("[SETUPFEATURES]\nTOTAL=3\n0=Core\n1=Help\n2=Samples\n");
    auto page = Page(host, "customsetup.lcd",
                     {{"IDC_FEATURES", "TREEVIEW"}, {"IDC_OTHERTREE", "TREEVIEW"}, {"IDC_FEATUREINFO", "TEXT"},
                      {"IDC_INSTALLDIR", "TEXT"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(Find(*page, "IDC_FEATUREINFO")), "");
    EXPECT_EQ(Text(Find(*page, "IDC_INSTALLDIR")), host.installDir);
    HWND tree = Find(*page, "IDC_FEATURES");
    EXPECT_EQ(SendMessageA(Find(*page, "IDC_OTHERTREE"), TVM_GETCOUNT, 0, 0), 0);
    std::vector<std::string> names;
    // Walks only the root level, sibling by sibling, reading each item's text into a 64-char
    // buffer.
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        char text[64] = "";
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Core", "Help", "Samples"}));
}

TEST(PageBehaviours, CompletePageKeepsTheLayoutTextsWhereTheLanguageFileHasNone) {
    for (const bool cutShort : {false, true}) {
        PageTestHost host;
        // The language text has only an unrelated section, so neither the success nor the error
        // keys exist.
        host.language = qx::IniText("[Other]\n1=x\n");
        host.runFinished = cutShort;
        auto page = Page(host, "complete.lcd", kComplete);
        ASSERT_TRUE(page);
        for (const char* id : {"IDC_LAUNCHFILE", "IDC_LAUNCHREADME", "IDC_INSTALLSTATUS"}) {
            const std::string laidOut = LaidOutText(host, kComplete, id);
            // A non-empty laid-out text keeps the comparison from passing with two empty strings.
            ASSERT_FALSE(laidOut.empty()) << id;
            EXPECT_EQ(Text(Find(*page, id)), laidOut) << id << (cutShort ? " after a cut-short run" : "");
        }
    }
}

TEST(PageBehaviours, CompletePageArmsALaunchOnlyWithItsBox) {
    PageTestHost host;
    host.language = qx::IniText(kLanguage);
    // The first page has neither launch box and the second only the read-me box; both share the
    // host, so launch[1] reaching 255 comes from the second page.
    auto page = Page(host, "complete.lcd", {{"IDC_INSTALLSTATUS", "TEXT"}, {"IDC_FINISH", "BUTTON"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(host.launch[0], 0) << "no program box, no program start";
    EXPECT_EQ(host.launch[1], 0) << "no read-me box, no read-me";
    auto one = Page(host, "complete.lcd", {{"IDC_LAUNCHREADME", "CHECKBOX"}, {"IDC_FINISH", "BUTTON"}});
    ASSERT_TRUE(one);
    EXPECT_EQ(host.launch[0], 0);
    EXPECT_EQ(host.launch[1], 255);
}

TEST(PageBehaviours, CustomerKeyNamedWithItsRootGoesUnderThatRoot) {
    const char* key = "Software\\QxPageBehaviourTest\\Trombela";
    DeleteTestKeys();
    PageTestHost host;
    host.windowsFolder = pagetest::ScratchFolder("behaviour_windows_root");
    host.script = qx::IniText(
        "[DIALOGLIST]\nCT17=HKEY_CURRENT_USER\nCT18=HKEY_CURRENT_USER\\Software\\QxPageBehaviourTest\\Trombela\n");
    auto page = Page(host, "customer.lcd", kCustomer);
    ASSERT_TRUE(page);
    SetWindowTextA(Find(*page, "IDC_USERNAME"), "Dee");
    Click(*page, "IDC_NEXT");
    EXPECT_EQ(ReadRegistryText(key, "<UserName>"), "Dee");
    HKEY wrong = nullptr;
    // A key literally named HKEY_CURRENT_USER under that root would show the prefix was taken as
    // part of the path.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", 0, KEY_READ, &wrong), ERROR_SUCCESS)
        << "no key named after the root";
    if (wrong) RegCloseKey(wrong);
    DeleteTestKeys();
}

TEST(PageBehaviours, CustomerNamesAreSingleLines) {
    const char* key = "Software\\QxPageBehaviourTest\\Trombela";
    DeleteTestKeys();
    PageTestHost host;
    host.windowsFolder = pagetest::ScratchFolder("behaviour_windows_lines");
    DeleteFileA((host.windowsFolder + "userinfo.ini").c_str());
    host.script = qx::IniText("[DIALOGLIST]\nCT17=HKEY_CURRENT_USER\nCT18=" + std::string(key) + "\n");
    auto page = Page(host, "customer.lcd", kCustomer);
    ASSERT_TRUE(page);
    // Both name boxes must be single-line edits, so typing can't add a line break.
    for (const char* id : {"IDC_USERNAME", "IDC_ORGANIZATION"})
        EXPECT_EQ(GetWindowLongPtrA(Find(*page, id), GWL_STYLE) & ES_MULTILINE, 0) << id << " takes no line breaks";
    // Set from outside the box's own typing, as a paste could.
    SetWindowTextA(Find(*page, "IDC_USERNAME"), "Ann\r\n[USERINFO]\r\nD2=Injected");
    // The set name holds CRLF, a section header and a D2 line; committing it must keep it on one
    // line in the INI file, the registry and the host.
    Click(*page, "IDC_NEXT");
    const std::string ini = pagetest::ReadTextFile(host.windowsFolder + "userinfo.ini");
    EXPECT_EQ(ini.find("\nD2=Injected"), std::string::npos) << ini;
    std::size_t sections = 0;
    // Counts [USERINFO] only where it starts a line, since text inside a one-line value opens no
    // section.
    for (std::size_t at = ini.find("[USERINFO]"); at != std::string::npos; at = ini.find("[USERINFO]", at + 1)) {
        if (at == 0 || ini[at - 1] == '\n') ++sections;
    }
    EXPECT_EQ(sections, 1u) << ini;
    const std::string stored = ReadRegistryText(key, "<UserName>");
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << stored;
    EXPECT_EQ(host.userName.find_first_of("\r\n"), std::string::npos);
    DeleteTestKeys();
}

// A fresh host's destination page marks anyone and shows the install folder; a click moves the
// mark to only-for-me.
TEST(PageBehaviours, DestinationPageStartsForAnyoneAndShowsTheFolder) {
    PageTestHost host;
    host.installDir = "E:\\Tools\\Trombela\\";
    auto page = Page(host, "destination.lcd",
                     {{"IDC_INSTALLDIR", "TEXT"}, {"IDC_ANYONE", "RADIO"}, {"IDC_ONLYFORME", "RADIO"}});
    ASSERT_TRUE(page);
    EXPECT_TRUE(Checked(*page, "IDC_ANYONE"));
    EXPECT_FALSE(Checked(*page, "IDC_ONLYFORME"));
    EXPECT_EQ(Text(Find(*page, "IDC_INSTALLDIR")), "E:\\Tools\\Trombela\\");
    Click(*page, "IDC_ONLYFORME");
    EXPECT_TRUE(Checked(*page, "IDC_ONLYFORME"));
    EXPECT_FALSE(Checked(*page, "IDC_ANYONE"));
}

TEST(PageBehaviours, ProgressPageStartsTheInstallationOnceAfterItsTimer) {
    PageTestHost host;
    auto page = Page(host, "progress.lcd",
                     {{"IDC_NEXT", "BUTTON"}, {"IDC_BACK", "BUTTON"}, {"IDC_INFO", "TEXT"},
                      {"IDC_INSTALLINFO", "TEXT"}, {"IDC_PROGRESS1", "PROGRESS"}});
    ASSERT_TRUE(page);
    // Both buttons are disabled when the page opens, and the info line shows the start text.
    EXPECT_FALSE(IsWindowEnabled(Find(*page, "IDC_NEXT")));
    EXPECT_FALSE(IsWindowEnabled(Find(*page, "IDC_BACK")));
    EXPECT_EQ(Text(Find(*page, "IDC_INFO")), "Starting copying files...");
    // The installation starts from a timer: none after the first 50 ms pump, one after a second of
    // messages, and still one 700 ms later.
    EXPECT_EQ(host.installations, 0) << "not before the page has shown";
    pagetest::PumpMessages(1000);
    EXPECT_EQ(host.installations, 1);
    pagetest::PumpMessages(700);
    EXPECT_EQ(host.installations, 1) << "the timer runs once";
    // The page's bar is the one the installation side moves.
    page->SetProgressRange(10);
    page->SetProgressPosition(4);
    EXPECT_EQ(SendMessageA(Find(*page, "IDC_PROGRESS1"), PBM_GETPOS, 0, 0), 4);
}

// Reads every entry of a combo box, each through a 64-char buffer.
std::vector<std::string> ListEntries(HWND combo) {
    std::vector<std::string> entries;
    const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

TEST(PageBehaviours, LanguagePageListsTheLanguageFilesAndPicksThePackagesOwn) {
    struct Case {
        bool languagesFolder;
        const char* language;
        const char* selected;
    };
    // With a languages folder the list comes from it and Danish.lan at the root is left out;
    // without one the root is listed, and lower-case "english" still selects English.
    for (const Case& c : {Case{true, "Polish", "Polish"}, Case{false, "english", "English"}}) {
        PageTestHost host;
        host.packageFolder = pagetest::ScratchFolder(c.languagesFolder ? "lang_folder" : "lang_root");
        const std::string files = host.packageFolder + (c.languagesFolder ? "languages\\" : "");
        CreateDirectoryA(files.c_str(), nullptr);
        for (const char* name : {"English.lan", "Polish.lan", "German.lan"}) pagetest::WriteTextFile(files + name, "");
        // notes.txt checks that only .lan files are listed, by name without the extension.
        pagetest::WriteTextFile(files + "notes.txt", "");
        if (c.languagesFolder) pagetest::WriteTextFile(host.packageFolder + "Danish.lan", "");  // not looked at
        // APPINFO Language names the package's own language, which the list must select.
        host.script = qx::IniText(std::string("[APPINFO]\nLanguage=") + c.language + "\n");
        auto page = Page(host, "askuser.lcd", {{"IDC_LANGUAGE", "COMBOBOX"}, {"IDC_SETLANGUAGE", "BUTTON"}});
        ASSERT_TRUE(page);
        HWND combo = Find(*page, "IDC_LANGUAGE");
        std::vector<std::string> entries = ListEntries(combo);
        std::vector<std::string> sorted = entries;
        // Only the set of entries is checked, not their order, so a sorted copy is compared.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"English", "German", "Polish"})) << c.languagesFolder;
        const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        ASSERT_NE(at, CB_ERR);
        EXPECT_EQ(entries[static_cast<std::size_t>(at)], c.selected);
        Click(*page, "IDC_SETLANGUAGE");
        // Clicking the set-language button passes the selected name to the host once.
        EXPECT_EQ(host.languages, (std::vector<std::string>{c.selected}));
    }
}

}  // namespace


namespace {
// A folder of some 200 characters in the destination label (200 pixels wide):
// one line, the drive and the last folder kept, the middle left out.
TEST(PageBehaviours, LongDestinationKeepsItsDriveAndLastFolder) {
    PageTestHost host;
    host.installDir = "C:\\";
    // 19 segments of 10 chars plus "C:\" and "Trombela\" make a 202-char folder for a label 200
    // pixels wide.
    for (int i = 0; i < 19; ++i) host.installDir += "Folder" + std::to_string(i % 10) + "xx\\";
    host.installDir += "Trombela\\";
    auto page = Page(host, "destination.lcd", {{"IDC_INSTALLDIR", "TEXT"}});
    ASSERT_TRUE(page);
    const int id = page->FindControlByIdName("IDC_INSTALLDIR");
    // The TEXT control's object is taken as a CNewLabel so the test can ask for the text it draws.
    auto* label = static_cast<qx::pages::CNewLabel*>(page->ControlObject(id));
    ASSERT_NE(label, nullptr);
    HWND h = page->ControlHandle(id);
    EXPECT_EQ(Text(h), host.installDir) << "the window keeps the whole folder";
    HDC dc = GetDC(h);
    // ShownText gives the shortened form the label draws, while the window text stays whole.
    const std::wstring shown = label->ShownText(dc);
    // The width is measured with the label's own font selected, and the old font is put back
    // before the DC is released.
    HGDIOBJ old = SelectObject(dc, label->CurrentFont());
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    RECT rc;
    GetClientRect(h, &rc);
    // The shortened text must fit the client width, start with the drive, end with the last folder
    // and the backslash before it (10 chars), and hold an ellipsis for the left-out middle.
    EXPECT_LE(size.cx, rc.right) << std::string(shown.begin(), shown.end());
    EXPECT_EQ(shown.substr(0, 3), L"C:\\");
    EXPECT_EQ(shown.substr(shown.size() - 10), L"\\Trombela\\");
    EXPECT_NE(shown.find(L"..."), std::wstring::npos);
}
}  // namespace
