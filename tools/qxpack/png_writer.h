// PNG files of page pictures for the preview's contact sheet, written without
// an image library: the pixels go into stored (uncompressed) deflate blocks,
// which every PNG reader takes.
#pragma once
#include <string>
#include <vector>

namespace qx {

// A truecolour PNG of width x height pixels; rgb holds three bytes per pixel,
// rows from the top. Empty when the sizes do not match the data.
std::string PngImage(int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace qx
