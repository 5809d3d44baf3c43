// The splash window on its own: its picture centred and animated, the timers
// that close it for a compressed and an uncompressed payload, and its sound,
// with a recorder in place of the system's sound player.
#include "setup/dialogs/splash.h"

#include "setup/base/system_library.h"
#include "setup/controller/globals.h"
#include "setup/resources/resource.h"
#include "support/page_test_host.h"
#include "tests/support/gif_writer.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qx {
namespace {

using testgif::Encode;
using testgif::Picture;
using testgif::SolidFrame;

// The pixel colours expected from the first and second frames of TwoFrameGif.
constexpr COLORREF kRed = RGB(210, 30, 30), kBlue = RGB(30, 50, 220);

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Builds a 60 by 40 picture whose two full-size frames use table entries 0 and 1. The centre pixel
// therefore switches from the first table colour (kRed) to the second (kBlue) as the animation
// advances.
std::string TwoFrameGif() {
    Picture p;
    p.width = 60;
    p.height = 40;
    p.globalTable = {0xD21E1E, 0x1E32DC};
    p.frames = {SolidFrame(0, 0, 60, 40, 0, 40), SolidFrame(0, 0, 60, 40, 1, 40)};
    return Encode(p);
}

// One sound start seen by the recorder: the path, the loop flag and the milliseconds since Open.
struct Played {
    std::string path;
    bool loop;
    DWORD at;
};

class SplashTest : public ::testing::Test {
protected:
    // Gives each test its own scratch folder, named after the test. It resets the globals the
    // splash reads and writes, so that flags from one test do not carry into the next. It also
    // deletes the picture and the sound, so only files the test writes are found.
    void SetUp() override {
        folder_ = pagetest::ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        g_PackageFolder = folder_;
        g_ScriptPath = folder_ + "setup.inf";
        g_DiskImageMode = 0;
        g_PayloadReady = 0;
        g_SplashFinished = 0;
        DeleteFileA((folder_ + "setup.gif").c_str());
        DeleteFileA((folder_ + "setup.wav").c_str());
    }

    // Opens a splash for the script text; the recorder notes the sounds it starts.
    std::unique_ptr<CSplash> Open(const std::string& script) {
        // The script is written before the splash is created; the tests read m_Wait and
        // m_SoundPath right after Open, so creation reads it.
        pagetest::WriteTextFile(g_ScriptPath, script);
        opened_ = GetTickCount();
        // The recorder stands in for the sound player and always reports success.
        auto splash = std::make_unique<CSplash>([this](const std::string& path, bool loop) {
            played_.push_back({path, loop, GetTickCount() - opened_});
            return true;
        });
        EXPECT_TRUE(splash->Create(nullptr));
        return splash;
    }

    // Pumps until the splash has finished; the milliseconds since it opened, or -1.
    int WaitForFinish(int timeoutMs) {
        const DWORD start = GetTickCount();
        // The splash window belongs to this thread, so its timers and painting only advance while
        // messages are pumped here.
        while (g_SplashFinished != kFlagOn) {
            // Unsigned tick subtraction stays correct across a GetTickCount wrap.
            if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return -1;
            pagetest::PumpMessages(10);
        }
        return static_cast<int>(GetTickCount() - opened_);
    }

