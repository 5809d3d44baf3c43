#include "setup/dialogs/gif_reader.h"

#include "setup/base/table_limits.h"

#include <cstring>

namespace qx::gif {

namespace {

constexpr std::size_t kHeaderBytes = 13;  // signature, version, logical screen descriptor
constexpr std::size_t kDescriptorBytes = 10;

int Word(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// Follows a chain of data sub-blocks from `pos` (a length byte); on success
// `end` is one past the terminating zero-length byte.
bool SkipSubBlocks(std::size_t size, const std::uint8_t* data, std::size_t pos, std::size_t& end) {
    while (pos < size) {
        std::size_t n = data[pos];
        ++pos;
        if (n == 0) {
            end = pos;
            return true;
        }
        if (n > size - pos) return false;
        pos += n;
    }
    return false;
}

// The graphic control extension at `pos` (0x21 0xF9): its fields into `frame`
// and `end` past it. Its first sub-block carries packed fields, delay and
// transparent index; a shorter one is damage.
bool ReadControl(const std::uint8_t* data, std::size_t size, std::size_t pos, FrameBlocks& frame,
                 std::size_t& end) {
    if (size - pos < 3) return false;
    std::size_t n = data[pos + 2];
    if (n < 4 || n > size - pos - 3) return false;
    const std::uint8_t* f = data + pos + 3;
    frame.hasControl = true;
    frame.disposal = (f[0] >> 2) & 7;
    frame.delay = Word(f + 1);
    frame.transparentIndex = (f[0] & 1) ? f[3] : -1;
    return SkipSubBlocks(size, data, pos + 2, end);
}

// The image block at `pos` (0x2C): descriptor, local colour table, LZW code
// size byte and data sub-blocks.
bool ReadImage(const std::uint8_t* data, std::size_t size, std::size_t pos, FrameBlocks& frame, std::size_t& end) {
    if (size - pos < kDescriptorBytes) return false;
    const std::uint8_t* d = data + pos;
    frame.left = Word(d + 1);
    frame.top = Word(d + 3);
    frame.width = Word(d + 5);
    frame.height = Word(d + 7);
    frame.interlaced = (d[9] & 0x40) != 0;
    std::size_t table = ColorTableBytes(d[9]);
    std::size_t after = pos + kDescriptorBytes;
    if (table >= size - after) return false;  // the table and the code size byte must fit
    frame.localTable = table ? after : 0;
    frame.localTableBytes = table;
    frame.minCodeSize = data[after + table];
    frame.imageData = after + table + 1;
    return SkipSubBlocks(size, data, frame.imageData, end);
}

}  // namespace

bool IsGif(const std::uint8_t* data, std::size_t size) {
    return data && size >= 6 && std::memcmp(data, "GIF", 3) == 0 &&
           (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
}

std::size_t ColorTableBytes(std::uint8_t packed) {
    if (!(packed & 0x80)) return 0;
    return std::size_t{3} << ((packed & 7) + 1);
}

ReadResult ReadLayout(const std::uint8_t* data, std::size_t size, Layout& layout) {
    layout = Layout{};
    if (!IsGif(data, size)) return ReadResult::NotGif;
    if (size < kHeaderBytes) return ReadResult::Truncated;
    const int width = Word(data + 6), height = Word(data + 8);
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return ReadResult::BadScreen;
    const std::size_t table = ColorTableBytes(data[10]);
    if (table > size - kHeaderBytes) return ReadResult::Truncated;
    layout.width = width;
    layout.height = height;
    layout.backgroundIndex = data[11];
    layout.globalTable = table ? kHeaderBytes : 0;
    layout.globalTableBytes = table;
    layout.firstBlock = kHeaderBytes + table;

    std::vector<FrameBlocks> frames;
    FrameBlocks current;
    bool inFrame = false;  // a graphic control extension waits for its image
    bool trailer = false;
    std::size_t pos = layout.firstBlock;
    while (pos < size && static_cast<int>(frames.size()) < kMaxGifFrames) {
        const std::uint8_t kind = data[pos];
        std::size_t end = 0;
        if (kind == 0x3B) {
            trailer = true;
            break;
        }
        if (kind == 0x2C) {
            if (!inFrame) current.start = pos;
            if (!ReadImage(data, size, pos, current, end)) break;
            current.end = end;
            frames.push_back(current);
            current = FrameBlocks{};
            inFrame = false;
        } else if (kind == 0x21 && size - pos >= 2) {
            const std::uint8_t label = data[pos + 1];
            if (label == 0xF9) {
                if (!inFrame) current.start = pos;
                inFrame = true;
                if (!ReadControl(data, size, pos, current, end)) break;
            } else if (label == 0xFF || label == 0xFE || label == 0x01) {
                // Application data (loop counts), comments and plain text are
                // passed over; plain text is not drawn.
                if (!SkipSubBlocks(size, data, pos + 2, end)) break;
            } else {
                break;
            }
        } else {
            break;
        }
        pos = end;
    }
    if (frames.empty()) return ReadResult::NoFrames;
    layout.frames = std::move(frames);
    return trailer ? ReadResult::Ok : ReadResult::Damaged;
}

}  // namespace qx::gif
