// Pictures the envelope tests look into: window captures (BMP) and pages the
// PDF tools render (PPM), as plain RGB pixels with a bounding-box search.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trombela_test {

struct Rgb {
    std::uint8_t r, g, b;
};

static_assert(sizeof(Rgb) == 3, "pixels are packed RGB triples");

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 one past the last pixel
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
    // Smallest box holding every pixel that matches, within `area` when given.
    PixelBox Bounds(const std::function<bool(Rgb)>& match, const PixelBox* area = nullptr) const;
};

// 24-bit uncompressed BMP files (what SaveWindowBitmap writes) and binary PPM
// files (what pdftoppm writes); an empty image when the bytes are neither.
RgbImage DecodeBmp(const std::string& bytes);
RgbImage DecodePpm(const std::string& bytes);

inline bool IsRed(Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; }
inline bool IsBlue(Rgb c) { return c.b > 120 && c.r < 110 && c.g < 110; }
inline bool IsWhite(Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }

}  // namespace trombela_test
