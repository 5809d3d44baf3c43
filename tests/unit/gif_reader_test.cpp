// The GIF block reader: the layout of sound files, and how far it gets
// through damaged ones.
#include "setup/dialogs/gif_reader.h"

#include "setup/base/table_limits.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

namespace qx::gif {
namespace {

using testgif::Encode;
using testgif::Picture;
using testgif::SolidFrame;

// Four colours of three bytes each make the 12-byte global table checked below.
const std::vector<std::uint32_t> kFourColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// A 4 x 3 picture of two frames with a loop extension and a comment.
Picture TwoFrames() {
    // The second frame is 2 x 2 at 1,1, with colour index 1, delay 3, disposal 2 and transparent
    // index 3; the test below reads these back.
    Picture p;
    p.width = 4;
    p.height = 3;
    p.globalTable = kFourColours;
    p.background = 2;
    p.loopExtension = true;
    p.comment = "made for the tests";
    p.frames.push_back(SolidFrame(0, 0, 4, 3, 0, 25));
    auto second = SolidFrame(1, 1, 2, 2, 1, 3);
    second.disposal = 2;
    second.transparent = 3;
    p.frames.push_back(second);
    return p;
}

// Passes the string's bytes to ReadLayout, which fills the layout and returns how far the read
// got.
ReadResult Read(const std::string& bytes, Layout& layout) {
    return ReadLayout(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), layout);
}

// The 6-byte signature and the 7-byte screen descriptor put the global table at offset 13. Adding
// its 12 bytes gives 25 for the first block. Four colours give a minimum code size of 2.
TEST(GifReader, ReadsScreenTablesAndFrames) {
    std::string bytes = Encode(TwoFrames());
    Layout layout;
    ASSERT_EQ(Read(bytes, layout), ReadResult::Ok);
    EXPECT_EQ(layout.width, 4);
    EXPECT_EQ(layout.height, 3);
    EXPECT_EQ(layout.backgroundIndex, 2);
    EXPECT_EQ(layout.globalTable, 13u);
    EXPECT_EQ(layout.globalTableBytes, 12u);
    EXPECT_EQ(layout.firstBlock, 25u);
    ASSERT_EQ(layout.frames.size(), 2u);
    const FrameBlocks& a = layout.frames[0];
    EXPECT_TRUE(a.hasControl);
    EXPECT_EQ(a.delay, 25);
    EXPECT_EQ(a.disposal, 0);
    EXPECT_EQ(a.transparentIndex, -1);
    EXPECT_EQ(a.width, 4);
    EXPECT_EQ(a.height, 3);
    EXPECT_EQ(a.minCodeSize, 2);
    EXPECT_EQ(bytes[a.start], '\x21');  // the frame starts at its control extension
    EXPECT_EQ(bytes[a.start + 1], '\xF9');
    const FrameBlocks& b = layout.frames[1];
    // Frames lie back to back, and the trailer byte 0x3B sits at the end of the last one.
    EXPECT_EQ(b.start, a.end);
    EXPECT_EQ(b.delay, 3);
    EXPECT_EQ(b.disposal, 2);
    EXPECT_EQ(b.transparentIndex, 3);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(bytes[b.end], '\x3B');
}

// Without a control extension the delay reads as -1 and the frame starts at its 0x2C image
// separator. The two-colour local table takes 6 bytes. The image data starts one byte after the
// table, past the minimum code size byte.
TEST(GifReader, FrameWithoutControlExtensionStartsAtItsImage) {
    Picture p = TwoFrames();
    p.frames[0].control = false;
    p.frames[1].localTable = {0x101010, 0x202020};
    p.frames[1].interlaced = true;
    std::string bytes = Encode(p);
    Layout layout;
    ASSERT_EQ(Read(bytes, layout), ReadResult::Ok);
    EXPECT_FALSE(layout.frames[0].hasControl);
    EXPECT_EQ(layout.frames[0].delay, -1);
    EXPECT_EQ(bytes[layout.frames[0].start], '\x2C');
    EXPECT_TRUE(layout.frames[1].interlaced);
    EXPECT_EQ(layout.frames[1].localTableBytes, 6u);
    EXPECT_EQ(layout.frames[1].localTable + 6 + 1, layout.frames[1].imageData);
}

// With the 0x80 flag set, a size field n gives 3 * 2^(n+1) bytes: 0 gives 6, 1 gives 12, 7 gives
// 768.
TEST(GifReader, ColourTableSizes) {
    EXPECT_EQ(ColorTableBytes(0x00), 0u);
    EXPECT_EQ(ColorTableBytes(0x07), 0u);  // size bits without the table flag
    EXPECT_EQ(ColorTableBytes(0x80), 6u);
    EXPECT_EQ(ColorTableBytes(0x81), 12u);
    EXPECT_EQ(ColorTableBytes(0x87), 768u);
}

// The extension is 0x21 0x01, a 12-byte header block, a 2-byte sub-block and a zero terminator. It
// is inserted just before the second frame.
TEST(GifReader, PlainTextAndUnknownApplicationDataArePassedOver) {
    Picture p = TwoFrames();
    std::string bytes = Encode(p);
    Layout layout;
    ASSERT_EQ(Read(bytes, layout), ReadResult::Ok);
    // A plain-text extension between the two frames.
    std::string text = std::string("\x21\x01\x0C", 3) + std::string(12, 'x') + std::string("\x02hi\x00", 4);
    bytes.insert(layout.frames[1].start, text);
    ASSERT_EQ(Read(bytes, layout), ReadResult::Ok);
    EXPECT_EQ(layout.frames.size(), 2u);
}

// Offsets into the two-frame picture used to damage it.
struct Offsets {
    std::size_t firstImage, secondFrame, secondImage;
};
// Both frames have an 8-byte control extension before their image.
Offsets Where(const std::string& bytes) {
    Layout layout;
    Read(bytes, layout);
    // Skipping frame 0's control extension lands on its image separator; the second frame's
    // offsets follow the same way.
    return {layout.frames[0].start + 8, layout.frames[1].start, layout.frames[1].start + 8};
}

// name labels the trace. make builds the bytes, result is the expected ReadResult, and frames is
// how many frames the layout should keep.
struct DamageCase {
    const char* name;
    std::string (*make)();
    ReadResult result;
    std::size_t frames;
};

std::string Good() { return Encode(TwoFrames()); }
// Builds the 6-byte signature and a 7-byte screen descriptor: width, height, packed flags, then
// two zero bytes. That makes 13 bytes in all.
std::string Header(int width, int height, std::uint8_t packed) {
    std::string h = "GIF89a";
    testgif::PutWord(h, width);
    testgif::PutWord(h, height);
    h += static_cast<char>(packed);
    h += std::string(2, '\0');
    return h;
}

// Signature and screen faults fail before any block. Damage before the first whole frame gives
// NoFrames. Later damage gives Damaged and keeps the frames before it. With packed 0x80 and
// exactly 6 table bytes, nothing is truncated, but no frames follow.
const DamageCase kDamage[] = {
    {"empty", [] { return std::string(); }, ReadResult::NotGif, 0},
    {"signature only", [] { return std::string("GIF"); }, ReadResult::NotGif, 0},
    {"unknown version", [] { std::string b = Good(); b[4] = '0'; return b; }, ReadResult::NotGif, 0},
    {"png", [] { return std::string("\x89PNG\r\n\x1a\n", 8); }, ReadResult::NotGif, 0},
    {"87a is read", [] { std::string b = Good(); b[4] = '7'; return b; }, ReadResult::Ok, 2},
    {"cut in the screen descriptor", [] { return Good().substr(0, 10); }, ReadResult::Truncated, 0},
    {"zero width", [] { return Header(0, 3, 0) + "\x3B"; }, ReadResult::BadScreen, 0},
    {"zero height", [] { return Header(4, 0, 0) + "\x3B"; }, ReadResult::BadScreen, 0},
    {"width over the limit", [] { return Header(kMaxPictureSide + 1, 3, 0) + "\x3B"; }, ReadResult::BadScreen, 0},
    {"height over the limit", [] { return Header(4, 65535, 0) + "\x3B"; }, ReadResult::BadScreen, 0},
    {"global table past the end", [] { return Header(4, 3, 0x87) + std::string(100, '\0'); }, ReadResult::Truncated, 0},
    {"global table ends at the end", [] { return Header(4, 3, 0x80) + std::string(6, '\0'); }, ReadResult::NoFrames, 0},
    {"trailer only", [] { return Header(4, 3, 0) + "\x3B"; }, ReadResult::NoFrames, 0},
    {"unknown block first", [] { return Header(4, 3, 0) + "\x99\x3B"; }, ReadResult::NoFrames, 0},
    {"unknown extension first", [] { return Header(4, 3, 0) + std::string("\x21\x55\x00\x3B", 4); },
     ReadResult::NoFrames, 0},
    {"control extension without image",
     [] { return Header(4, 3, 0) + std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00\x3B", 9); }, ReadResult::NoFrames, 0},
    {"control extension too short",
     [] { return Header(4, 3, 0) + std::string("\x21\xF9\x02\x00\x0A\x00", 6) + Good().substr(25); },
     ReadResult::NoFrames, 0},
    {"loop extension cut", [] { return Good().substr(0, 30); }, ReadResult::NoFrames, 0},
    {"image descriptor cut", [] { std::string b = Good(); return b.substr(0, Where(b).firstImage + 5); },
     ReadResult::NoFrames, 0},
    {"first image data cut", [] { std::string b = Good(); return b.substr(0, Where(b).firstImage + 12); },
     ReadResult::NoFrames, 0},
    {"second frame cut in its control extension",
     [] { std::string b = Good(); return b.substr(0, Where(b).secondFrame + 4); }, ReadResult::Damaged, 1},
    {"second frame cut in its image",
     [] { std::string b = Good(); return b.substr(0, Where(b).secondImage + 4); }, ReadResult::Damaged, 1},
    {"no trailer", [] { std::string b = Good(); b.pop_back(); return b; }, ReadResult::Damaged, 2},
    {"unknown block after the first frame",
     [] { std::string b = Good(); b[Where(b).secondFrame] = '\x77'; return b; }, ReadResult::Damaged, 1},
    {"local table past the end",
     [] {
         std::string b = Good();
         // The packed byte of the image descriptor is at offset 9, after the separator and four
         // two-byte fields.
         std::size_t image = Where(b).secondImage;
         b[image + 9] = '\x87';  // a 768-byte local table that is not there
         return b;
     },
     ReadResult::Damaged, 1},
    {"sub-block length past the end",
     [] {
         std::string b = Good();
         // Offset 10 of the image holds the minimum code size, so offset 11 is the length byte of
         // the first sub-block.
         std::size_t data = Where(b).secondImage + 11;
         b[data] = '\xFF';
         // Keeping only 20 bytes after a length of 255 makes the sub-block run past the end.
         return b.substr(0, data + 20);
     },
     ReadResult::Damaged, 1},
};

// Usable must be true exactly when frames were kept, and no kept frame may end past the buffer.
TEST(GifReader, DamagedFilesYieldTheFramesBeforeTheDamage) {
    for (const auto& c : kDamage) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.make();
        Layout layout;
        EXPECT_EQ(Read(bytes, layout), c.result);
        EXPECT_EQ(layout.frames.size(), c.frames);
        EXPECT_EQ(Usable(c.result), c.frames > 0);
        for (const auto& f : layout.frames) EXPECT_LE(f.end, bytes.size());
    }
}

// Checks every prefix, from empty to the whole file.
TEST(GifReader, EveryCutOfASoundFileStaysInsideTheBuffer) {
    std::string bytes = Good();
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        // A copy of exactly n bytes, so the sanitizer sees any read past it.
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
        Layout layout;
        ReadResult r = ReadLayout(cut.data(), cut.size(), layout);
        // Only cuts that lose more than the trailer must fail to read as Ok.
        if (n < bytes.size() - 1) {
            EXPECT_NE(r, ReadResult::Ok) << n;
        }
        for (const auto& f : layout.frames) EXPECT_LE(f.end, n);
    }
}

// The picture has kMaxGifFrames + 5 one-pixel frames. Reading stops at the limit with Damaged and
// keeps exactly kMaxGifFrames frames.
TEST(GifReader, FrameCountStopsAtTheLimit) {
    Picture p;
    p.width = p.height = 1;
    p.globalTable = {0, 0xFFFFFF};
    for (int i = 0; i < kMaxGifFrames + 5; ++i) p.frames.push_back(SolidFrame(0, 0, 1, 1, i & 1));
    std::string bytes = Encode(p);
    Layout layout;
    EXPECT_EQ(Read(bytes, layout), ReadResult::Damaged);
    EXPECT_EQ(layout.frames.size(), static_cast<std::size_t>(kMaxGifFrames));
}

}  // namespace
}  // namespace qx::gif
