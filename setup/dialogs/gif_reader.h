// The block structure of a GIF file, as the animated picture control plays
// it: the logical screen, the global colour table and the list of frames.
// Pure reading over a byte buffer: every offset is checked against the size
// before it is used, and a damaged file yields the frames found before the
// damage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::gif {

// One animation frame: an optional graphic control extension and the image
// block it applies to.
struct FrameBlocks {
    std::size_t start = 0;  // offset of the frame's first block
    std::size_t end = 0;    // one past its image block
    bool hasControl = false;
    int delay = -1;  // hundredths of a second; -1 without a graphic control extension
    int disposal = 0;
    int transparentIndex = -1;  // -1 when the frame has no transparent colour
    int left = 0, top = 0, width = 0, height = 0;  // from the image descriptor
    bool interlaced = false;
    std::size_t localTable = 0;       // offset of the local colour table
    std::size_t localTableBytes = 0;  // 0 without one
    int minCodeSize = 0;              // the LZW minimum code size byte
    std::size_t imageData = 0;        // offset of the first data sub-block
};

enum class ReadResult {
    Ok,           // frames found, the list ended at the trailer
    Damaged,      // frames found, the list ended early at a damaged block or the end of the data
    NotGif,       // no "GIF87a" or "GIF89a" signature
    BadScreen,    // logical screen of zero or oversized width or height
    Truncated,    // header or global colour table cut short
    NoFrames,     // no frame before the trailer or before a damaged block
};

struct Layout {
    int width = 0, height = 0;      // logical screen
    int backgroundIndex = 0;        // byte 11
    std::size_t globalTable = 0;    // offset of the global colour table
    std::size_t globalTableBytes = 0;
    std::size_t firstBlock = 0;     // where the blocks start, after header and global table
    std::vector<FrameBlocks> frames;
};

// True when the data starts with a GIF 87a or 89a signature.
bool IsGif(const std::uint8_t* data, std::size_t size);

// Colour table length in bytes for a packed-fields byte whose bit 7 says a
// table follows: 3 * 2^(n+1), n the low three bits; 0 without a table.
std::size_t ColorTableBytes(std::uint8_t packed);

// Reads the layout. With Ok or Damaged the layout holds at least one frame
// (at most kMaxGifFrames); with any other result it holds no frame.
ReadResult ReadLayout(const std::uint8_t* data, std::size_t size, Layout& layout);

inline bool Usable(ReadResult r) { return r == ReadResult::Ok || r == ReadResult::Damaged; }

}  // namespace qx::gif
