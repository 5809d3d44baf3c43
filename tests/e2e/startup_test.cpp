// setup.exe started in packages made by the builder: the start sequence as the
// trace monitor sees it, the decrypted scripts, the background, and the ways a
// broken package ends the run.
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/watchdog.h"
#include "tests/support/unix_command.h"

#include "setup/controller/background_colors.h"
#include "setup/controller/exit_codes.h"
#include "setup/payload/rijndael_file.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
// Bound for each wait on a trace text or a message box at start.
constexpr milliseconds kStartTimeout{30000};

// Compared whole, CR LF breaks included, so any change of wording or line breaks fails every
// MissingScripts case.
const char* kMissingFilesText =
    "Sorry, Quendrix can't find data files.\r\nsetup.nsx and data.nsx\r\n"
    "These files must be in the same directory of setup.exe";

// Pads the text with NUL bytes up to the next multiple of 16, the form the decrypted script is
// expected to take on disk. Example: 37 bytes gives (16 - 5) % 16 = 11 zeros, for 48 in all. The
// outer % 16 keeps a length of 32 at 32, since (16 - 0) % 16 is 0.
std::string ZeroFilled(const std::string& plain) {
    std::string out = plain;
    out.append((16 - plain.size() % 16) % 16, '\0');
    return out;
}

// Texts of the start sequence only; other lines may come between them.
std::vector<std::string> StartSequenceTexts(const std::vector<std::string>& texts) {
    // Monitor lines outside this set, such as the payload step's announcements, are dropped, so
    // only the order and count of steps are compared. A step sent twice appears twice in the
    // result and fails the comparison.
    static const std::set<std::string> steps = {"1", "2", "3", "4", "5", "6", "a7", "a8", "a9", "a10",
                                                "a11", "a12", "13", "14", "15", "16", "17"};
    std::vector<std::string> out;
    for (const auto& t : texts)
        if (steps.count(t)) out.push_back(t);
    return out;
}

