/*
 * Makes the theme pictures in memory as uncompressed 24-bit BMP files: Bitmap writes the
 * little-endian file and info headers with Put16 and Put32, then the pixel rows.
 */
#include "tools/qxpack/new_package_pictures.h"

#include <cstdint>

namespace qx {

namespace {

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

struct Rgb {
    int r, g, b;
};

// Rows from top colour to bottom colour; BMP rows are stored bottom up and
// padded to four bytes.
std::string Bitmap(int width, int height, Rgb top, Rgb bottom) {
    // Row bytes are rounded up to a multiple of four: width 5 gives 15, padded to 16, while widths
    // 48 and 164 give 144 and 492, which need no padding.
    const int row = (width * 3 + 3) / 4 * 4;
    const std::uint32_t image = static_cast<std::uint32_t>(row * height);
    std::string s = "BM";
    Put32(s, 54 + image);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(width));
    Put32(s, static_cast<std::uint32_t>(height));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, image);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {
        // Rows are written from y = height-1 downward, so the first stored row (the bottom one)
        // gets the bottom colour; a one-row picture divides by 1, not 0.
        const auto mix = [&](int a, int b) { return static_cast<char>(a + (b - a) * y / (height > 1 ? height - 1 : 1)); };
        for (int x = 0; x < width; ++x) {
            s += mix(top.b, bottom.b);
            s += mix(top.g, bottom.g);
            s += mix(top.r, bottom.r);
        }
        s.append(static_cast<std::size_t>(row - width * 3), '\0');
    }
    return s;
}

}  // namespace

std::string NeutralHeaderBitmap() { return Bitmap(48, 48, {214, 219, 226}, {214, 219, 226}); }

std::string NeutralSideBitmap() { return Bitmap(164, 304, {226, 230, 236}, {150, 160, 174}); }

}  // namespace qx
