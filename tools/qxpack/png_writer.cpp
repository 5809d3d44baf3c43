/*
 * Builds a PNG in memory with no image library. Each pixel row gets a leading filter-type byte;
 * the rows go into a zlib stream of stored deflate blocks ending in an Adler-32 checksum. That
 * stream is the single IDAT chunk between IHDR and IEND, and Chunk frames every chunk with a
 * big-endian length and a CRC-32.
 */
#include "tools/qxpack/png_writer.h"

#include <cstdint>

namespace qx {

namespace {

// Table-driven CRC-32 as PNG chunks use it, taken over the bytes from index from to the end; the
// table is built once, on the first call.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const auto table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void PutBig32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

// The CRC covers the chunk type and data but not the length, so start is taken only after the
// length is written.
void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png += type;
    png += data;
    PutBig32(png, Crc32(png, start));
}

}  // namespace

std::string PngImage(int width, int height, const std::vector<unsigned char>& rgb) {
    // The sizes are multiplied in size_t, so a large width times height cannot overflow int before
    // the comparison.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return std::string();
    // Each row: filter type 0 and the row's bytes.
    std::string raw;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgb.data()) + row * static_cast<std::size_t>(y), row);
    }
    std::string z = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    // Stored blocks hold at most 65535 bytes each: 100,000 raw bytes make a block of 65535 and a
    // last block of 34465. Each block has a final flag, its length and that length's complement,
    // low byte first.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = raw.size() - at > 65535 ? 65535 : raw.size() - at;
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z.append(raw, at, n);
        at += n;
        if (last) break;
    }
    PutBig32(z, (b << 16) | a);
    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, truecolour, deflate, no filter choice, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", std::string());
    return png;
}

}  // namespace qx
