// The billboard thread while the wizard's thread is busy with a run: a
// stand-in progress window, a worker that stands for the installation and the
// user-interface thread waiting for it as the run driver does. An observer
// thread samples what the screen shows and keeps two screenshots.
#include "setup/dialogs/billboard.h"
#include "setup/dialogs/billboard_thread.h"

#include "setup/payload/wait_pumping.h"
#include "setup/resources/resource.h"
#include "support/page_test_host.h"
#include "tests/support/gif_writer.h"
#include "tools/ui_driver/ui_driver.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace qx {
namespace {

constexpr COLORREF kRed = RGB(200, 30, 30), kGreen = RGB(30, 180, 60), kBlue = RGB(40, 60, 210),
                   kYellow = RGB(230, 210, 20);

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The billboard window of this process, shown or not. Found without sending
// any window a message, so the observer never waits for a busy thread.
BOOL CALLBACK FindBillboard(HWND w, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && std::string(cls) == "#32770" && GetDlgItem(w, IDC_BILLBOARD_PICTURE)) {
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

HWND BillboardWindow() {
    HWND found = nullptr;
    EnumWindows(FindBillboard, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The run stand-in the UI thread waits for.
DWORD WINAPI FiveAndAHalfSeconds(void*) {
    Sleep(5500);
    return 0;
}

struct Sample {
    DWORD at;  // milliseconds since the show started
    bool exists, visible;
    RECT rect;
    COLORREF centre;
};

// Samples the billboard window every 40 ms for the given time, on a thread of
// its own; saves a screenshot the first time each listed colour shows.
class Observer {
public:
    Observer(DWORD start, int forMs, std::vector<std::pair<COLORREF, std::string>> shots)
        : shots_(std::move(shots)), thread_([this, start, forMs] { Run(start, forMs); }) {}
    ~Observer() {
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<Sample>& Samples() {
        if (thread_.joinable()) thread_.join();
        return samples_;
    }
    // When the colour first showed, or -1.
    int FirstSeen(COLORREF colour) {
        for (const auto& s : Samples())
            if (s.visible && s.centre == colour) return static_cast<int>(s.at);
        return -1;
    }
    int LastSeen(COLORREF colour) {
        int last = -1;
        for (const auto& s : Samples())
            if (s.visible && s.centre == colour) last = static_cast<int>(s.at);
        return last;
    }
    std::optional<RECT> RectAt(int ms) {
        for (const auto& s : Samples())
            if (static_cast<int>(s.at) >= ms && s.visible) return s.rect;
        return std::nullopt;
    }

private:
    void Run(DWORD start, int forMs) {
        while (static_cast<int>(GetTickCount() - start) < forMs) {
            Sample s{GetTickCount() - start, false, false, {}, CLR_INVALID};
            if (HWND w = BillboardWindow()) {
                s.exists = true;
                s.visible = IsWindowVisible(w) != FALSE;
                GetWindowRect(w, &s.rect);
                if (s.visible)
                    if (auto shot = ui::CaptureClient(w); shot && shot->width > 0)
                        s.centre = shot->At(shot->width / 2, shot->height / 2);
                for (auto& [colour, name] : shots_)
                    if (!name.empty() && s.centre == colour) {
                        std::string folder = pagetest::BuildPath("artifacts");
                        CreateDirectoryA(folder.c_str(), nullptr);
                        folder += "\\billboards";
                        CreateDirectoryA(folder.c_str(), nullptr);
                        ui::SaveWindowImage(GetDesktopWindow(), folder + "\\" + name);
                        name.clear();
                    }
            }
            samples_.push_back(s);
            Sleep(40);
        }
    }
    std::vector<std::pair<COLORREF, std::string>> shots_;
    std::vector<Sample> samples_;
    std::thread thread_;
};

class BillboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = pagetest::ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        temp_ = folder_ + "temp\\";
        CreateDirectoryA(temp_.c_str(), nullptr);
        CreateDirectoryA((temp_ + "qxTEST01").c_str(), nullptr);
        CreateDirectoryA((folder_ + "DiskImage1").c_str(), nullptr);
        CreateDirectoryA((folder_ + "DiskImage2").c_str(), nullptr);
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        previousDirectory_ = current;
        // The pictures are looked for below the current directory.
        SetCurrentDirectoryA(folder_.c_str());
    }
    void TearDown() override {
        SetCurrentDirectoryA(previousDirectory_.c_str());
        // The show of one test must be over before the next starts.
        ui::WaitUntil([] { return BillboardWindow() == nullptr; }, ui::milliseconds(8000));
    }
    BillboardPlaces Places(const std::string& script) {
        pagetest::WriteTextFile(folder_ + "setup.inf", script);
        return BillboardPlaces{folder_ + "setup.inf", temp_, "qxTEST01"};
    }

    std::string folder_, temp_, previousDirectory_;
};

TEST_F(BillboardTest, PicturesChangeAtTheirSecondsWhileTheUiThreadWaitsForARun) {
    WriteBytes(temp_ + "qxTEST01\\first.bmp", testbmp::SolidBitmap(120, 80, kRed));
    // The work folder's copy wins.
    WriteBytes(folder_ + "DiskImage1\\first.bmp", testbmp::SolidBitmap(120, 80, kYellow));
    WriteBytes(folder_ + "DiskImage1\\second.bmp", testbmp::SolidBitmap(100, 60, kGreen));
    WriteBytes(folder_ + "DiskImage2\\fourth.bmp", testbmp::SolidBitmap(90, 70, kBlue));
    BillboardPlaces places = Places(
        "[BILLBOARDSQX]\nTOTAL=4\n"
        "B0=first.bmp\nC0=1\nD0=0\nE0=30\n"
        "B1=C:\\Authoring\\Art\\second.bmp\nC1=2\nD1=300\nE1=200\n"
        "B2=missing.bmp\nC2=1\nD2=500\nE2=100\n"
        "B3=fourth.bmp\nC3=1\nD3=20\nE3=20\n");

    // The progress page stand-in, then the run: a worker for five and a half
    // seconds while this thread waits pumping messages.
    HWND progress = CreateWindowExA(0, "STATIC", "Installing Trombela ...", WS_POPUP | WS_VISIBLE | WS_BORDER, 420,
                                    380, 320, 90, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(progress);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(CBillBoardTH::Start(places));
    Observer observer(start, 6000, {{kRed, "first-second.bmp"}, {kGreen, "after-one-second.bmp"}});
    HANDLE worker = CreateThread(nullptr, 0, FiveAndAHalfSeconds, nullptr, 0, nullptr);
    ASSERT_TRUE(worker);
    EXPECT_EQ(WaitPumpingMessages(worker), 1);
    CloseHandle(worker);

    EXPECT_EQ(observer.FirstSeen(kYellow), -1);
    const int red = observer.FirstSeen(kRed), green = observer.FirstSeen(kGreen), blue = observer.FirstSeen(kBlue);
    ASSERT_GE(red, 0) << "the first billboard never showed";
    EXPECT_LE(red, 600);
    EXPECT_GE(green, 900);
    EXPECT_LE(green, 1800);
    EXPECT_GE(observer.LastSeen(kRed), 700);
    // The missing third picture keeps the second one showing, at the third's place.
    EXPECT_GE(observer.LastSeen(kGreen), 3700);
    EXPECT_GE(blue, 3900);
    EXPECT_LE(blue, 4800);
    auto first = observer.RectAt(100), second = observer.RectAt(1600), third = observer.RectAt(3300);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->left, 1);  // D0 = 0 places the window at x = 1
    EXPECT_EQ(first->top, 30);
    EXPECT_EQ(first->right - first->left, 120);  // exactly as large as the picture
    EXPECT_EQ(second->left, 300);
    EXPECT_EQ(second->bottom - second->top, 60);
    EXPECT_EQ(third->left, 500);
    EXPECT_EQ(third->right - third->left, 100);
    // After five seconds the show is over and its window gone.
    for (const auto& s : observer.Samples())
        if (s.at >= 5600) {
            EXPECT_FALSE(s.exists) << "at " << s.at << " ms";
        }
    DestroyWindow(progress);
}

TEST_F(BillboardTest, AUiThreadThatDoesNotPumpDoesNotHoldTheShow) {
    WriteBytes(folder_ + "DiskImage1\\a.bmp", testbmp::SolidBitmap(80, 50, kRed));
    WriteBytes(folder_ + "DiskImage1\\b.bmp", testbmp::SolidBitmap(80, 50, kBlue));
    const DWORD start = GetTickCount();
    ASSERT_TRUE(CBillBoardTH::Start(Places("[BILLBOARDSQX]\nTOTAL=2\nB0=a.bmp\nC0=1\nB1=b.bmp\nC1=1\n")));
    Observer observer(start, 2600, {});
    Sleep(2600);  // this thread serves no messages meanwhile
    EXPECT_GE(observer.FirstSeen(kRed), 0);
    EXPECT_GE(observer.FirstSeen(kBlue), 900);
    EXPECT_LE(observer.FirstSeen(kBlue), 1800);
}

TEST_F(BillboardTest, AnimatedGifShowsItsFirstFrameOnly) {
    testgif::Picture p;
    p.width = 70;
    p.height = 40;
    p.globalTable = {0xC81E1E, 0x283CD2};
    p.frames = {testgif::SolidFrame(0, 0, 70, 40, 0, 20), testgif::SolidFrame(0, 0, 70, 40, 1, 20)};
    WriteBytes(folder_ + "DiskImage1\\moving.gif", testgif::Encode(p));
    const DWORD start = GetTickCount();
    ASSERT_TRUE(CBillBoardTH::Start(Places("[BILLBOARDSQX]\nTOTAL=1\nB0=moving.gif\nC0=2\nD0=50\nE0=60\n")));
    Observer observer(start, 1500, {});
    EXPECT_GE(observer.FirstSeen(kRed), 0);
    EXPECT_EQ(observer.FirstSeen(kBlue), -1);
}

TEST_F(BillboardTest, MissingPicturesShowNothingAndTheShowStillEnds) {
    CBillboard show(Places("[BILLBOARDSQX]\nTOTAL=2\nB0=none.bmp\nC0=1\nB1=\nC1=0\n"));
    HWND w = show.Open();
    ASSERT_TRUE(w);
    const DWORD start = GetTickCount();
    bool everShown = false;
    while (IsWindow(w) && GetTickCount() - start < 3000) {
        everShown = everShown || IsWindowVisible(w);
        pagetest::PumpMessages(20);
    }
    EXPECT_FALSE(everShown);
    EXPECT_FALSE(IsWindow(w)) << "the show ends after its seconds";
    EXPECT_GE(GetTickCount() - start, 900u);
}

TEST_F(BillboardTest, AnEmptyListClosesAtOnce) {
    for (const char* script : {"[BILLBOARDSQX]\nTOTAL=0\n", "", "[BILLBOARDSQX]\nTOTAL=-3\nB0=x.bmp\n"}) {
        SCOPED_TRACE(script);
        CBillboard show(Places(script));
        HWND w = show.Open();
        ASSERT_TRUE(w);
        pagetest::PumpMessages(100);
        EXPECT_FALSE(IsWindow(w));
    }
}

}  // namespace
}  // namespace qx