TEST(Startup, SendsTheStartSequenceAndDecryptsBothScripts) {
    PlainPackage plain;
    // An odd length shows the zero fill that decryption leaves. One listed
    // page (its layout absent, so the page is empty) keeps setup open while
    // the work folder is read.
    plain.setupInf = MinimalSetupInf("[BACKGROUND]\r\n0=0\r\n; end\r\n");
    // The count 8 is the length of "TOTAL1=0", so that whole key becomes a count of one plus the
    // entry W0.
    plain.setupInf.replace(plain.setupInf.find("TOTAL1=0"), 8, "TOTAL1=1\r\nW0=welcome.lcd");
    // Appends two more CR LF lines, a source path and its destination, after the minimal list.
    plain.dataInf = MinimalDataInf() + "C:\\Build\\Trombela\\help.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Help\r\n";
    // If the script length were a multiple of 16, ZeroFilled would add nothing, and the later
    // comparison would not show the fill.
    ASSERT_NE(plain.setupInf.size() % 16, 0u);
    plain.lint = false;  // the page's layout is missing on purpose
    std::string package = BuildTestPackage("sequence", plain);

    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    // Setup waits on the listed page, so the test waits for step 15 and then reads the trace while
    // setup is still running.
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));

    // The filter set includes 16 and 17, but this list does not, so the check also fails if either
    // step has arrived by the time the texts are read.
    std::vector<std::string> expected = {"1", "2", "3", "4", "5", "6", "a7", "a8", "a9", "a10", "a11",
                                         "a12", "13", "14", "15"};
    auto texts = run.Monitor().Texts();
    EXPECT_EQ(StartSequenceTexts(texts), expected);
    // Without DiskImage1 the payload step runs: it announces itself between a9 and a10.
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("a9"), at("START INSTALL NOW"));
    EXPECT_LT(at("START INSTALL NOW"), at("DESCOMPACTOU"));
    EXPECT_LT(at("DESCOMPACTOU"), at("TerminarJanela"));
    EXPECT_LT(at("TerminarJanela"), at("a10"));

    // Every line, the first included, names the frame as its sender.
    auto frames = ui::TopLevelWindows(run.Process().Id(), false);
    const auto records = run.Monitor().Records();
    ASSERT_FALSE(records.empty());
    // The first record's sender is the reference that every later record must match.
    const HWND sender = records.front().sender;
    EXPECT_NE(sender, nullptr) << "the frame exists before the first step";
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const ui::WindowInfo& w) { return w.hwnd == sender; }));
    for (const auto& r : records) {
        EXPECT_EQ(r.sender, sender);
        EXPECT_EQ(r.id, 0u);
        // Asserted rather than expected, so that substr(9, 3) and back() below stay within the
        // string. Each line must take the form '(' plus eight characters, then ") -", and end in
        // '*'.
        ASSERT_GE(r.line.size(), 14u);
        EXPECT_EQ(r.line[0], '(');
        EXPECT_EQ(r.line.substr(9, 3), ") -");
        EXPECT_EQ(r.line.back(), '*');
    }

    // Exactly one new work folder exists while setup runs.
    auto folders = run.NewWorkFolders();
    ASSERT_EQ(folders.size(), 1u);
    const std::string& work = folders[0];
    // The folder path ends in a backslash. Searching back from size() - 2 skips that final one, so
    // the name lies between the last two backslashes. pop_back then drops the trailing backslash,
    // which turns "...\qx123456\" into "qx123456".
    std::string name = work.substr(work.rfind('\\', work.size() - 2) + 1);
    name.pop_back();
    // Eight characters beginning with "qx": the same form the planted-links test builds from the
    // clock.
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.substr(0, 2), "qx");
    // The decrypted scripts must equal the plain text with its zero fill, byte for byte.
    EXPECT_EQ(ReadFileBytes(work + "setup.inf"), ZeroFilled(plain.setupInf));
    EXPECT_EQ(ReadFileBytes(work + "data.inf"), ZeroFilled(plain.dataInf));

    // With the background off the frame never shows.
    for (const auto& w : ui::TopLevelWindows(run.Process().Id())) EXPECT_NE(w.text, "Morvaine Quendrix");
}

TEST(Startup, AnEmptyPageListFinishesAtOnceAndLeavesNoPlainScripts) {
    // MinimalSetupInf lists no pages (TOTAL1=0), and the package carries no extra files.
    SetupRun run(BuildTestPackage("emptylist", PlainPackage{MinimalSetupInf(), MinimalDataInf(), {}}));
    ASSERT_TRUE(run.Started());
    // An empty page list runs the finish actions at once; timer 4 then ends the program in order.
    auto code = run.Process().WaitForExit(milliseconds(20000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFinished));
    auto texts = run.Monitor().Texts();
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("14"), at("z1"));
    EXPECT_LT(at("z1"), at("z2"));
    EXPECT_LT(at("z2"), at("15"));
    // The min keeps the iterator arithmetic in range when fewer than two texts arrived. A shorter
    // tail then simply fails the comparison.
    std::vector<std::string> ending(texts.end() - std::min<std::size_t>(texts.size(), 2), texts.end());
    EXPECT_EQ(ending, (std::vector<std::string>{"timer 4", "SAI"}));
    // Nothing ran that would clean up after itself, yet the decrypted
    // scripts are gone with the process.
    EXPECT_TRUE(run.NewWorkFolders().empty());
}

