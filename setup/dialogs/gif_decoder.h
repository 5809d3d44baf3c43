// Decodes the frames of a GIF file into colour pixels, ready to be laid onto
// the picture's off-screen image. Each frame is clipped to the logical screen
// when it is decoded; what a damaged code stream leaves undecoded is left
// transparent, so a frame shows as far as its data is sound.
#pragma once
#include "setup/base/table_limits.h"
#include "setup/dialogs/gif_reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::gif {

// A pixel value of a decoded frame: 0xFFRRGGBB for a colour, 0 for "leave the
// pixel below as it is" (transparent, or not decoded). The low 24 bits match
// a 32-bit device-independent bitmap's pixel layout.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kClear = 0;

struct DecodedFrame {
    // The part of the frame on the logical screen (width or height 0 when
    // none of it is).
    int left = 0, top = 0, width = 0, height = 0;
    int delay = -1;  // hundredths of a second; -1 without a graphic control extension
    int disposal = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row by row
};

struct DecodedPicture {
    int width = 0, height = 0;
    // The global colour table's entry named by the background index, as 0xRRGGBB;
    // -1 without a global table or when the index lies past it.
    long background = -1;
    std::vector<DecodedFrame> frames;
};

// How much one file may cost: pixels the LZW decoder may produce (counting
// those off the screen) and pixels kept for all frames together.
struct DecodeBudget {
    long long decodedPixels = kMaxGifDecodedPixels;
    long long storedPixels = kMaxGifStoredPixels;
};

// Decodes every frame the layout found. A frame whose LZW code size is out of
// range (2 to 8) is left out; when either budget runs out, the list ends
// (the frame that used the last of the decoding budget is kept as far as it
// got). Returns false when no frame remains.
bool DecodeFrames(const std::uint8_t* data, std::size_t size, const Layout& layout, DecodedPicture& out,
                  const DecodeBudget& budget = DecodeBudget{});

// Reads and decodes in one step; false for anything that is not a GIF with
// at least one decodable frame.
bool DecodeGif(const std::uint8_t* data, std::size_t size, DecodedPicture& out,
               const DecodeBudget& budget = DecodeBudget{});

// Receives the colour indices of one frame in stream order, a string of the
// code table at a time.
class IndexSink {
public:
    virtual ~IndexSink() = default;
    virtual void Put(const std::uint8_t* indices, std::size_t count) = 0;
};

// The smallest and largest LZW minimum code sizes a GIF image may give.
constexpr int kMinLzwCodeSize = 2;
constexpr int kMaxLzwCodeSize = 8;

// Decodes the LZW stream of one frame, whose data sub-blocks start at
// `firstSubBlock`, passing at most `limit` indices to the sink. Stops at the
// end code, at the end of the sub-blocks or of the data, at a code the table
// does not hold yet, or at the limit. Returns how many indices it passed, or
// -1 when the code size is out of range.
long long DecodeLzw(const std::uint8_t* data, std::size_t size, std::size_t firstSubBlock, int minCodeSize,
                    long long limit, IndexSink& sink);

// The screen row of the `n`-th row in stream order.
int RowInStreamOrder(int n, int height, bool interlaced);

}  // namespace qx::gif
