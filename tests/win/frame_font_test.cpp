// The page font the frame makes for the pages follows the one font rule of
// the page code: an empty face and size 0 keep the status-bar font's.
#include "setup/controller/main_frame.h"
#include "setup/pages/page_font.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

LOGFONTA Describe(HFONT font) {
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    return lf;
}

struct FontCase {
    const char* face;
    int height, bold, italic, points;
};

class FramePageFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(FramePageFont, IsThePagesOwnFont) {
    const FontCase& c = GetParam();
    CMainFrame frame;  // the font needs no window
    frame.SetPageFont(c.face, c.height, c.bold, c.italic, c.points);
    ASSERT_NE(frame.PageFont(), nullptr);
    pages::FontRequest request{c.face, c.height != 0 ? c.height : pages::PointsToHeight(c.points), c.bold == 255,
                               c.italic == 255, false};
    unique_hfont expected = pages::MakeFont(request);
    const LOGFONTA got = Describe(frame.PageFont()), want = Describe(expected.get());
    EXPECT_STREQ(got.lfFaceName, want.lfFaceName);
    EXPECT_NE(got.lfFaceName[0], '\0') << "never a font without a face";
    EXPECT_EQ(got.lfHeight, want.lfHeight);
    EXPECT_NE(got.lfHeight, 0) << "never a font without a size";
    EXPECT_EQ(got.lfWeight, want.lfWeight);
    EXPECT_EQ(got.lfItalic, want.lfItalic);
    EXPECT_EQ(frame.m_PageFontPoints, c.points);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePageFont,
                         ::testing::Values(FontCase{"", 0, 0, 0, 0}, FontCase{"Tahoma", 0, 0, 0, 9},
                                           FontCase{"", 0, 255, 255, 12}, FontCase{"Arial", -20, 255, 0, 0},
                                           FontCase{"Tahoma", 0, 0, 0, 0}));

}  // namespace
}  // namespace qx
