/*
 * Turns the frames a GIF layout describes into clipped colour pixels. DecodeFrames clips each
 * frame to the logical screen, charges it against the two budgets and runs DecodeLzw. The indices
 * flow through a FrameSink, which maps them to screen rows and colours. RowInStreamOrder maps
 * stream rows to screen rows for interlaced images.
 */
#include "setup/dialogs/gif_decoder.h"

#include "setup/base/table_limits.h"

#include <algorithm>

namespace qx::gif {

namespace {

// Places the indices of one frame, in stream order, into the frame's part on
// the logical screen as colours. A string is taken a row piece at a time, so
// rows off the screen cost nothing per pixel.
class FrameSink : public IndexSink {
public:
    FrameSink(const FrameBlocks& blocks, const DecodedFrame& frame, const std::uint8_t* table, int entries)
        : blocks_(blocks), frame_(frame), table_(table), entries_(entries) {
        // Every pixel starts clear, so rows the stream never reaches stay transparent.
        pixels_.assign(static_cast<std::size_t>(frame.width) * frame.height, kClear);
        row_ = RowInStreamOrder(0, blocks.height, blocks.interlaced);
    }

    void Put(const std::uint8_t* indices, std::size_t count) override {
        while (count > 0) {
            // A piece never crosses the end of a frame row, so one screen row serves the whole
            // piece.
            const int piece = static_cast<int>(std::min<std::size_t>(count, blocks_.width - column_));
            const int y = blocks_.top + row_;
            if (y >= frame_.top && y < frame_.top + frame_.height) {
                // Columns of this piece that lie on the screen.
                const int x0 = std::max(blocks_.left + column_, frame_.left);
                const int x1 = std::min(blocks_.left + column_ + piece, frame_.left + frame_.width);
                std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y - frame_.top) * frame_.width;
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t index = indices[x - blocks_.left - column_];
                    // The transparent index, and any index past the colour table, leave the pixel
                    // clear. With no colour table at all, entries_ is 0 and the whole frame stays
                    // clear.
                    if (index == blocks_.transparentIndex || index >= entries_) continue;
                    const std::uint8_t* rgb = table_ + index * 3;
                    out[x - frame_.left] =
                        kOpaque | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
                }
            }
            indices += piece;
            count -= static_cast<std::size_t>(piece);
            column_ += piece;
            if (column_ == blocks_.width) {
                column_ = 0;
                row_ = RowInStreamOrder(++streamRow_, blocks_.height, blocks_.interlaced);
            }
        }
    }

    std::vector<std::uint32_t> pixels_;

private:
    const FrameBlocks& blocks_;
    const DecodedFrame& frame_;
    const std::uint8_t* table_;
    int entries_;
    int column_ = 0, streamRow_ = 0, row_ = 0;
};

}  // namespace

int RowInStreamOrder(int n, int height, bool interlaced) {
    // Example, height 10: the passes hold 2, 1 and 2 rows, leaving 5. n = 3 is past the first two
    // passes, so it is the first row of the third pass, row 2.
    if (!interlaced) return n;
    // Four passes: every 8th row from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1.
    const int pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
    if (n < pass1) return n * 8;
    n -= pass1;
    if (n < pass2) return 4 + n * 8;
    n -= pass2;
    if (n < pass3) return 2 + n * 4;
    n -= pass3;
    return 1 + n * 2;
}

bool DecodeFrames(const std::uint8_t* data, std::size_t size, const Layout& layout, DecodedPicture& out,
                  const DecodeBudget& budget) {
    out = DecodedPicture{};
    out.width = layout.width;
    out.height = layout.height;
    const std::uint8_t* global = layout.globalTableBytes ? data + layout.globalTable : nullptr;
    // The background is set only when the whole three-byte entry lies inside the global table.
    if (global && static_cast<std::size_t>(layout.backgroundIndex) * 3 + 3 <= layout.globalTableBytes) {
        const std::uint8_t* rgb = global + layout.backgroundIndex * 3;
        out.background = (long{rgb[0]} << 16) | (long{rgb[1]} << 8) | rgb[2];
    }
    long long decodeBudget = budget.decodedPixels, storeBudget = budget.storedPixels;
    for (const FrameBlocks& blocks : layout.frames) {
        if (blocks.minCodeSize < kMinLzwCodeSize || blocks.minCodeSize > kMaxLzwCodeSize) continue;
        DecodedFrame frame;
        frame.delay = blocks.delay;
        frame.disposal = blocks.disposal;
        frame.left = std::min(blocks.left, layout.width);
        frame.top = std::min(blocks.top, layout.height);
        // Clipping example: on a screen 100 wide, a frame at left 90 that is 20 wide gives left
        // 90, width 10. At left 120 it gives left 100, width 0.
        frame.width = std::min(blocks.left + blocks.width, layout.width) - frame.left;
        frame.height = std::min(blocks.top + blocks.height, layout.height) - frame.top;
        const long long stored = static_cast<long long>(frame.width) * frame.height;
        // A frame that does not fit the stored budget ends the list and is not kept.
        if (stored > storeBudget) break;
        storeBudget -= stored;
        if (stored > 0) {
            const long long declared = static_cast<long long>(blocks.width) * blocks.height;
            // The limit is never above the frame's declared size, so the sink never writes past
            // the frame's last row.
            const long long limit = std::min(declared, decodeBudget);
            const std::uint8_t* table = blocks.localTableBytes ? data + blocks.localTable : global;
            const std::size_t tableBytes = blocks.localTableBytes ? blocks.localTableBytes : layout.globalTableBytes;
            FrameSink sink(blocks, frame, table, static_cast<int>(tableBytes / 3));
            long long n = DecodeLzw(data, size, blocks.imageData, blocks.minCodeSize, limit, sink);
            frame.pixels = std::move(sink.pixels_);
            // A return of -1 costs nothing.
            decodeBudget -= std::max(n, 0ll);
            out.frames.push_back(std::move(frame));
            if (decodeBudget <= 0) break;
        } else {
            // A frame with nothing on the screen is kept unpainted and costs no decoding budget.
            out.frames.push_back(std::move(frame));
        }
    }
    return !out.frames.empty();
}

bool DecodeGif(const std::uint8_t* data, std::size_t size, DecodedPicture& out, const DecodeBudget& budget) {
    out = DecodedPicture{};
    Layout layout;
    if (!Usable(ReadLayout(data, size, layout))) return false;
    return DecodeFrames(data, size, layout, out, budget);
}

}  // namespace qx::gif