// Another user of the machine plants links under the work folder names of
// the coming minute, each leading to a folder of theirs: setup neither
// decrypts into that folder nor removes it, and still runs to its end.
TEST(Startup, LinksPlantedAtTheComingWorkFolderNamesAreNeverUsed) {
    const std::string package =
        BuildTestPackage("plantedlinks", PlainPackage{MinimalSetupInf(), MinimalDataInf(), {}});
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps the folders of concurrent test runs apart.
    const std::string victim = std::string(temp) + "qxvictim_" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(victim.c_str(), nullptr));
    // A marker file whose survival shows that setup did not empty the folder.
    WriteFileBytes(victim + "\\theirs.txt", "not setup's");
    // Converts the Windows paths into paths for the Unix shell. An empty result means no mapping
    // exists, and the assertion stops the test there.
    const std::string unixTemp = testing::UnixPathOf(std::wstring(temp, temp + std::strlen(temp)));
    const std::string unixVictim = testing::UnixPathOf(std::wstring(victim.begin(), victim.end()));
    ASSERT_FALSE(unixTemp.empty());
    // One link for each second of the next ninety, named as setup names its
    // work folder (local time).
    std::string plant = "cd '" + unixTemp + "' && for n in";
    std::vector<std::string> names;
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Seconds since local midnight. Example: at 23:59:30 this is 86370, and with i = 40 the value
    // 86410 % 86400 gives 10, which names "qx000010" past midnight.
    int seconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
    for (int i = 0; i < 90; ++i) {
        const int t = (seconds + i) % 86400;
        char name[16];
        // t / 3600 gives the hours, t / 60 % 60 the minutes and t % 60 the seconds. For t = 45296
        // that is 12, 34 and 56, giving "qx123456". The 16-byte buffer holds the 8 characters and
        // the NUL.
        std::snprintf(name, sizeof name, "qx%02d%02d%02d", t / 3600, t / 60 % 60, t % 60);
        names.push_back(name);
        plant += std::string(" ") + name;
    }
    plant += "; do ln -sfn '" + unixVictim + "' \"$n\"; done";
    ASSERT_EQ(testing::RunUnixCommand(plant), 0);
    DWORD code = 0;
    {
        SetupRun run(package);
        ASSERT_TRUE(run.Started());
        auto exit = run.Process().WaitForExit(milliseconds(30000));
        ASSERT_TRUE(exit);
        code = *exit;
    }
    // rm -f on each name removes the link itself, not the folder it leads to. Its result is not
    // checked.
    std::string remove = "cd '" + unixTemp + "' && rm -f";
    for (const auto& n : names) remove += " " + n;
    testing::RunUnixCommand(remove);
    // The exit code is checked only after the links are gone, so a failure here still leaves the
    // temporary folder cleared.
    EXPECT_EQ(code, static_cast<DWORD>(kExitFinished));
    EXPECT_TRUE(FileExists(victim + "\\theirs.txt")) << "setup removed the planted folder's files";
    EXPECT_FALSE(FileExists(victim + "\\setup.inf")) << "setup decrypted into the planted folder";
    EXPECT_FALSE(FileExists(victim + "\\data.inf"));
    // Removes the marker file and then the now empty planted folder.
    DeleteFileA((victim + "\\theirs.txt").c_str());
    RemoveDirectoryA(victim.c_str());
}

TEST(Startup, AHugeListCountInTheScriptDoesNotHoldTheStart) {
    // Two thousand million set-up type keys and modules: only the tables' worth
    // is read. The checker refuses such counts, so it is off.
    PlainPackage plain{MinimalSetupInf("[SETUPTYPEKEYS]\r\nTOTAL=2000000000\r\n0=Setup Types\\Minimal\\Core\r\n"
                                       "[SETUPTYPE]\r\nTOTAL=2000000000\r\nFeatureName0=Core\r\n"),
                       MinimalDataInf(),
                       {}};
    // The checker would refuse these counts, so the package is built without it.
    plain.lint = false;
    SetupRun run(BuildTestPackage("hugecounts", plain));
    ASSERT_TRUE(run.Started());
    // On failure, Ok() is false and failure holds the reason.
    WatchResult r = WatchUntilExit(run, milliseconds(30000));
    ASSERT_TRUE(r.Ok()) << r.failure;
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
    auto texts = run.Monitor().Texts();
    // Reaching step a9 shows that the huge counts did not stall the start.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a9"), texts.end());
}