    std::string folder_;
    DWORD opened_ = 0;
    std::vector<Played> played_;
};

TEST_F(SplashTest, PictureIsCentredAnimatedAndWaitsForThePayload) {
    // The script names intro.splash.gif in another folder, yet the file is written as
    // setup.splash.gif in the package folder. As these tests show, the configured folder and base
    // name are replaced by the package folder and "setup".
    WriteBytes(folder_ + "setup.splash.gif", TwoFrameGif());
    auto splash = Open("[SPLASH]\na1=Yes\na2=C:\\Art\\intro.splash.gif\na3=1\n");
    HWND w = splash->Hwnd();
    ASSERT_TRUE(IsWindow(w));
    EXPECT_TRUE(splash->PictureShown());
    EXPECT_TRUE(IsWindowVisible(w));
    RECT client, window;
    GetClientRect(w, &client);
    GetWindowRect(w, &window);
    // The client area takes the picture's size, 60 by 40.
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The window's centre must lie within one pixel of the screen's centre, allowing for integer
    // halving.
    EXPECT_NEAR((window.left + window.right) / 2, cx / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, cy / 2, 1);
    EXPECT_EQ(splash->m_Picture.FrameCount(), 2);

    // After 100 ms the first frame shows; after another 600 ms the second frame shows.
    pagetest::PumpMessages(100);
    auto first = ui::CaptureClient(w);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->At(30, 20), kRed);
    pagetest::PumpMessages(600);
    auto second = ui::CaptureClient(w);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->At(30, 20), kBlue);

    // The payload is not ready: the minimum time passes and the splash stays.
    pagetest::PumpMessages(1000);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_NE(g_SplashFinished.load(), kFlagOn);
    g_PayloadReady = kFlagOn;
    const DWORD ready = GetTickCount();
    ASSERT_GE(WaitForFinish(3000), 0);
    EXPECT_LE(GetTickCount() - ready, 1500u) << "the next one-second check closes it";
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(SplashTest, WithoutMinimumTimeTheFirstCheckAfterThePayloadCloses) {
    WriteBytes(folder_ + "setup.gif", TwoFrameGif());
    g_PayloadReady = kFlagOn;
    auto splash = Open("[SPLASH]\na1=Yes\na2=logo.gif\na3=\n");
    int closed = WaitForFinish(3000);
    // Even with the payload ready before Open, the splash closes at a later check, not at
    // creation, hence the 900 ms lower bound.
    EXPECT_GE(closed, 900);
    EXPECT_LE(closed, 2000);
}

TEST_F(SplashTest, UncompressedPayloadClosesAfterTheMinimumTime) {
    WriteBytes(folder_ + "setup.gif", TwoFrameGif());
    g_DiskImageMode = kFlagOn;
    auto splash = Open("[SPLASH]\na1=Yes\na2=logo.gif\na3=2\n");
    // a3=2 gives a minimum time of 2 × 1000 = 2000 ms.
    EXPECT_EQ(splash->m_Wait, 2000u);
    pagetest::PumpMessages(1500);
    EXPECT_NE(g_SplashFinished.load(), kFlagOn);
    int closed = WaitForFinish(3000);
    EXPECT_GE(closed, 1900);
    EXPECT_EQ(g_PayloadReady.load(), kFlagOn);  // the splash reports the payload as ready
}

TEST_F(SplashTest, MissingOrDamagedPictureStaysHiddenButTheTimersRun) {
    // Two cases: no file at all, and a file with a GIF header that is cut short.
    const std::pair<const char*, std::string> pictures[] = {{"missing", ""}, {"damaged", "GIF89a\x01"}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.first);
        g_SplashFinished = 0;
        g_PayloadReady = 0;
        // The missing case must run first, because it relies on SetUp having deleted setup.gif;
        // the damaged case then writes its file.
        if (!p.second.empty()) WriteBytes(folder_ + "setup.gif", p.second);
        // Disk image mode lets the splash finish without g_PayloadReady being set.
        g_DiskImageMode = kFlagOn;
        auto splash = Open("[SPLASH]\na1=Yes\na2=logo.gif\na3=1\n");
        EXPECT_FALSE(splash->PictureShown());
        EXPECT_FALSE(IsWindowVisible(splash->Hwnd()));
        EXPECT_GE(WaitForFinish(3000), 900);
    }
}

