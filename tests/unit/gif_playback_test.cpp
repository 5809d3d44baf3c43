// Playing decoded frames onto an image: waits, disposal, transparency, stop.
#include "setup/dialogs/gif_playback.h"

#include "setup/base/table_limits.h"

#include <gtest/gtest.h>

namespace qx::gif {
namespace {

// Delays are in hundredths of a second, so 5 waits 50 ms and 1000 waits 10000 ms. Anything below
// 5, including the -1 of a frame without timing, is expected to wait 100 ms, and from 1001 up the
// wait is held at kMaxGifFrameWaitMs.
TEST(GifPlayback, FrameWaits) {
    const struct {
        int delay, ms;
    } cases[] = {{-1, 100}, {0, 100}, {1, 100}, {4, 100}, {5, 50}, {50, 500}, {999, 9990}, {1000, 10000},
                 {1001, kMaxGifFrameWaitMs}, {65535, kMaxGifFrameWaitMs}};
    for (const auto& c : cases) EXPECT_EQ(FrameWaitMilliseconds(c.delay), c.ms) << c.delay;
}

// Builds a frame of one colour. A colour of 0 fills it with kClear pixels; any other colour is
// ORed with kOpaque. The default delay of 10 waits 100 ms.
DecodedFrame Frame(int left, int top, int width, int height, std::uint32_t colour, int disposal = 0, int delay = 10) {
    DecodedFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.disposal = disposal;
    f.delay = delay;
    // The size is cast before multiplying, so the pixel count is worked out in std::size_t.
    f.pixels.assign(static_cast<std::size_t>(width) * height, colour ? (kOpaque | colour) : kClear);
    return f;
}

// Records what the image shows each time a frame is shown.
struct Recorder : FramePacer {
    // With the default stopAt of -1 every Shown call returns true, since frame numbers count from
    // 0.
    explicit Recorder(const Canvas& c, int stopAt = -1) : canvas(c), stopAt(stopAt) {}
    // Takes a row-by-row snapshot of the whole canvas at each shown frame. Returning false asks
    // PlayFrames to end the pass.
    bool Shown(int frame, int wait) override {
        std::vector<std::uint32_t> now;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) now.push_back(canvas.At(x, y));
        seen.push_back(now);
        waits.push_back(wait);
        return frame != stopAt;
    }
    // Held by reference, so the Canvas must outlive the recorder.
    const Canvas& canvas;
    int stopAt;
    std::vector<std::vector<std::uint32_t>> seen;
    std::vector<int> waits;
};

// M is what the image holds before play and K is the background colour handed to PlayFrames, so
// the results can tell the two apart.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x808080, M = 0xC0C0C0;

// Frame 0 keeps its red (disposal 1). Frame 1, green at x=1, is replaced by the background K
// (disposal 2). Frame 2, blue at x=2, gives back the red under it (disposal 3). A delay of 50
// waits 500 ms; delays of 2 and -1 both wait 100 ms.
TEST(GifPlayback, DisposalMethods) {
    DecodedPicture p;
    p.width = 4;
    p.height = 1;
    p.frames = {Frame(0, 0, 4, 1, R, 1, 50), Frame(1, 0, 1, 1, G, 2, 2), Frame(2, 0, 1, 1, B, 3, -1),
                Frame(3, 0, 1, 1, W, 0)};
    std::vector<std::uint32_t> pixels(4, M);
    Canvas canvas(pixels.data(), 4, 1);
    Recorder pacer(canvas);
    EXPECT_TRUE(PlayFrames(p, canvas, K, pacer));
    using V = std::vector<std::uint32_t>;
    ASSERT_EQ(pacer.seen.size(), 4u);
    EXPECT_EQ(pacer.seen[0], (V{R, R, R, R}));
    EXPECT_EQ(pacer.seen[1], (V{R, G, R, R}));
    EXPECT_EQ(pacer.seen[2], (V{R, K, B, R}));  // green went to the background colour
    EXPECT_EQ(pacer.seen[3], (V{R, K, R, W}));  // blue gave back what was under it
    EXPECT_EQ(pixels, (V{R, K, R, W}));         // the last frame stays
    EXPECT_EQ(pacer.waits, (std::vector<int>{500, 100, 100, 100}));
}

// The green frame asks for the background, yet the image ends green, so no disposal follows the
// last frame.
TEST(GifPlayback, LastFrameStaysWhateverItsDisposal) {
    DecodedPicture p;
    p.width = 2;
    p.height = 1;
    p.frames = {Frame(0, 0, 2, 1, R), Frame(0, 0, 2, 1, G, 2)};
    std::vector<std::uint32_t> pixels(2, 0);
    Canvas canvas(pixels.data(), 2, 1);
    Recorder pacer(canvas);
    PlayFrames(p, canvas, K, pacer);
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{G, G}));
}

// The kClear pixel at x=1 of the blue frame leaves the red beneath it in place.
TEST(GifPlayback, ClearPixelsLeaveWhatIsBelow) {
    DecodedPicture p;
    p.width = 3;
    p.height = 1;
    DecodedFrame holes = Frame(0, 0, 3, 1, B);
    holes.pixels[1] = kClear;
    p.frames = {Frame(0, 0, 3, 1, R), holes};
    std::vector<std::uint32_t> pixels(3, 0);
    Canvas canvas(pixels.data(), 3, 1);
    Recorder pacer(canvas);
    PlayFrames(p, canvas, K, pacer);
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{B, R, B}));
}

// Frame 0's disposal fills both pixels with K, then green lands on x=0. The stop at frame 1 skips
// its disposal and frame 2, leaving G, K.
TEST(GifPlayback, StopEndsThePassWithoutDisposal) {
    DecodedPicture p;
    p.width = 2;
    p.height = 1;
    p.frames = {Frame(0, 0, 2, 1, R, 2), Frame(0, 0, 1, 1, G, 2), Frame(0, 0, 2, 1, B)};
    std::vector<std::uint32_t> pixels(2, 0);
    Canvas canvas(pixels.data(), 2, 1);
    Recorder pacer(canvas, 1);
    EXPECT_FALSE(PlayFrames(p, canvas, K, pacer));
    EXPECT_EQ(pacer.seen.size(), 2u);
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{G, K}));
}

// A rectangle from -5,-5 that is 6 wide and 6 high covers only x=0, y=0 of the image, so just that
// pixel turns white.
TEST(GifPlayback, FramesThatDoNotFitTheImageAreNotDrawn) {
    std::vector<std::uint32_t> pixels(4, M);
    Canvas canvas(pixels.data(), 2, 2);
    DecodedFrame wide = Frame(1, 0, 2, 1, R);  // from a larger picture
    canvas.Draw(wide);
    DecodedFrame lying = Frame(0, 0, 2, 2, R);
    lying.pixels.resize(2);  // fewer pixels than its size says
    canvas.Draw(lying);
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(4, M));
    EXPECT_TRUE(canvas.Save(wide).empty());
    canvas.Restore(Frame(0, 0, 1, 1, 0), {});  // wrong size: nothing happens
    canvas.FillRect(-5, -5, 6, 6, W);             // clipped to the image
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{W, M, M, M}));
}

}  // namespace
}  // namespace qx::gif