TEST(Startup, MovesThemeFilesShippedBesideSetup) {
    // Extra files keyed by name beside setup. The expected results show each "^!" dropped from the
    // name, so "^!a^!b.gif" becomes "ab.gif".
    PlainPackage plain{MinimalSetupInf(), MinimalDataInf(), {{"^!logo.bmp", "BMfake"}, {"^!a^!b.gif", "GIF"}}};
    std::string package = BuildTestPackage("theme", plain);
    {
        SetupRun run(package);
        ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    }
    EXPECT_EQ(ReadFileBytes(package + "theme\\logo.bmp"), "BMfake");
    EXPECT_EQ(ReadFileBytes(package + "theme\\ab.gif"), "GIF");
    EXPECT_FALSE(FileExists(package + "^!logo.bmp"));
    // A second start finds them already moved and changes nothing.
    SetupRun again(package);
    ASSERT_TRUE(again.Monitor().WaitForText("15", kStartTimeout));
    EXPECT_EQ(ReadFileBytes(package + "theme\\logo.bmp"), "BMfake");
}

TEST(Startup, PaintsTheBackgroundMaximisedWithGradientAndTexts) {
    // Colour specifications in the script's form, parsed by ParseBackgroundColor to obtain the
    // expected pixels.
    const std::string top = "Navy@0x00,0x00,0x80", bottom = "Teal@0x00,0x80,0x80";
    // One listed page keeps setup open; its layout is absent, so the page is empty.
    std::string inf = MinimalSetupInf("[BACKGROUND]\r\n0=1\r\n1=Trombela 2.0 Setup\r\n2=Morvaine Software\r\n3=" + top +
                                       "\r\n4=" + bottom + "\r\n5=C:\\Build\\missing.bmp\r\n");
    inf.replace(inf.find("TOTAL1=0"), 8, "TOTAL1=1\r\nW0=welcome.lcd");
    PlainPackage plain{inf, MinimalDataInf(), {}};
    plain.lint = false;  // the missing layout and picture are the point
    std::string package = BuildTestPackage("background", plain);
    SetupRun run(package);
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    auto frame = ui::WaitForWindow(run.Process().Id(), [](const ui::WindowInfo& w) { return w.text == "Morvaine Quendrix"; },
                                   milliseconds(10000));
    ASSERT_TRUE(frame);
    // IsZoomed true means maximised, and a null menu means no menu bar.
    EXPECT_TRUE(IsZoomed(frame->hwnd));
    EXPECT_EQ(GetMenu(frame->hwnd), nullptr);
    const Rgb t = ParseBackgroundColor(top), b = ParseBackgroundColor(bottom);
    // The desktop shows the frame once it has painted: wait for its first row.
    std::optional<ui::Capture> shot;
    // Captures again until column 5 of the first row shows the top colour, that is, until the
    // frame has painted.
    ui::WaitUntil(
        [&] {
            shot = ui::CaptureClient(frame->hwnd);
            return shot && shot->At(5, 0) == RGB(t.r, t.g, t.b);
        },
        milliseconds(10000));
    ASSERT_TRUE(shot);
    ui::SaveWindowImage(frame->hwnd, ArtifactFolder("e2e") + "background.bmp");

    const int h = shot->height, w = shot->width;
    // Four sample rows, both ends included, compared with GradientRow for the same height.
    for (int y : {0, h / 3, h / 2, h - 1}) {
        Rgb expected = GradientRow(t, b, y, h);
        // A column left of both texts and of any page.
        EXPECT_EQ(shot->At(5, y), RGB(expected.r, expected.g, expected.b)) << "row " << y;
    }
    // Counts pure white pixels in the half-open box [x0, x1) by [y0, y1). The box is clamped to
    // the capture, so a start such as w - 400 on a narrow capture stays in range.
    auto whiteIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                if (shot->At(x, y) == RGB(255, 255, 255)) ++n;
        return n;
    };
    // More than 50 white pixels in the box starting at (24, 14), and none in the corner above and
    // left of that point.
    EXPECT_GT(whiteIn(24, 14, 500, 60), 50) << "title text at (24, 14)";
    EXPECT_EQ(whiteIn(0, 0, 23, 13), 0);
    // The second text lies within the box ending 100 pixels from the right edge and 50 from the
    // bottom, and no white pixel lies beyond that corner.
    EXPECT_GT(whiteIn(w - 400, h - 80, w - 100, h - 50), 20) << "second text ends at (width - 100, bottom - 50)";
    EXPECT_EQ(whiteIn(w - 99, h - 49, w, h), 0);
}

