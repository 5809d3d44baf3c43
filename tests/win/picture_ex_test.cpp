// The animated picture control on a real window: GIF animations play once on
// their own thread and stay on the last frame, still pictures go through the
// system's loader, and damaged pictures leave the control as it was.
#include "setup/dialogs/picture_ex.h"

#include "support/page_test_host.h"
#include "tests/support/gif_writer.h"
#include "tools/ui_driver/ui_driver.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace qx {
namespace {

using testgif::Encode;
using testgif::Picture;
using testgif::SolidFrame;

// The three frame colours; the tests compare screen samples against these exact values, so each
// must come back unchanged after going through a GIF colour table.
constexpr COLORREF kRed = RGB(220, 20, 20), kGreen = RGB(20, 200, 40), kBlue = RGB(30, 40, 230);

// COLORREF keeps red in its lowest byte. Rgb moves red to the top of a 0xRRGGBB value for the
// colour tables, so kRed, RGB(220, 20, 20), becomes 0xDC1414.
std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A visible top-level window holding one static control for the picture.
class PictureHost : public ::testing::Test {
protected:
    // The popup has no border, so its client area starts at its screen position (40, 40). The
    // child starts at 5 by 5 pixels, so a load that resizes it can be seen.
    void SetUp() override {
        window_ = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        control_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 12, 5, 5, window_, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        // A failed ASSERT in SetUp ends the test before Attach runs on a null window.
        ASSERT_TRUE(window_ && control_);
        // Every test needs the picture bound to the control; the last test shows that without a
        // control nothing loads.
        ASSERT_TRUE(picture_.Attach(control_));
    }
    void TearDown() override {
        // IsWindow also covers a SetUp that failed and left window_ null. One test destroys only
        // the control, so the window is still there.
        picture_.UnLoad();
        if (IsWindow(window_)) DestroyWindow(window_);
    }

    // The size is passed with the bytes, so embedded zero bytes reach Load and an empty string is
    // a zero-length input.
    bool LoadBytes(const std::string& bytes) { return picture_.Load(bytes.data(), bytes.size()); }

    // The colour at the middle of the control as the screen shows it.
    COLORREF Centre() {
        // Pumping first lets paints queued by the animation reach the screen before the capture.
        pagetest::PumpMessages(30);
        RECT r;
        GetClientRect(control_, &r);
        auto shot = ui::CaptureClient(control_);
        // CLR_INVALID matches none of the test colours, so a failed capture keeps PumpUntil
        // waiting instead of passing.
        if (!shot || shot->width == 0) return CLR_INVALID;
        // For the 24 by 16 pictures the sample is at (12, 8), which is inside every full-size
        // solid frame.
        return shot->At(r.right / 2, r.bottom / 2);
    }

    // Pumps messages until the condition holds; false after the timeout.
    static bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
        // The condition is tested before any pumping, so one that is already true returns at once.
        // The unsigned DWORD difference stays correct across a GetTickCount wrap.
        const DWORD start = GetTickCount();
        while (!condition()) {
            if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
            pagetest::PumpMessages(10);
        }
        return true;
    }

    HWND window_ = nullptr, control_ = nullptr;
    CPictureEx picture_;
};

// Three full-size solid frames use table indices 0, 1 and 2, so frame 0 is red, 1 green and 2
// blue. The delay is in hundredths of a second: 30 gives 300 ms a frame.
std::string ThreeColours(int delay) {
    Picture p;
    p.width = 24;
    p.height = 16;
    // A GIF colour table holds a power of two entries, so a fourth entry fills the table; no frame
    // uses index 3.
    p.globalTable = {Rgb(kRed), Rgb(kGreen), Rgb(kBlue), 0};
    for (std::uint8_t i = 0; i < 3; ++i) p.frames.push_back(SolidFrame(0, 0, 24, 16, i, delay));
    return Encode(p);
}

