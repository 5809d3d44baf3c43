// Split sets over three disks, extracted in a process of their own while the
// test plays the user at the disk prompts: it swaps the disks (moves the
// cabinet files in and out of the package folder) and presses Retry, OK or
// Cancel.
#include "setup/payload/compress.h"
#include "support/cabinet_bench.h"
#include "tools/trace_monitor/trace_monitor.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>

namespace {

using std::chrono::milliseconds;
using cabbench::ReadBytes;

constexpr milliseconds kBoxTimeout{20000};

class CabinetDisks : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = cabbench::FreshFolder(name);
        package_ = root_ + "drive\\";  // the drive the disks go into
        shelf_ = root_ + "shelf\\";    // disks not in the drive
        install_ = root_ + "install\\";
        for (const auto& f : {package_, shelf_, install_}) CreateDirectoryA(f.c_str(), nullptr);
        // Three cabinets of about 200 kB each: no file fits its first cabinet whole.
        ASSERT_EQ(cabbench::MakeCabinetSet(shelf_,
                                           {{"one.bin", cabbench::RandomBytes(150000, 1)},
                                            {"two.bin", cabbench::RandomBytes(150000, 2)},
                                            {"three.bin", cabbench::RandomBytes(150000, 3)}},
                                           200000),
                  3);
        ASSERT_TRUE(monitor_.Start([this](const qx::TraceRecord& r) {
            if (onTrace_) onTrace_(qx::TraceMonitor::TextOf(r.line));
        }));
    }
    void TearDown() override {
        process_.Kill();
        monitor_.Stop();
        cabbench::RemoveTree(root_);
    }

    // Puts disk n into the drive (and takes the others out).
    void Insert(int n) {
        for (int d = 1; d <= 3; ++d) Remove(d);
        const std::string cab = "file" + std::to_string(n) + ".cab";
        ASSERT_TRUE(CopyFileA((shelf_ + cab).c_str(), (package_ + cab).c_str(), FALSE));
    }
    void Remove(int n) { DeleteFileA((package_ + "file" + std::to_string(n) + ".cab").c_str()); }

    void Start() {
        const std::string runner = cabbench::BuildPath("tests/cab_extract_runner.exe");
        auto bare = [](const std::string& folder) { return folder.substr(0, folder.size() - 1); };
        ASSERT_TRUE(process_.Start(runner, package_,
                                   "\"" + bare(package_) + "\" \"" + bare(install_) + "\" 1 \"" + root_ + "log.txt\""));
    }

    qx::ui::MessageBoxInfo Box() {
        auto box = qx::ui::WaitForMessageBox(process_.Id(), kBoxTimeout);
        if (!box) {
            ADD_FAILURE() << "no disk prompt";
            return {};
        }
        return *box;
    }

    void Answer(const qx::ui::MessageBoxInfo& box, const std::string& button, int id) {
        HWND hwnd = box.hwnd;
        ASSERT_TRUE(qx::ui::AnswerMessageBox(box, button, id));
        // The box is gone before the next one is looked for.
        ASSERT_TRUE(qx::ui::WaitUntil([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, kBoxTimeout));
    }

    std::string NextDiskText(int n) const {
        return "Please insert DISK" + std::to_string(n) + ".\r\nFile: " + package_ + "file" + std::to_string(n) + ".cab";
    }

    std::optional<DWORD> Exit() { return process_.WaitForExit(milliseconds(20000)); }

    std::string root_, package_, shelf_, install_;
    // Called on the monitor's thread for each trace line, while the program
    // that sent it waits.
    std::function<void(const std::string&)> onTrace_;
    qx::TraceMonitor monitor_;
    qx::ui::Process process_;
};

