// The two pictures of a new package's theme, made rather than shipped: a
// plain header square and a side panel in quiet colours, as 24-bit BMP files
// that setup's picture loading reads.
#pragma once
#include <string>

namespace qx {

// The header picture of the inner pages (48 x 48).
std::string NeutralHeaderBitmap();
// The side picture of the first and last page (164 x 304): a soft vertical
// gradient.
std::string NeutralSideBitmap();

}  // namespace qx
