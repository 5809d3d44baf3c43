// Fuzz target of the GIF reader: block layout, LZW decoding and one pass of
// playback onto an image, as the animated picture control runs them on a
// package's splash picture. Whatever decodes keeps within the reader's limits.
#include "setup/base/table_limits.h"
#include "setup/dialogs/gif_decoder.h"
#include "setup/dialogs/gif_playback.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

struct Immediate : qx::gif::FramePacer {
    bool Shown(int, int wait) override {
        // The control's waits stay between 50 ms and the longest frame time.
        Check(wait >= 50 && wait <= qx::kMaxGifFrameWaitMs);
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx::gif;
    // Smaller budgets than the control's keep each run short; the code paths are the same.
    DecodeBudget budget;
    budget.decodedPixels = 4 * 1024 * 1024;
    budget.storedPixels = 1024 * 1024;
    DecodedPicture picture;
    if (!DecodeGif(data, size, picture, budget)) return 0;
    Check(picture.width > 0 && picture.width <= qx::kMaxPictureSide);
    Check(picture.height > 0 && picture.height <= qx::kMaxPictureSide);
    Check(picture.frames.size() <= static_cast<std::size_t>(qx::kMaxGifFrames));
    long long stored = 0;
    for (const auto& f : picture.frames) {
        Check(f.left + f.width <= picture.width && f.top + f.height <= picture.height);
        stored += static_cast<long long>(f.pixels.size());
    }
    Check(stored <= qx::kMaxGifStoredPixels);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width) * picture.height, 0);
    Canvas canvas(pixels.data(), picture.width, picture.height);
    Immediate pacer;
    PlayFrames(picture, canvas, 0xC0C0C0, pacer);
    return 0;
}