TEST(Startup, DrawsTheBackgroundPictureFromTheWorkFolder) {
    std::string inf = MinimalSetupInf("[BACKGROUND]\r\n0=1\r\n1=Title\r\n2=Footer\r\n3=Navy@0x00,0x00,0x80\r\n"
                                      "4=Navy@0x00,0x00,0x80\r\n5=C:\\Authoring\\Art\\backdrop.bmp\r\n");
    inf.replace(inf.find("TOTAL1=0"), 8, "TOTAL1=1\r\nW0=welcome.lcd");
    // The picture travels in the payload, which the payload step unpacks
    // into the work folder; the page is left without a layout, which the
    // checker would refuse.
    const COLORREF red = RGB(200, 30, 30);
    // A 40 by 30 solid picture, shipped in the payload under the file name the script's path ends
    // with.
    PlainPackage plain{inf, MinimalDataInf(), {{"payload\\backdrop.bmp", testbmp::SolidBitmap(40, 30, red)}}};
    plain.lint = false;
    std::string package = BuildTestPackage("backdrop", plain);
    {
        SetupRun run(package);
        ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
        auto frame = ui::WaitForWindow(run.Process().Id(),
                                       [](const ui::WindowInfo& w) { return w.text == "Morvaine Quendrix"; },
                                       milliseconds(10000));
        ASSERT_TRUE(frame);
        std::optional<ui::Capture> shot;
        // Drawn at (10, 10) in its own size over the gradient.
        EXPECT_TRUE(ui::WaitUntil(
            [&] {
                shot = ui::CaptureClient(frame->hwnd);
                // With the picture at (10, 10), its last pixel is (10 + 40 - 1, 10 + 30 - 1) =
                // (49, 39).
                return shot && shot->At(10, 10) == red && shot->At(49, 39) == red;
            },
            milliseconds(10000)));
        ASSERT_TRUE(shot);
        // The pixels just outside the picture, (9, 9) and (50, 40), show the gradient. Both of its
        // ends are 0x00,0x00,0x80, so it is a uniform RGB(0, 0, 128).
        EXPECT_EQ(shot->At(9, 9), RGB(0, 0, 128));
        EXPECT_EQ(shot->At(50, 40), RGB(0, 0, 128));
    }
}

// name serves both as the package tag and as the gtest case name. The two flags say which script
// file stays in the package.
struct MissingCase {
    const char* name;
    bool keepSetup, keepData;
};

class MissingScripts : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingScripts, ShowTheMessageAndEndWithoutAPage) {
    std::string package = BuildTestPackage(GetParam().name, PlainPackage{MinimalSetupInf(), MinimalDataInf(), {}});
    // The scripts are deleted after the build and before the start.
    if (!GetParam().keepSetup) DeleteFileA((package + "setup.nsx").c_str());
    if (!GetParam().keepData) DeleteFileA((package + "data.nsx").c_str());
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto box = ui::WaitForMessageBox(run.Process().Id(), kStartTimeout);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, kMissingFilesText);
    ASSERT_EQ(box->buttons.size(), 1u);
    EXPECT_EQ(box->buttons[0].text, "OK");
    // Read before OK is pressed, so the message must come before any start step.
    EXPECT_TRUE(run.Monitor().Texts().empty()) << "no start step may run";
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFailed));
    EXPECT_TRUE(run.Monitor().Texts().empty());
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder goes with the process";
}

