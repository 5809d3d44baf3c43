// Writes BMP files for the Windows tests: a 24-bit picture of one colour, as
// a package author's billboard, background or logo file would be.
// Header-only, so the Wine and end-to-end tiers share it.
#pragma once
#include <windows.h>

#include <string>

namespace qx::testbmp {

inline std::string SolidBitmap(int width, int height, COLORREF colour) {
    const int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + row * height;
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    ih.biHeight = height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<const char*>(&ih), sizeof ih);
    std::string line(row, '\0');
    for (int x = 0; x < width; ++x) {
        line[x * 3] = static_cast<char>(GetBValue(colour));
        line[x * 3 + 1] = static_cast<char>(GetGValue(colour));
        line[x * 3 + 2] = static_cast<char>(GetRValue(colour));
    }
    for (int y = 0; y < height; ++y) bytes += line;
    return bytes;
}

}  // namespace qx::testbmp
