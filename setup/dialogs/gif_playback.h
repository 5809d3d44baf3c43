// Plays decoded GIF frames onto a pixel image: each frame laid over what the
// image shows, held for its delay, then disposed of as its graphic control
// extension asks. Pure: the caller owns the pixels and paces the frames.
#pragma once
#include "setup/dialogs/gif_decoder.h"

#include <cstdint>
#include <vector>

namespace qx::gif {

// How long a frame stays, in milliseconds: delays above 4 hundredths count
// as given, shorter ones (and frames without a graphic control extension) as
// 100 ms; no frame stays longer than kMaxGifFrameWaitMs.
int FrameWaitMilliseconds(int delay);

// A 32-bit image, row by row from the top, `width` pixels a row.
class Canvas {
public:
    Canvas(std::uint32_t* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    void Fill(std::uint32_t colour);
    // The rectangle clipped to the image.
    void FillRect(int left, int top, int width, int height, std::uint32_t colour);
    // The frame's colours over the image; its clear pixels leave the image as it is.
    void Draw(const DecodedFrame& frame);
    // What the image shows under the frame's rectangle, and putting it back.
    std::vector<std::uint32_t> Save(const DecodedFrame& frame) const;
    void Restore(const DecodedFrame& frame, const std::vector<std::uint32_t>& saved);

private:
    bool Inside(const DecodedFrame& frame) const;
    std::uint32_t* pixels_;
    int width_, height_;
};

// Told when a frame has been drawn; waits for it and says whether to go on.
class FramePacer {
public:
    virtual ~FramePacer() = default;
    virtual bool Shown(int frameIndex, int waitMilliseconds) = 0;
};

// One pass through the frames; the last frame stays. Disposal 2 fills the
// frame's rectangle with `background`, disposal 3 restores what was under it.
// Returns false when the pacer stopped it.
bool PlayFrames(const DecodedPicture& picture, Canvas& canvas, std::uint32_t background, FramePacer& pacer);

}  // namespace qx::gif