TEST_F(CabinetDisks, PromptsForEachMissingDiskThenForTheFirstAgain) {
    Insert(1);
    Start();

    auto box = Box();
    EXPECT_EQ(box.text, NextDiskText(2));
    std::vector<std::string> buttons;
    for (const auto& b : box.buttons) buttons.push_back(b.text);
    EXPECT_EQ(buttons, (std::vector<std::string>{"&Retry", "Cancel"}));
    // Retry with the disk still missing asks again.
    Answer(box, "&Retry", IDRETRY);
    box = Box();
    EXPECT_EQ(box.text, NextDiskText(2));
    Insert(2);
    Answer(box, "&Retry", IDRETRY);

    box = Box();
    EXPECT_EQ(box.text, NextDiskText(3));
    Insert(3);
    Answer(box, "&Retry", IDRETRY);

    // The set is done with disk 3 in the drive: setup wants its first disk back.
    const std::string disk1 = "Please insert DISK1...\r\n" + package_ + "file1.cab";
    box = Box();
    EXPECT_EQ(box.text, disk1);
    buttons.clear();
    for (const auto& b : box.buttons) buttons.push_back(b.text);
    EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
    Answer(box, "OK", IDOK);
    box = Box();  // still not there: asked again
    EXPECT_EQ(box.text, disk1);
    Insert(1);
    Answer(box, "OK", IDOK);

    auto code = Exit();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 10u);  // UnCompress returned 1
    for (int i = 1; i <= 3; ++i) {
        const char* names[] = {"", "one.bin", "two.bin", "three.bin"};
        EXPECT_TRUE(ReadBytes(install_ + names[i]) == cabbench::RandomBytes(150000, static_cast<unsigned>(i))) << names[i];
    }
    EXPECT_EQ(ReadBytes(root_ + "log.txt"), "FILE=" + install_ + "one.bin\r\nFILE=" + install_ + "two.bin\r\nFILE=" +
                                                install_ + "three.bin\r\n");
    auto texts = monitor_.Texts();
    auto from = std::find(texts.begin(), texts.end(), "UnCompress2");
    ASSERT_NE(from, texts.end());
    // One line before the first-disk question, then one per round: two
    // rounds that asked (the disk was still out after the first OK) and the
    // one that found it.
    EXPECT_EQ(std::vector<std::string>(from, texts.end()),
              (std::vector<std::string>{"UnCompress2", "UnCompress3", "UnCompress3", "UnCompress3", "UnCompress3",
                                        "UnCompress4", "UnCompress5"}));
}

TEST_F(CabinetDisks, OnlyMissingDisksArePromptedFor) {
    // Disks 1 and 3 are in the folder; only disk 2 is missing.
    Insert(1);
    ASSERT_TRUE(CopyFileA((shelf_ + "file3.cab").c_str(), (package_ + "file3.cab").c_str(), FALSE));
    Start();
    auto box = Box();
    EXPECT_EQ(box.text, NextDiskText(2));
    ASSERT_TRUE(CopyFileA((shelf_ + "file2.cab").c_str(), (package_ + "file2.cab").c_str(), FALSE));
    Answer(box, "&Retry", IDRETRY);
    auto code = Exit();
    ASSERT_TRUE(code);  // no prompt for disk 3, nor for disk 1, which never left
    EXPECT_EQ(*code, 10u);
    EXPECT_TRUE(ReadBytes(install_ + "three.bin") == cabbench::RandomBytes(150000, 3));
}

// Cancel at a disk prompt is a cancel like the others: the extraction stops
// and says so (20 + kExtractionCancelled), and the run it belongs to is undone.
TEST_F(CabinetDisks, CancelAtADiskPromptStopsTheExtractionAsCancelled) {
    Insert(1);
    Start();
    auto box = Box();
    EXPECT_EQ(box.text, NextDiskText(2));
    Answer(box, "Cancel", IDCANCEL);
    auto code = Exit();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 20u + qx::kExtractionCancelled);
    // It stopped there: nothing of the later disks was written.
    EXPECT_EQ(GetFileAttributesA((install_ + "three.bin").c_str()), INVALID_FILE_ATTRIBUTES);
    // The extraction ends there: the set is not walked on, and the first
    // disk is not asked for.
    auto texts = monitor_.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "UnCompress6"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "UnCompress3"), texts.end());
}

TEST_F(CabinetDisks, CancelAtTheFirstDiskPromptStopsTheExtractionAsCancelled) {
    for (int d = 1; d <= 3; ++d)
        ASSERT_TRUE(CopyFileA((shelf_ + "file" + std::to_string(d) + ".cab").c_str(),
                              (package_ + "file" + std::to_string(d) + ".cab").c_str(), FALSE));
    // Disk 1 leaves the drive once the set has been read; the trace line is
    // delivered before the program goes on, so this happens in time.
    onTrace_ = [this](const std::string& text) {
        if (text == "UnCompress2") Remove(1);
    };
    Start();
    auto box = Box();
    EXPECT_EQ(box.text, "Please insert DISK1...\r\n" + package_ + "file1.cab");
    Answer(box, "Cancel", IDCANCEL);
    auto code = Exit();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 20u + qx::kExtractionCancelled);
    EXPECT_TRUE(ReadBytes(install_ + "three.bin") == cabbench::RandomBytes(150000, 3));
    auto texts = monitor_.Texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "UnCompress5"), texts.end());
}

}  // namespace