TEST_F(PictureHost, AnimatedGifPlaysOnceAndStopsOnItsLastFrame) {
    ASSERT_TRUE(LoadBytes(ThreeColours(30)));
    EXPECT_TRUE(picture_.IsGif());
    EXPECT_EQ(picture_.FrameCount(), 3);
    SIZE size = picture_.GetSize();
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 16);
    RECT r;
    GetWindowRect(control_, &r);
    EXPECT_EQ(r.right - r.left, 24);  // resized where it stands
    EXPECT_EQ(r.bottom - r.top, 16);
    // The window's x of 40 plus the control's offset of 10: the control kept its place while
    // taking the picture's size.
    EXPECT_EQ(r.left, 50);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(picture_.Draw());
    EXPECT_TRUE(picture_.Animating());
    // Red at the centre means frame 0 is painted. ShownFrame must then not reach 1 before about
    // 300 ms; the 280 bound leaves slack for timer granularity.
    ASSERT_TRUE(PumpUntil([&] { return Centre() == kRed; }, 2000));
    ASSERT_TRUE(PumpUntil([&] { return picture_.ShownFrame() == 1; }, 3000));
    const auto second = std::chrono::steady_clock::now() - start;
    // Frames stay their own 300 ms at least.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(second).count(), 280);
    ASSERT_TRUE(PumpUntil([&] { return Centre() == kGreen; }, 2000));
    // Animating turns false after frame 2 instead of wrapping to frame 0. The half second of
    // pumping that follows shows that no second pass starts.
    ASSERT_TRUE(PumpUntil([&] { return !picture_.Animating(); }, 3000)) << "the pass does not end";
    EXPECT_EQ(picture_.ShownFrame(), 2);
    EXPECT_EQ(Centre(), kBlue);
    pagetest::PumpMessages(500);
    EXPECT_EQ(Centre(), kBlue) << "the last frame stays";
}

TEST_F(PictureHost, ShortDelaysStayATenthOfASecond) {
    // Every frame has delay 0. The control holds each frame for 100 ms, so the pass takes about
    // 300 ms.
    ASSERT_TRUE(LoadBytes(ThreeColours(0)));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(picture_.Draw());
    ASSERT_TRUE(PumpUntil([&] { return !picture_.Animating(); }, 3000));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Three frames of 100 ms each, not three of nothing.
    EXPECT_GE(took.count(), 280);
}

// Frame a is all index 0, and index 0 is transparent, so none of it covers the control. Frame b
// paints green only in the square from (5, 5) to (15, 15). After the pass, (2, 2) lies outside b
// and shows the COLOR_MENU background; (10, 10) lies inside b.
TEST_F(PictureHost, ClearPixelsShowTheMenuColourBelow) {
    Picture p;
    p.width = 20;
    p.height = 20;
    p.globalTable = {Rgb(kRed), Rgb(kGreen)};
    auto a = SolidFrame(0, 0, 20, 20, 0, 20);
    a.transparent = 0;  // the whole first frame shows through
    auto b = SolidFrame(5, 5, 10, 10, 1, 20);
    p.frames = {a, b};
    ASSERT_TRUE(LoadBytes(Encode(p)));
    ASSERT_TRUE(picture_.Draw());
    ASSERT_TRUE(PumpUntil([&] { return !picture_.Animating(); }, 3000));
    auto shot = ui::CaptureClient(control_);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(2, 2), GetSysColor(COLOR_MENU));
    EXPECT_EQ(shot->At(10, 10), kGreen);
}

// With one frame, FrameCount reports 0, as for a still picture. Draw shows the frame at once with
// no animation, and index 1 is red.
TEST_F(PictureHost, SingleFrameGifIsStillWithoutAThread) {
    Picture p;
    p.width = 12;
    p.height = 10;
    p.globalTable = {Rgb(kBlue), Rgb(kRed)};
    p.frames.push_back(SolidFrame(0, 0, 12, 10, 1));
    ASSERT_TRUE(LoadBytes(Encode(p)));
    EXPECT_EQ(picture_.FrameCount(), 0);
    ASSERT_TRUE(picture_.Draw());
    EXPECT_FALSE(picture_.Animating());
    EXPECT_EQ(Centre(), kRed);
}

// A BMP is not a GIF, so it goes through the system loader and its size is its pixel size, 30 by
// 20.
TEST_F(PictureHost, BitmapGoesThroughTheSystemLoaderAtItsPixelSize) {
    ASSERT_TRUE(LoadBytes(testbmp::SolidBitmap(30, 20, kGreen)));
    EXPECT_FALSE(picture_.IsGif());
    EXPECT_EQ(picture_.GetSize().cx, 30);
    EXPECT_EQ(picture_.GetSize().cy, 20);
    ASSERT_TRUE(picture_.Draw());
    EXPECT_EQ(Centre(), kGreen);
}

