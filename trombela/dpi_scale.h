// The window is laid out for 96 pixels per inch; at a larger system font
// (120, 144 dpi) every position and size grows with it, as the fonts do.
#pragma once
#include <cstdint>

namespace trombela {

inline constexpr int kDesignDpi = 96;

// value * dpi / 96 rounded to the nearest pixel (halves away from zero).
constexpr int ScaleForDpi(int value, int dpi) {
    const std::int64_t p = std::int64_t{value} * dpi;
    const std::int64_t q = (p < 0 ? -p : p) + kDesignDpi / 2;
    return static_cast<int>((p < 0 ? -1 : 1) * (q / kDesignDpi));
}

}  // namespace trombela