TEST_F(SplashTest, SoundPlaysOnceOrLoopsAfterItsDelay) {
    WriteBytes(folder_ + "setup.wav", "RIFF");
    const struct {
        const char* a7;
        bool loop;
    } cases[] = {{"Once", false}, {"once", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a7);
        played_.clear();
        g_SplashFinished = 0;
        g_PayloadReady = 0;
        // Each pass opens a new splash, and the one from the previous pass was destroyed at the
        // end of that pass.
        auto splash = Open(std::string("[SPLASH]\na5=Yes\na6=C:\\Sounds\\chime.wav\na7=") + c.a7 + "\n");
        EXPECT_EQ(splash->m_SoundPath, folder_ + "setup.wav");
        pagetest::PumpMessages(1000);
        EXPECT_TRUE(played_.empty()) << "the sound starts after 1.5 seconds";
        pagetest::PumpMessages(1000);
        ASSERT_EQ(played_.size(), 1u);
        EXPECT_EQ(played_[0].path, folder_ + "setup.wav");
        EXPECT_EQ(played_[0].loop, c.loop);
        // 1400 rather than 1500 leaves slack for tick granularity.
        EXPECT_GE(played_[0].at, 1400u);
        // A splash with only a sound still finishes once the payload is ready.
        g_PayloadReady = kFlagOn;
        EXPECT_GE(WaitForFinish(3000), 0);
        // Finishing does not start the sound again.
        EXPECT_EQ(played_.size(), 1u);
    }
}

TEST_F(SplashTest, SoundIsNotCutOffByAnEarlyClose) {
    WriteBytes(folder_ + "setup.wav", "RIFF");
    g_DiskImageMode = kFlagOn;  // no minimum time: the splash closes at once
    auto splash = Open("[SPLASH]\na1=Yes\na2=none.gif\na5=Yes\na6=chime.wav\na7=Once\n");
    EXPECT_GE(WaitForFinish(2000), 0);
    ASSERT_EQ(played_.size(), 1u);
    // none.gif does not exist, so no picture shows, yet the sound is still started exactly once.
    EXPECT_FALSE(played_[0].loop);
}

TEST_F(SplashTest, MissingSoundFileIsNotPlayed) {
    auto splash = Open("[SPLASH]\na5=Yes\na6=chime.wav\n");
    // A sound file that does not exist leaves the path empty, so nothing is handed to the player.
    EXPECT_TRUE(splash->m_SoundPath.empty());
    g_PayloadReady = kFlagOn;
    EXPECT_GE(WaitForFinish(3000), 0);
    EXPECT_TRUE(played_.empty());
}

TEST_F(SplashTest, EscapeAndCloseDoNotEndTheSplash) {
    WriteBytes(folder_ + "setup.gif", TwoFrameGif());
    auto splash = Open("[SPLASH]\na1=Yes\na2=x.gif\na3=1\n");
    // SendMessageA returns only after the window has handled the message, so the checks below see
    // its effect.
    SendMessageA(splash->Hwnd(), WM_CLOSE, 0, 0);
    SendMessageA(splash->Hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(splash->Hwnd()));
    EXPECT_NE(g_SplashFinished.load(), kFlagOn);
}

TEST_F(SplashTest, SystemSoundPlayerIsLoadedAtRunTime) {
    using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    // Resolves PlaySoundA from winmm.dll at run time, the same way the splash's player gets it.
    PlaySoundFn play = SystemProc<PlaySoundFn>("winmm.dll", "PlaySoundA");
    ASSERT_NE(play, nullptr);
    // Two seconds of silence: the call returns while it plays.
    std::string wav = "RIFF";
    // The standard WAV layout: 8 kHz, mono, 8-bit PCM. That makes 16000 one-byte samples, or two
    // seconds.
    const int rate = 8000, samples = rate * 2;
    // Appends in memory order, which is little-endian on Windows, matching the WAV format.
    auto put32 = [&](std::uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size excludes its first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header give 36, plus the samples.
    put32(36 + samples);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate);
    put16(1);
    put16(8);
    wav += "data";
    put32(samples);
    // 0x80 is silence for unsigned 8-bit PCM.
    wav.append(samples, '\x80');
    WriteBytes(folder_ + "silence.wav", wav);
    const DWORD start = GetTickCount();
    PlaySoundFile(folder_ + "silence.wav", false);
    // Returning well within the sound's two seconds shows the file is played without waiting for
    // it to end.
    EXPECT_LT(GetTickCount() - start, 1000u);
    // A null sound name stops whatever PlaySound is playing.
    play(nullptr, nullptr, 0);  // stop it
}

}  // namespace
}  // namespace qx
