/*
 * Turns BMP and PPM bytes into top-row-first RGB pixel arrays and searches them for the box around
 * matching pixels. DecodeBmp reads its little-endian header fields through Le32, accepts only
 * 24-bit images and flips rows stored bottom-up. DecodePpm parses the P6 text header and copies
 * the pixel bytes as they are, which works because Rgb is three packed bytes in R, G, B order.
 * Bounds scans only the part of the requested area that lies inside the image.
 */
#include "support/trombela_images.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace trombela_test {
namespace {

// Reads four bytes from `at` onward, least significant first: bytes 36 00 00 00 give 54. The
// caller must make sure `at + 4` is within `b`.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

PixelBox RgbImage::Bounds(const std::function<bool(Rgb)>& match, const PixelBox* area) const {
    PixelBox limit{0, 0, width, height};
    if (area) limit = *area;
    // Starts inverted (x0 = width, x1 = 0), so the first match sets all four edges. If nothing
    // matches, the box stays empty.
    PixelBox out{width, height, 0, 0};
    for (int y = std::max(0, limit.y0); y < std::min(height, limit.y1); ++y)
        for (int x = std::max(0, limit.x0); x < std::min(width, limit.x1); ++x)
            if (match(at(x, y))) {
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x + 1);
                out.y1 = std::max(out.y1, y + 1);
            }
    // With no match, {width, height, 0, 0} is empty, so callers get the all-zero box instead.
    if (out.empty()) return PixelBox{};
    return out;
}

RgbImage DecodeBmp(const std::string& b) {
    RgbImage img;
    // The 54-byte minimum covers both headers, so every Le32 read below stays in range.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return img;
    const std::uint32_t offset = Le32(b, 10);
    const std::int32_t w = std::int32_t(Le32(b, 18));
    std::int32_t h = std::int32_t(Le32(b, 22));
    const int bits = static_cast<unsigned char>(b[28]) | (static_cast<unsigned char>(b[29]) << 8);
    if (bits != 24 || w <= 0 || h == 0) return img;
    // A positive height means the bottom row is stored first; a negative one means top-down.
    const bool bottom_up = h > 0;
    if (h < 0) h = -h;
    // Each row is padded to a multiple of 4 bytes: w = 5 gives 15 bytes, which rounds up to 16.
    const std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
    if (b.size() < offset + stride * h) return img;
    img.width = w;
    img.height = h;
    img.pixels.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = offset + stride * (bottom_up ? h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(b.data() + row + 3 * x);
            // BMP stores each pixel as blue, green, red.
            img.pixels[std::size_t(y) * w + x] = Rgb{p[2], p[1], p[0]};
        }
    }
    return img;
}

RgbImage DecodePpm(const std::string& b) {
    RgbImage img;
    std::istringstream in(b);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255 || w <= 0 || h <= 0) return img;
    // `in.get()` is needed here so that `start` points at the first pixel byte and not at the
    // separator.
    in.get();  // the single blank after the header
    const std::size_t start = std::size_t(in.tellg());
    if (b.size() < start + std::size_t(w) * h * 3) return img;
    img.width = w;
    img.height = h;
    img.pixels.resize(std::size_t(w) * h);
    std::memcpy(img.pixels.data(), b.data() + start, img.pixels.size() * 3);
    return img;
}

}  // namespace trombela_test