// The name generator turns each case's name into its test name, which gtest requires to be
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MissingScripts,
                         ::testing::Values(MissingCase{"nosetup", false, true}, MissingCase{"nodata", true, false},
                                           MissingCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, AnUnusableTemporaryFolderIsNamedNotCalledDamage) {
    std::string package = BuildTestPackage("notemp", PlainPackage{MinimalSetupInf(), MinimalDataInf(), {}});
    // The temporary folder setup inherits names a folder that does not exist.
    const std::string missing = "Z:\\qx_no_such_folder_" + std::to_string(GetCurrentProcessId()) + "\\temp";
    char oldTmp[MAX_PATH] = "", oldTemp[MAX_PATH] = "";
    // GetEnvironmentVariableA returns 0 when the variable is unset, which records whether a value
    // must be restored.
    const bool hadTmp = GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH) > 0;
    const bool hadTemp = GetEnvironmentVariableA("TEMP", oldTemp, MAX_PATH) > 0;
    // Set in this process so that setup inherits them.
    SetEnvironmentVariableA("TMP", missing.c_str());
    SetEnvironmentVariableA("TEMP", missing.c_str());
    SetupRun run(package);
    // Restored as soon as setup has started. A null value deletes a variable that was unset
    // before.
    SetEnvironmentVariableA("TMP", hadTmp ? oldTmp : nullptr);
    SetEnvironmentVariableA("TEMP", hadTemp ? oldTemp : nullptr);
    ASSERT_TRUE(run.Started());
    auto box = ui::WaitForMessageBox(run.Process().Id(), kStartTimeout);
    ASSERT_TRUE(box);
    // The text must name the work folder and the attempted path ending in "\qx", and must not say
    // "damaged", which keeps this case apart from DamagedScripts.
    EXPECT_NE(box->text.find("work folder"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find(missing + "\\qx"), std::string::npos) << box->text;
    EXPECT_EQ(box->text.find("damaged"), std::string::npos) << box->text;
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFailed));
    EXPECT_TRUE(run.Monitor().Texts().empty()) << "no start step may run";
}

struct DamageCase {
    const char* name;
    const char* file;
    // Receives the file's encrypted bytes and returns the bytes that replace them.
    std::string (*damage)(const std::string& encrypted);
};

// Ignores its input. It encrypts the minimal script with CRijndaelFILE under another key through
// two temporary files, which are deleted once their bytes are read.
std::string WrongKey(const std::string& encrypted) {
    // The same text under another key: the header tells the difference.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string in = std::string(temp) + "qxe2e_plain.tmp", out = std::string(temp) + "qxe2e_enc.tmp";
    WriteFileBytes(in, MinimalSetupInf());
    const unsigned char chain[16] = {};
    CRijndaelFILE other;
    other.SetKey("another key", 11, chain, 16, 16, 0, 0);
    other.EncryptToFile(in.c_str(), out.c_str());
    std::string bytes = ReadFileBytes(out);
    DeleteFileA(in.c_str());
    DeleteFileA(out.c_str());
    return bytes;
}
// Keeps only the first 20 bytes.
std::string Truncated(const std::string& encrypted) { return encrypted.substr(0, 20); }
// Keeps 53 bytes, 32 + 16 + 5, so what follows the first 32 bytes is one 16-byte block plus 5
// bytes, not a whole number of blocks.
std::string RaggedBody(const std::string& encrypted) { return encrypted.substr(0, 32 + 16 + 5); }
// Replaces the encrypted file with the unencrypted script.
std::string PlainText(const std::string&) { return MinimalSetupInf(); }

