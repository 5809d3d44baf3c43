// The pure half of qxpack preview: the script of a preview run, the PNG
// pictures (read back with zlib, a reader of its own) and the contact sheet.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "setup/base/ini_text.h"
#include "tools/qxpack/png_writer.h"
#include "tools/qxpack/preview_plan.h"

namespace {

// Reads four bytes from `at` as one big-endian number, the byte order PNG uses for chunk lengths,
// CRCs and the IHDR sizes. Each char is cast to unsigned char first, so a byte above 0x7F is not
// sign-extended into the high bits. The caller must leave at least four bytes after `at`.
std::uint32_t Big32(const std::string& s, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<unsigned char>(s[at + 3]);
}

// Each case checks that PreviewScript sets PREVIEW in APPINFO to 255, and sets METHOD to "Ask
// User" only when ask is true, otherwise to empty. The cases include input with no APPINFO section
// and a header with no line end, so the result must carry those keys even where the input lacks
// them.
TEST(QxpackPreview, APreviewRunChangesNothingAndAsksForTheLanguage) {
    const struct {
        const char* script;
        bool ask;
    } cases[] = {
        {"[APPINFO]\r\na1=Trombela\r\nMETHOD=\r\nPREVIEW=0\r\n", true},
        {"[appinfo]\na1=Trombela\n", false},  // LF lines, lower-case header
        {"[DIALOGLIST]\r\nTOTAL1=0\r\n", true},  // no APPINFO at all
        {"[APPINFO]", false},                    // header without a line end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const qx::IniText preview(qx::PreviewScript(c.script, c.ask));
        EXPECT_EQ(preview.Read("APPINFO", "PREVIEW"), "255");
        EXPECT_EQ(preview.Read("APPINFO", "METHOD"), c.ask ? "Ask User" : "");
        // Nothing else of the author's is lost.
        const qx::IniText original(c.script);
        // Every other key in every section of the input must read back unchanged, so the rewrite
        // touches only PREVIEW and METHOD.
        for (const auto& section : original.Sections())
            for (const auto& key : original.Keys(section))
                if (key != "PREVIEW" && key != "METHOD") {
                    EXPECT_EQ(preview.Read(section, key), original.Read(section, key)) << key;
                }
    }
}

// Pictures from a single pixel up to 497x354 are written and then taken apart by hand: walk the
// chunks, check each CRC and the IHDR size, then inflate the joined IDAT data and compare it row
// by row.
TEST(QxpackPreview, PicturesReadBackPixelForPixel) {
    for (const auto& size : {std::pair<int, int>{1, 1}, {3, 2}, {497, 354}}) {
        const int w = size.first, h = size.second;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
        // The fill i*7 + i/5, truncated to a byte, varies from byte to byte (0, 7, 14, 21, 28, 36
        // for i = 0..5), so a shifted or swapped row would not compare equal.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7 + i / 5);
        const std::string png = qx::PngImage(w, h, rgb);
        ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        std::string idat;
        std::size_t at = 8;
        int chunks = 0;
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12
        // bytes plus the data. The loop stops once fewer than 12 bytes remain.
        while (at + 12 <= png.size()) {
            const std::uint32_t length = Big32(png, at);
            const std::string type = png.substr(at + 4, 4);
            const std::string data = png.substr(at + 8, length);
            // The CRC covers the type and the data but not the length field, which is why it
            // starts at at+4 and counts length+4 bytes. crc32(0, nullptr, 0) supplies zlib's
            // initial value.
            const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
            EXPECT_EQ(crc, Big32(png, at + 8 + length)) << type;
            if (type == "IHDR") {
                EXPECT_EQ(Big32(data, 0), static_cast<std::uint32_t>(w));
                EXPECT_EQ(Big32(data, 4), static_cast<std::uint32_t>(h));
            }
            // Image data may be split over several IDAT chunks, and the zlib stream is their
            // concatenation.
            if (type == "IDAT") idat += data;
            at += 12 + length;
            ++chunks;
        }
        // Landing exactly on the end means no trailing bytes follow the last chunk.
        EXPECT_EQ(at, png.size());
        // The writer must emit exactly three chunks for every size, the largest included.
        EXPECT_EQ(chunks, 3);
        // Each row inflates to one filter byte plus 3 bytes per pixel. For 3x2 that is (3*3+1)*2 =
        // 20 bytes.
        std::vector<unsigned char> raw(static_cast<std::size_t>(w * 3 + 1) * h);
        uLongf rawSize = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
        // uncompress reports the count it actually produced, so equality rules out a short stream.
        ASSERT_EQ(rawSize, raw.size());
        for (int y = 0; y < h; ++y) {
            // Filter type 0 stores the row unchanged, so after that one byte the row must equal
            // the input exactly.
            EXPECT_EQ(raw[static_cast<std::size_t>(y) * (w * 3 + 1)], 0) << "filter of row " << y;
            EXPECT_TRUE(std::equal(rgb.begin() + static_cast<std::ptrdiff_t>(y) * w * 3,
                                   rgb.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 3,
                                   raw.begin() + static_cast<std::ptrdiff_t>(y) * (w * 3 + 1) + 1));
        }
    }
    // Five bytes cannot hold a 2x2 RGB picture, which needs 12, and a zero width is refused. Both
    // give an empty string instead of a picture.
    EXPECT_EQ(qx::PngImage(2, 2, std::vector<unsigned char>(5)), "");
    EXPECT_EQ(qx::PngImage(0, 2, {}), "");
}

// English has one clean page, one page with a problem and one page with no picture; Polish has two
// clean pages. The sheet must escape the title, put the problem list before any picture and keep
// the pages in order.
TEST(QxpackPreview, TheSheetListsProblemsFirstAndPagesInOrder) {
    std::vector<qx::PreviewWalk> walks(2);
    walks[0].language = "English";
    walks[0].shots = {{"askuser.lcd", "English-01.png", ""},
                      {"welcome.lcd", "English-02.png", "drawn outside the page: Next >"},
                      {"complete.lcd", "", "could not be shown: no page came"}};
    walks[1].language = "Polish";
    walks[1].shots = {{"askuser.lcd", "Polish-01.png", ""}, {"welcome.lcd", "Polish-02.png", ""}};
    // The title contains < and >, which must appear in the page title as &lt; and &gt;.
    const std::string html = qx::ContactSheet("A <B>", walks);
    EXPECT_NE(html.find("<title>A &lt;B&gt;: page preview"), std::string::npos);
    const std::size_t problems = html.find("<ul class=\"problems\">");
    const std::size_t firstPicture = html.find("<img");
    ASSERT_NE(problems, std::string::npos);
    EXPECT_LT(problems, firstPicture);
    EXPECT_NE(html.find("English, welcome.lcd: drawn outside the page: Next &gt;"), std::string::npos);
    EXPECT_NE(html.find("English, complete.lcd: could not be shown"), std::string::npos);
    std::size_t at = 0;
    // Each item is searched for from where the previous one was found, so they must appear in this
    // order. The shot with no picture shows as its number and page name.
    for (const char* item : {"English-01.png", "English-02.png", "3. complete.lcd", "Polish-01.png", "Polish-02.png"}) {
        const std::size_t found = html.find(item, at);
        ASSERT_NE(found, std::string::npos) << item;
        at = found;
    }
    // Once the problem text is cleared and the failed shot dropped, no problem remains, and the
    // sheet says so instead of listing any.
    walks[0].shots[1].problem.clear();
    walks[0].shots.pop_back();
    EXPECT_NE(qx::ContactSheet("A", walks).find("Every page was shown"), std::string::npos);
}

}  // namespace
