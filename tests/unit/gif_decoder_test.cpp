// Decoding GIF frames to colours: LZW round trips through a real encoder,
// interlacing, clipping, transparency, and damaged code streams.
#include "setup/dialogs/gif_decoder.h"

#include "setup/base/table_limits.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <random>

namespace qx::gif {
namespace {

using testgif::Encode;
using testgif::Frame;
using testgif::Picture;
using testgif::SolidFrame;

// ORs kOpaque into a table colour, the form that decoded pixels take.
std::uint32_t Px(std::uint32_t rgb) { return kOpaque | rgb; }

bool Decode(const std::string& bytes, DecodedPicture& out) {
    return DecodeGif(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
}

// Entry i is i * 0x010203 + 0x100000, so entries 0 to 3 are 0x100000, 0x110203, 0x120406 and
// 0x130609: the colours c0 to c3 of the damaged-stream test.
std::vector<std::uint32_t> Palette(int n) {
    std::vector<std::uint32_t> t;
    for (int i = 0; i < n; ++i) t.push_back(static_cast<std::uint32_t>(i * 0x010203 + 0x100000));
    return t;
}

// A fixed seed gives the same raster on every run; each index lies below colours.
std::vector<std::uint8_t> Noise(std::size_t n, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& x : v) x = static_cast<std::uint8_t>(random() % colours);
    return v;
}

// Codes packed least significant bit first into sub-blocks, for streams the
// encoder would never write.
std::string PackCodes(const std::vector<std::pair<int, int>>& codes) {
    // Example: clear 4 then 0, both three bits wide, fill the low six bits of the first byte with
    // 4; a third three-bit code 1 completes it as 0x44 and leaves one bit over.
    std::string bytes;
    unsigned long buffer = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        buffer |= static_cast<unsigned long>(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes += static_cast<char>(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    // A partial last byte is flushed with its high bits zero.
    if (bits) bytes += static_cast<char>(buffer & 0xFF);
    return testgif::SubBlocks(bytes);
}

// A picture of one frame whose image data is replaced by `data` (after the
// code size byte `codeSize`).
std::string WithImageData(int width, int height, int codeSize, const std::string& data) {
    // The picture is encoded only for the bytes in front of the frame's image data.
    Picture p;
    p.width = width;
    p.height = height;
    p.globalTable = Palette(4);
    p.frames.push_back(SolidFrame(0, 0, width, height, 0));
    std::string bytes = Encode(p);
    Layout layout;
    ReadLayout(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), layout);
    // The byte before the image data is the code size byte, so the cut keeps everything before it.
    std::size_t codeAt = layout.frames[0].imageData - 1;
    // The original data and everything after it are dropped, and the GIF trailer byte 0x3B closes
    // the stream.
    return bytes.substr(0, codeAt) + static_cast<char>(codeSize) + data + "\x3B";
}

struct RoundTrip {
    const char* name;
    int width, height, colours;
    bool interlaced, clearWhenFull;
};

TEST(GifDecoder, RoundTripsThroughTheEncoder) {
    // The two 300 x 200 cases with 256 colours differ only in clearWhenFull: one clears when the
    // table fills, the other does not.
    const RoundTrip cases[] = {
        {"one pixel", 1, 1, 2, false, true},
        {"two colours", 7, 5, 2, false, true},
        {"sixteen colours", 40, 30, 16, false, true},
        {"full table, cleared", 300, 200, 256, false, true},
        {"full table, kept", 300, 200, 256, false, false},
        {"interlaced, odd height", 9, 13, 8, true, true},
        {"interlaced, one row", 5, 1, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> raster = Noise(static_cast<std::size_t>(c.width) * c.height, c.colours, 7);
        Frame f;
        f.width = c.width;
        f.height = c.height;
        f.interlaced = c.interlaced;
        f.clearWhenFull = c.clearWhenFull;
        // The writer takes rows in stream order.
        for (int n = 0; n < c.height; ++n) {
            // Stream row n is raster row RowInStreamOrder(n). The decoder must put it back, so the
            // comparison below runs in screen order.
            int row = RowInStreamOrder(n, c.height, c.interlaced);
            f.indices.insert(f.indices.end(), raster.begin() + row * c.width, raster.begin() + (row + 1) * c.width);
        }
        Picture p;
        p.width = c.width;
        p.height = c.height;
        p.globalTable = Palette(c.colours);
        p.frames.push_back(f);
        DecodedPicture out;
        ASSERT_TRUE(Decode(Encode(p), out));
        ASSERT_EQ(out.frames.size(), 1u);
        const DecodedFrame& d = out.frames[0];
        ASSERT_EQ(d.pixels.size(), raster.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < raster.size(); ++i)
            if (d.pixels[i] != Px(p.globalTable[raster[i]])) ++wrong;
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(GifDecoder, InterlacedRowOrder) {
    std::vector<int> rows;
    for (int n = 0; n < 10; ++n) rows.push_back(RowInStreamOrder(n, 10, true));
    // These are the GIF interlace passes: every eighth row from 0, every eighth from 4, every
    // fourth from 2, then every second from 1.
    EXPECT_EQ(rows, (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
    EXPECT_EQ(RowInStreamOrder(3, 10, false), 3);
}

TEST(GifDecoder, FramesTakeDelayDisposalAndTheirOwnTable) {
    Picture p;
    p.width = 3;
    p.height = 2;
    p.globalTable = {0x112233, 0x445566};
    p.background = 1;
    // Frame a fills the screen with index 1 and a delay of 40. Frame b's own table makes its index
    // 1 0x00BB00. Frame c has no control block, which gives delay -1, and it uses the global table
    // again.
    auto a = SolidFrame(0, 0, 3, 2, 1, 40);
    auto b = SolidFrame(1, 0, 1, 2, 1, 0);
    b.localTable = {0xAA0000, 0x00BB00, 0x0000CC};
    b.disposal = 3;
    auto c = SolidFrame(0, 1, 2, 1, 0);
    c.control = false;
    p.frames = {a, b, c};
    DecodedPicture out;
    ASSERT_TRUE(Decode(Encode(p), out));
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    // The background is the plain table colour, without kOpaque.
    EXPECT_EQ(out.background, 0x445566);
    ASSERT_EQ(out.frames.size(), 3u);
    EXPECT_EQ(out.frames[0].delay, 40);
    EXPECT_EQ(out.frames[0].pixels, std::vector<std::uint32_t>(6, Px(0x445566)));
    EXPECT_EQ(out.frames[1].disposal, 3);
    EXPECT_EQ(out.frames[1].left, 1);
    EXPECT_EQ(out.frames[1].pixels, std::vector<std::uint32_t>(2, Px(0x00BB00)));
    EXPECT_EQ(out.frames[2].delay, -1);
    EXPECT_EQ(out.frames[2].top, 1);
    EXPECT_EQ(out.frames[2].pixels, std::vector<std::uint32_t>(2, Px(0x112233)));
}

TEST(GifDecoder, TransparentAndMissingColoursAreClear) {
    Picture p;
    p.width = 4;
    p.height = 1;
    p.globalTable = {0x010101, 0x020202, 0x030303};  // padded to four entries of black
    Frame f;
    f.width = 4;
    f.height = 1;
    f.indices = {0, 1, 2, 3};
    // Index 1 becomes kClear; index 3 lies in the padding and shows as opaque black.
    f.transparent = 1;
    p.frames.push_back(f);
    DecodedPicture out;
    ASSERT_TRUE(Decode(Encode(p), out));
    EXPECT_EQ(out.frames[0].pixels, (std::vector<std::uint32_t>{Px(0x010101), kClear, Px(0x030303), Px(0)}));

    // Without any colour table nothing of the frame shows, but it is a frame.
    p.globalTable.clear();
    ASSERT_TRUE(Decode(Encode(p), out));
    EXPECT_EQ(out.frames[0].pixels, std::vector<std::uint32_t>(4, kClear));
    // The background index has no colour either and is reported as -1.
    EXPECT_EQ(out.background, -1);
}

TEST(GifDecoder, BackgroundIndexPastTheTableHasNoColour) {
    Picture p;
    p.globalTable = {0x123456, 0x654321};
    // Index 9 lies past the table's two entries.
    p.background = 9;
    p.frames.push_back(SolidFrame(0, 0, 1, 1, 0));
    DecodedPicture out;
    ASSERT_TRUE(Decode(Encode(p), out));
    EXPECT_EQ(out.background, -1);
}

TEST(GifDecoder, FramesLargerThanTheScreenAreClipped) {
    Picture p;
    p.width = 4;
    p.height = 3;
    p.globalTable = Palette(16);
    Frame big;
    big.left = 2;
    big.top = 1;
    big.width = 5;
    big.height = 4;
    // Indices run 0 to 15 and then wrap, row by row across five columns.
    for (int i = 0; i < 20; ++i) big.indices.push_back(static_cast<std::uint8_t>(i % 16));
    p.frames.push_back(big);
    p.frames.push_back(SolidFrame(10, 10, 3, 3, 1));  // wholly off the screen
    p.frames.push_back(SolidFrame(0, 0, 65535, 1, 2));  // far wider, with little data
    DecodedPicture out;
    ASSERT_TRUE(Decode(Encode(p), out));
    ASSERT_EQ(out.frames.size(), 3u);
    const DecodedFrame& a = out.frames[0];
    // The 5 x 4 frame at (2, 1) on a 4 x 3 screen keeps 4 - 2 = 2 columns and 3 - 1 = 2 rows. Its
    // second row starts at index 5, so the kept pixels are indices 0, 1, 5 and 6.
    EXPECT_EQ(a.left, 2);
    EXPECT_EQ(a.top, 1);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.height, 2);
    // Rows 0 and 1 of the frame, columns 0 and 1.
    EXPECT_EQ(a.pixels, (std::vector<std::uint32_t>{Px(p.globalTable[0]), Px(p.globalTable[1]), Px(p.globalTable[5]),
                                                    Px(p.globalTable[6])}));
    // A frame wholly off the screen stays in the list, with no area and no pixels.
    EXPECT_EQ(out.frames[1].width * out.frames[1].height, 0);
    EXPECT_TRUE(out.frames[1].pixels.empty());
    // The 65535-wide frame is clipped to the screen's four columns.
    EXPECT_EQ(out.frames[2].width, 4);
    EXPECT_EQ(out.frames[2].pixels, std::vector<std::uint32_t>(4, Px(p.globalTable[2])));
}

TEST(GifDecoder, CodeSizesOutOfRangeLeaveTheFrameOut) {
    for (int size : {0, 1, 9, 11, 12, 255}) {
        SCOPED_TRACE(size);
        // Each size here is refused. The single code is the clear code for that size, capped at 1
        // << 11 and packed at 12 bits.
        std::string bytes = WithImageData(2, 2, size, PackCodes({{1 << std::min(size, 11), 12}}));
        DecodedPicture out;
        // The only frame is dropped, and a picture without frames fails.
        EXPECT_FALSE(Decode(bytes, out));
        Layout layout;
        // The layout still reads, so the refusal comes from DecodeLzw itself, which returns -1
        // before putting any index.
        ASSERT_TRUE(Usable(ReadLayout(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), layout)));
        struct Count : IndexSink {
            void Put(const std::uint8_t*, std::size_t count) override { n += static_cast<int>(count); }
            int n = 0;
        } sink;
        EXPECT_EQ(DecodeLzw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), layout.frames[0].imageData,
                            size, 100, sink),
                  -1);
        EXPECT_EQ(sink.n, 0);
    }
    // In a picture of two frames only the sound one remains.
    Picture p;
    p.globalTable = Palette(4);
    p.frames.push_back(SolidFrame(0, 0, 1, 1, 1));
    p.frames.push_back(SolidFrame(0, 0, 1, 1, 2));
    // Only the first frame gets the refused size 9, so the picture still decodes with the second
    // frame's index 2.
    p.frames[0].minCodeSize = 9;
    DecodedPicture out;
    ASSERT_TRUE(Decode(Encode(p), out));
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0].pixels[0], Px(p.globalTable[2]));
}

struct StreamCase {
    const char* name;
    // Codes are given as (value, bit width) pairs.
    std::vector<std::pair<int, int>> codes;  // code size 2: clear 4, end 5
    std::vector<std::uint32_t> expected;     // indices decoded, or clear
};

TEST(GifDecoder, DamagedCodeStreamsShowWhatCameBefore) {
    const std::uint32_t c0 = Px(0x100000), c1 = Px(0x110203), c2 = Px(0x120406), c3 = Px(0x130609);
    const std::uint32_t x = kClear;
    // Pixels the stream never reaches stay kClear, and Decode still succeeds. In "next code", 6 is
    // the entry about to be made, so it decodes as 1 followed by its own first index. In "clear in
    // the middle", the reset makes 6 mean 2 2 again. Pixels past the frame are dropped.
    const StreamCase cases[] = {
        // The third code fills entry 7, so the fourth is four bits wide.
        {"sound", {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}, {c0, c1, c2, c3}},
        {"a code past the table", {{4, 3}, {0, 3}, {7, 3}, {1, 3}}, {c0, x, x, x}},
        {"next code (the string being made)", {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, {c1, c1, c1, x}},
        {"a table code right after clear", {{4, 3}, {6, 3}, {0, 3}}, {x, x, x, x}},
        {"end code first", {{5, 3}, {0, 3}}, {x, x, x, x}},
        {"no clear code first", {{2, 3}, {3, 3}, {5, 3}}, {c2, c3, x, x}},
        {"data ends without end code", {{4, 3}, {3, 3}}, {c3, x, x, x}},
        {"clear in the middle", {{4, 3}, {0, 3}, {4, 3}, {2, 3}, {6, 3}}, {c0, c2, c2, c2}},
        {"more pixels than the frame", {{4, 3}, {0, 3}, {0, 3}, {6, 3}, {6, 3}, {6, 3}}, {c0, c0, c0, c0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture out;
        ASSERT_TRUE(Decode(WithImageData(2, 2, 2, PackCodes(c.codes)), out));
        EXPECT_EQ(out.frames[0].pixels, c.expected);
    }
    // Image data with no sub-block at all: the terminator straight away.
    DecodedPicture out;
    // A single zero byte ends the sub-blocks at once; the frame is still kept, with every pixel
    // clear.
    ASSERT_TRUE(Decode(WithImageData(2, 2, 2, std::string(1, '\0')), out));
    EXPECT_EQ(out.frames[0].pixels, std::vector<std::uint32_t>(4, x));
}

// Codes of a long run of index 0 that fills the table and then repeats its
// longest entry: a few kilobytes that decode to many millions of pixels.
std::string ZeroRun(int repeats) {
    // After clear and 0, each code n is the entry being made, so it decodes to n - 4 zeros.
    // Together with the first 0, codes up to 4095 give 8,370,186 pixels, and each repeat of 4095
    // adds 4091.
    std::vector<std::pair<int, int>> codes = {{4, 3}, {0, 3}};
    int width = 3;
    for (int next = 6; next < 4096; ++next) {
        codes.push_back({next, width});
        // The width grows after the code that fills the last entry of the current width, and stops
        // at 12.
        if (next + 1 == (1 << width) && width < 12) ++width;
    }
    // The table is full, so repeating 4095 adds no entries and the width stays 12.
    for (int i = 0; i < repeats; ++i) codes.push_back({4095, 12});
    codes.push_back({5, 12});
    return PackCodes(codes);
}

TEST(GifDecoder, DecodingBudgetEndsTheFrameList) {
    // A frame of 65535 x 65535 on a 1 x 1 screen whose data is the run; the
    // budget here is smaller than the run with 1000 repeats (12.5 million
    // pixels) and larger than with 10 (8.4 million).
    DecodeBudget budget;
    // 10,000,000 lies between 8,370,186 + 10 x 4091 = 8,411,096 and 8,370,186 + 1000 x 4091 =
    // 12,461,186.
    budget.decodedPixels = 10'000'000;
    Picture p;
    p.globalTable = Palette(4);
    p.frames.push_back(SolidFrame(0, 0, 1, 1, 0));
    p.frames.push_back(SolidFrame(0, 0, 1, 1, 3));
    std::string bytes = Encode(p);
    Layout layout;
    ReadLayout(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), layout);
    // The first frame's bytes are cut at a fixed point before its image data, and six fixed bytes
    // follow. Then come the run's sub-blocks, and then the second frame from its start.
    std::size_t image = layout.frames[0].imageData - 11;
    std::string head = bytes.substr(0, image + 5) + std::string("\xFF\xFF\xFF\xFF\x00\x02", 6);
    std::string rest = bytes.substr(layout.frames[1].start);
    std::string over = head + ZeroRun(1000) + rest;
    DecodedPicture out;
    ASSERT_TRUE(DecodeGif(reinterpret_cast<const std::uint8_t*>(over.data()), over.size(), out, budget));
    // Decoding still succeeds over budget: the first frame keeps its one clipped pixel, and the
    // second frame is never reached.
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0].pixels, std::vector<std::uint32_t>{Px(p.globalTable[0])});

    std::string under = head + ZeroRun(10) + rest;
    ASSERT_TRUE(DecodeGif(reinterpret_cast<const std::uint8_t*>(under.data()), under.size(), out, budget));
    // Under budget, the list goes on to the second frame and its index 3.
    ASSERT_EQ(out.frames.size(), 2u);
    EXPECT_EQ(out.frames[1].pixels, std::vector<std::uint32_t>{Px(p.globalTable[3])});
}

TEST(GifDecoder, StoredPixelBudgetEndsTheFrameList) {
    Picture p;
    p.width = p.height = 10;
    p.globalTable = Palette(4);
    for (int i = 0; i < 4; ++i) {
        // Whole-screen frames whose data gives a single pixel.
        Frame f = SolidFrame(0, 0, 10, 10, 1);
        f.indices.resize(1);
        p.frames.push_back(f);
    }
    DecodeBudget budget;
    // Stored pixels count each frame's full area, not its decoded data. Each frame stores 100, so
    // two fit in 250 and a third would make 300.
    budget.storedPixels = 250;
    std::string bytes = Encode(p);
    DecodedPicture out;
    ASSERT_TRUE(DecodeGif(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, budget));
    EXPECT_EQ(out.frames.size(), 2u);
    EXPECT_EQ(out.frames[0].pixels[0], Px(p.globalTable[1]));
    // Pixels past the single decoded one are kClear.
    EXPECT_EQ(out.frames[0].pixels[1], kClear);
}

TEST(GifDecoder, BudgetsComeFromTheLimits) {
    DecodeBudget budget;
    // A default DecodeBudget carries its limits from table_limits.h.
    EXPECT_EQ(budget.decodedPixels, kMaxGifDecodedPixels);
    EXPECT_EQ(budget.storedPixels, kMaxGifStoredPixels);
    // Eight frames of the largest screen fit.
    EXPECT_GE(kMaxGifStoredPixels, 8ll * kMaxPictureSide * kMaxPictureSide);
}

TEST(GifDecoder, NotAGifOrNoFrameFails) {
    DecodedPicture out;
    EXPECT_FALSE(Decode("BM not a gif", out));
    EXPECT_FALSE(Decode("", out));
    Picture p;
    EXPECT_FALSE(Decode(Encode(p), out));  // no frames
    EXPECT_TRUE(out.frames.empty());
}

}  // namespace
}  // namespace qx::gif