class DamagedScripts : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedScripts, NameTheFileAndEndWithoutAPage) {
    std::string package = BuildTestPackage(GetParam().name, PlainPackage{MinimalSetupInf(), MinimalDataInf(), {}});
    std::string target = package + GetParam().file;
    // Overwrites the built file with its damaged form before setup starts.
    WriteFileBytes(target, GetParam().damage(ReadFileBytes(target)));
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto box = ui::WaitForMessageBox(run.Process().Id(), kStartTimeout);
    ASSERT_TRUE(box);
    // The message must name the damaged file by its full path.
    EXPECT_NE(box->text.find(target), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("damaged"), std::string::npos) << box->text;
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFailed));
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "no decrypted script stays behind";
    // At most one trace text may appear, and it may not be step 1.
    EXPECT_TRUE(run.Monitor().Texts().size() <= 1u) << "no start step may run";
    for (const auto& t : run.Monitor().Texts()) EXPECT_NE(t, "1");
}

// setup.nsx is damaged in four ways and data.nsx in two, truncation and a ragged body.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedScripts,
                         ::testing::Values(DamageCase{"wrongkey", "setup.nsx", WrongKey},
                                           DamageCase{"short", "setup.nsx", Truncated},
                                           DamageCase{"ragged", "setup.nsx", RaggedBody},
                                           DamageCase{"plaintext", "setup.nsx", PlainText},
                                           DamageCase{"datashort", "data.nsx", Truncated},
                                           DamageCase{"dataragged", "data.nsx", RaggedBody}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window of the class that setup asks to close at start.
TEST(Startup, AsksTheNerritWindowToCloseAndQuit) {
    // Shared between the window thread and the test thread, and therefore atomic.
    struct Seen {
        std::atomic<int> closes{0};
        std::atomic<bool> quit{false};
    } seen;
    std::atomic<HWND> window{nullptr};
    // The window is made on its own thread, because posted messages go to the queue of the thread
    // that created the window, and that thread must read them.
    std::thread owner([&] {
        WNDCLASSA wc = {};
        wc.lpszClassName = "NerritClass";
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpfnWndProc = DefWindowProcA;
        RegisterClassA(&wc);
        HWND hwnd = CreateWindowA("NerritClass", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        window = hwnd;
        MSG msg;
        // The 60-second limit ends the thread even if setup posts nothing.
        DWORD deadline = GetTickCount() + 60000;
        while (GetTickCount() < deadline) {
            // PeekMessageA does not block. Sleeping between polls lets the deadline be checked.
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(10);
                continue;
            }
            if (msg.message == WM_QUIT) {
                seen.quit = true;
                break;
            }
            // Messages are never dispatched, so DefWindowProcA does not act on WM_CLOSE. The
            // window stays, and a second close would be counted too.
            if (msg.message == WM_CLOSE) ++seen.closes;  // posted, so it arrives through the queue
        }
        // Called on the thread that created the window, as DestroyWindow requires.
        DestroyWindow(hwnd);
    });
    // The window must exist before setup starts, or setup could not find it.
    ASSERT_TRUE(ui::WaitUntil([&] { return window.load() != nullptr; }, milliseconds(5000)));
    std::string package = BuildTestPackage("nerrit", PlainPackage{MinimalSetupInf(), MinimalDataInf(), {}});
    {
        SetupRun run(package);
        ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
        ui::WaitUntil([&] { return seen.quit.load(); }, milliseconds(5000));
    }
    // If setup never posted WM_QUIT, one is posted here so that join does not wait out the
    // thread's full 60 seconds.
    if (!seen.quit) PostMessageA(window, WM_QUIT, 0, 0);
    owner.join();
    // Exactly one close is expected.
    EXPECT_EQ(seen.closes.load(), 1);
    EXPECT_TRUE(seen.quit.load());
}

}  // namespace
}  // namespace qx::e2e