TEST_F(PictureHost, LoadsFromAFile) {
    std::string path = pagetest::BuildPath("picture_ex_test.gif");
    std::string bytes = ThreeColours(10);
    // CREATE_ALWAYS replaces any file an earlier run left at this path.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    EXPECT_TRUE(picture_.Load(path));
    EXPECT_EQ(picture_.FrameCount(), 3);
    // A failed load leaves nothing loaded: the earlier GIF's frame count is gone.
    EXPECT_FALSE(picture_.Load(path + ".missing"));
    EXPECT_EQ(picture_.FrameCount(), 0);
}

TEST_F(PictureHost, DamagedPicturesDoNotLoad) {
    std::string good = ThreeColours(10);
    std::string zeroScreen = good;
    // A GIF's logical screen width is the little-endian pair at bytes 6 and 7; zeroing both gives
    // a screen 0 pixels wide.
    zeroScreen[6] = zeroScreen[7] = 0;
    std::string oversized = good;
    // Bytes 8 and 9 hold the screen height; 0xFF, 0x7F makes it 32767.
    oversized[8] = '\xFF';
    oversized[9] = '\x7F';
    // This keeps the 13 bytes of header and screen descriptor plus the 12-byte global table (four
    // colours of three bytes each), then adds the 0x3B trailer: a well-formed GIF with no image.
    std::string noFrame = good.substr(0, 13 + 12) + "\x3B";
    // 0x2C starts an image descriptor, and its packed byte sits nine bytes on. When that byte is 0
    // (no local table), the next byte is the LZW minimum code size. Only spots that pass this test
    // are changed.
    std::string badCode = good;
    // Every frame's LZW code size becomes 12.
    for (std::size_t at = good.find('\x2C'); at != std::string::npos && at + 10 < good.size();
         at = good.find('\x2C', at + 1))
        if (good[at + 9] == 0) badCode[at + 10] = 12;
    // "cut header" keeps 9 of the 13 header bytes, so it ends inside the screen descriptor.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"cut header", good.substr(0, 9)},
        {"zero screen", zeroScreen},
        {"oversized screen", oversized},
        {"no frame", noFrame},
        {"code sizes out of range", badCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Each case starts from a 5 by 5 control, so a resize by a failing load would show.
        SetWindowPos(control_, nullptr, 0, 0, 5, 5, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_FALSE(LoadBytes(c.second));
        // Draw fails as well, because nothing is loaded.
        EXPECT_FALSE(picture_.Draw());
        RECT r;
        GetClientRect(control_, &r);
        EXPECT_EQ(r.right, 5) << "the control keeps its size";
    }
    // A GIF cut inside its second frame still plays its first.
    std::string cut = good.substr(0, good.size() / 2 + 10);
    // Load succeeds on the bytes it could read, and the centre shows frame 0.
    ASSERT_TRUE(LoadBytes(cut));
    ASSERT_TRUE(picture_.Draw());
    EXPECT_EQ(Centre(), kRed);
}

TEST_F(PictureHost, StopEndsTheAnimationAtOnce) {
    ASSERT_TRUE(LoadBytes(ThreeColours(500)));  // five seconds a frame
    ASSERT_TRUE(picture_.Draw());
    // Waiting until frame 0 is shown makes Stop land in the middle of a five-second delay.
    ASSERT_TRUE(PumpUntil([&] { return picture_.ShownFrame() == 0; }, 2000));
    const auto start = std::chrono::steady_clock::now();
    picture_.Stop();
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Stop returns in under a second, so it ends the frame's wait instead of waiting it out.
    EXPECT_LT(took.count(), 1000);
    EXPECT_FALSE(picture_.Animating());
    // The frame on screen when the animation stopped stays shown.
    EXPECT_EQ(picture_.ShownFrame(), 0);
    EXPECT_EQ(Centre(), kRed);
    // Draw plays again from the first frame.
    ASSERT_TRUE(picture_.Draw());
    EXPECT_TRUE(picture_.Animating());
}

TEST_F(PictureHost, DestroyingTheControlStopsTheAnimation) {
    ASSERT_TRUE(LoadBytes(ThreeColours(500)));
    ASSERT_TRUE(picture_.Draw());
    ASSERT_TRUE(picture_.Animating());
    // Only the control is destroyed. With no call on picture_, Animating turns false and Control
    // becomes null. TearDown then finds window_ still alive.
    DestroyWindow(control_);
    EXPECT_FALSE(picture_.Animating());
    EXPECT_EQ(picture_.Control(), nullptr);
    // Without a control nothing loads.
    EXPECT_FALSE(LoadBytes(ThreeColours(1)));
}

}  // namespace
}  // namespace qx
