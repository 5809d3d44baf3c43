// setup.exe on packages whose payload is a file1.cab made by the builder:
// the start page shows while the loose files are unpacked into the work
// folder (the entries stay in the cabinet for the file walk), and a missing,
// foreign or cut cabinet ends setup without a window left behind. Damage in
// the entries' data shows only in the file walk (one_pass_test.cpp).
#include "support/package_fixture.h"
#include "support/setup_run.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <random>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kTimeout{30000};

std::string Random(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xFF);
    return out;
}

PlainPackage CabinetPackage() {
    PlainPackage plain;
    plain.setupInf = MinimalSetupInf();
    plain.setupInf.replace(plain.setupInf.find("TOTAL1=0\r\n"), 10, "TOTAL1=0\r\nCT0=license.rtf\r\n");
    plain.dataInf = MinimalDataInf() + "C:\\Build\\Trombela\\FONT\\font_dolmen_2007.dat\r\n"
                                       "Destination Computer\\<InstallDir>\\FONT*0*0*0|Program Files\r\n";
    plain.files["payload\\trombela.exe"] = Random(3 << 20, 11);
    plain.files["payload\\font_dolmen_2007.dat"] = "font store";
    plain.files["license.rtf"] = "{\\rtf1 licence}";
    plain.files["theme\\start.lcd"] = ReadFileBytes(WinePath(QX_SOURCE_DIR) + "\\demo\\package\\theme\\start.lcd");
    return plain;
}

// Holds setup at one trace line until the test lets it go on.
class TraceGate {
public:
    explicit TraceGate(std::string text) : text_(std::move(text)) {}
    TraceMonitor::LineSink Sink() {
        return [this](const TraceRecord& r) {
            if (TraceMonitor::TextOf(r.line) != text_) return;
            std::unique_lock<std::mutex> lock(mutex_);
            reached_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, kTimeout, [this] { return released_; });
        };
    }
    bool WaitReached() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kTimeout, [this] { return reached_; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    ~TraceGate() { Release(); }

private:
    std::string text_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false, released_ = false;
};

TEST(Payload, TheStartPageShowsWhileTheLooseFilesAreUnpackedAndTheEntriesStayInTheCabinet) {
    PlainPackage plain = CabinetPackage();
    std::string package = BuildTestPackage("cabinet", plain);
    ASSERT_TRUE(FileExists(package + "file1.cab"));
    ASSERT_FALSE(FileExists(package + "DiskImage1\\F0_trombela.exe"));

    // The loose files are written; the start step is about to end.
    TraceGate gate("UnCompress2");
    SetupRun run(package, gate.Sink());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(gate.WaitReached());
    {
        auto page = ui::WaitForWindow(run.Process().Id(),
                                      [](const ui::WindowInfo& w) { return w.text == "Trombela Setup"; }, kTimeout);
        ASSERT_TRUE(page) << "no start page during the extraction";
        EXPECT_TRUE(page->visible);
        ui::SaveWindowImage(page->hwnd, ArtifactFolder("payload") + "start_page_during_extraction.bmp");
        // Its progress bar follows the files taken now: the licence alone.
        auto bar = ui::FindChild(page->hwnd, [](const ui::WindowInfo& w) { return w.className == PROGRESS_CLASSA; });
        ASSERT_TRUE(bar);
        EXPECT_EQ(SendMessageA(bar->hwnd, PBM_GETRANGE, FALSE, 0), 1);
        EXPECT_EQ(SendMessageA(bar->hwnd, PBM_GETPOS, 0, 0), 1);

        auto folders = run.NewWorkFolders();
        ASSERT_EQ(folders.size(), 1u);
        const std::string& work = folders[0];
        EXPECT_EQ(ReadFileBytes(work + "license.rtf"), "{\\rtf1 licence}");
        // The entries wait in the cabinet for the file walk.
        EXPECT_FALSE(FileExists(work + "F0_trombela.exe"));
        EXPECT_FALSE(FileExists(work + "F1_font_dolmen_2007.dat"));
    }
    gate.Release();
    ASSERT_TRUE(run.Monitor().WaitForText("a10", kTimeout));
    auto texts = run.Monitor().Texts();
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("START INSTALL NOW"), at("UnCompress"));
    EXPECT_LT(at("UnCompress"), at("UnCompress5"));
    EXPECT_LT(at("UnCompress5"), at("DESCOMPACTOU"));
    EXPECT_LT(at("DESCOMPACTOU"), at("TerminarJanela"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "UnCompress6"), 0);
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
}

struct Damage {
    const char* name;
    const char* lastTrace;  // the worker's last step
};

class PayloadDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PayloadDamage, EndsSetupWithNoWindowLeft) {
    PlainPackage plain = CabinetPackage();
    // Compressible, so the damage falls into compressed data.
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\n";
    plain.files["payload\\trombela.exe"] = text;
    std::string package = BuildTestPackage(std::string("damaged_") + GetParam().name, plain);
    std::string cab = ReadFileBytes(package + "file1.cab");
    const std::string name = GetParam().name;
    if (name == "missing") DeleteFileA((package + "file1.cab").c_str());
    else if (name == "truncated") WriteFileBytes(package + "file1.cab", cab.substr(0, cab.size() / 2));
    else if (name == "not_a_cabinet") WriteFileBytes(package + "file1.cab", "PK\x03\x04 a zip, not a cabinet");
    else {
        for (std::size_t i = cab.size() / 3; i < cab.size() * 2 / 3; ++i) cab[i] = static_cast<char>(cab[i] ^ 0x5A);
        WriteFileBytes(package + "file1.cab", cab);
    }

    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto code = run.Process().WaitForExit(kTimeout);
    ASSERT_TRUE(code) << "setup is still running";
    auto texts = run.Monitor().Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), GetParam().lastTrace), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "UnCompress6"), texts.end());
    // Nothing after the failed extraction: no page, no background, no wizard.
    EXPECT_EQ(texts.back(), "UnCompress6");
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "DESCOMPACTOU"), texts.end());
    EXPECT_TRUE(ui::TopLevelWindows(run.Process().Id(), false).empty());
}

INSTANTIATE_TEST_SUITE_P(Cabinets, PayloadDamage,
                         ::testing::Values(Damage{"missing", "CompactFilesTH3"},
                                           Damage{"not_a_cabinet", "CompactFilesTH4"},
                                           Damage{"truncated", "CompactFilesTH6"}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx::e2e
