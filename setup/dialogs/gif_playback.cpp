/*
 * Composites decoded GIF frames into a caller-owned 32-bit pixel buffer. PlayFrames walks the
 * frames in order. For each frame it saves the covered rectangle when the frame asks for
 * restoration, lets Canvas::Draw lay the frame over the image, hands the frame's wait to the
 * FramePacer, and then disposes of the frame before the next one. Every Canvas operation on a
 * frame first passes Inside, so a frame that does not fit the canvas is skipped rather than
 * clipped.
 */
#include "setup/dialogs/gif_playback.h"

#include "setup/base/table_limits.h"

#include <algorithm>

namespace qx::gif {

// The delay is in hundredths of a second, and the cap applies before scaling: delay 7 gives 70 ms,
// and delay -1 (no control extension) gives 100 ms.
int FrameWaitMilliseconds(int delay) {
    if (delay <= 4) return 100;
    return std::min(delay, kMaxGifFrameWaitMs / 10) * 10;
}

void Canvas::Fill(std::uint32_t colour) { std::fill(pixels_, pixels_ + static_cast<std::size_t>(width_) * height_, colour); }

void Canvas::FillRect(int left, int top, int width, int height, std::uint32_t colour) {
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    // The rectangle is clipped to the canvas: left -5 with width 20 on a 10-wide canvas fills
    // columns 0 to 9.
    const int x1 = std::min(left + width, width_), y1 = std::min(top + height, height_);
    for (int y = y0; y < y1; ++y)
        std::fill(pixels_ + static_cast<std::size_t>(y) * width_ + x0, pixels_ + static_cast<std::size_t>(y) * width_ + x1,
                  colour);
}

// Decoded frames are clipped to the logical screen; a frame from another
// picture, or an image smaller than the screen, is not drawn at all.
bool Canvas::Inside(const DecodedFrame& frame) const {
    return frame.left >= 0 && frame.top >= 0 && frame.width >= 0 && frame.height >= 0 &&
           frame.left + frame.width <= width_ && frame.top + frame.height <= height_ &&
           frame.pixels.size() == static_cast<std::size_t>(frame.width) * frame.height;
}

void Canvas::Draw(const DecodedFrame& frame) {
    if (!Inside(frame)) return;
    const std::uint32_t* source = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::size_t>(frame.top + y) * width_ + frame.left;
        // Only source pixels with kOpaque set are written, with their high byte stripped, so
        // canvas pixels carry colour alone.
        for (int x = 0; x < frame.width; ++x, ++source)
            if (*source & kOpaque) row[x] = *source & 0xFFFFFFu;
    }
}

std::vector<std::uint32_t> Canvas::Save(const DecodedFrame& frame) const {
    std::vector<std::uint32_t> saved;
    if (!Inside(frame)) return saved;
    saved.reserve(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* row = pixels_ + static_cast<std::size_t>(frame.top + y) * width_ + frame.left;
        saved.insert(saved.end(), row, row + frame.width);
    }
    return saved;
}

void Canvas::Restore(const DecodedFrame& frame, const std::vector<std::uint32_t>& saved) {
    // A size mismatch leaves the image untouched; this includes the empty vector that Save returns
    // for a frame outside the canvas.
    if (!Inside(frame) || saved.size() != static_cast<std::size_t>(frame.width) * frame.height) return;
    for (int y = 0; y < frame.height; ++y)
        std::copy(saved.begin() + static_cast<std::ptrdiff_t>(y) * frame.width,
                  saved.begin() + static_cast<std::ptrdiff_t>(y + 1) * frame.width,
                  pixels_ + static_cast<std::size_t>(frame.top + y) * width_ + frame.left);
}

bool PlayFrames(const DecodedPicture& picture, Canvas& canvas, std::uint32_t background, FramePacer& pacer) {
    for (std::size_t i = 0; i < picture.frames.size(); ++i) {
        const DecodedFrame& frame = picture.frames[i];
        std::vector<std::uint32_t> under;
        // This must run before Draw, because disposal 3 puts back what the frame covers.
        if (frame.disposal == 3) under = canvas.Save(frame);
        canvas.Draw(frame);
        // A false answer from the pacer stops the pass at once, before this frame is disposed of.
        if (!pacer.Shown(static_cast<int>(i), FrameWaitMilliseconds(frame.delay))) return false;
        // The last frame stays as it is: nothing follows that would replace it.
        if (i + 1 == picture.frames.size()) break;
        // The background loses its high byte, as drawn pixels do. Any other disposal value leaves
        // the frame on the canvas for the next one to draw over.
        if (frame.disposal == 2)
            canvas.FillRect(frame.left, frame.top, frame.width, frame.height, background & 0xFFFFFFu);
        else if (frame.disposal == 3)
            canvas.Restore(frame, under);
    }
    return true;
}

}  // namespace qx::gif
