/*
 * Converts what the printer reports of its page into screen pixels for the preview. Every
 * conversion goes through Scale, which uses the system's rounding, so the sheet size, the fitted
 * zoom and the dot-to-pixel mapping match what GDI draws; FitZoom measures each step through
 * PaperPixels, and PreviewPixel applies the mapping that MapPreview builds.
 */
#include "trombela/preview_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace trombela {
namespace {

constexpr std::int32_t kAssumedDpi = 300;

// num / den rounded to the nearest whole number, halves away from zero, the
// way the system scales coordinates.
std::int32_t Scale(std::int64_t value, std::int64_t num, std::int64_t den) {
    // A zero denominator yields 0 instead of dividing; the product is formed in 64 bits and only
    // the result is clamped to 32.
    if (den == 0) return 0;
    const std::int64_t p = value * num;
    const std::int64_t q = (std::llabs(p) + std::llabs(den) / 2) / std::llabs(den);
    const bool negative = (p < 0) != (den < 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -q : q, INT32_MIN, INT32_MAX));
}

}  // namespace

PrinterPage AssumedPage(std::int32_t width_01mm, std::int32_t height_01mm) {
    PrinterPage p;
    p.dpi_x = p.dpi_y = kAssumedDpi;
    // Tenths of a millimetre become dots: 2100 gives 2100 × 300 / 254 = 2480.3, rounded to 2480.
    p.paper_width = Scale(width_01mm, kAssumedDpi, 254);
    p.paper_height = Scale(height_01mm, kAssumedDpi, 254);
    p.printable_width = p.paper_width;
    p.printable_height = p.paper_height;
    return p;
}

int ZoomIn(int zoom) {
    for (int step : kZoomSteps)
        if (step > zoom) return step;
    return kZoomSteps.back();
}

int ZoomOut(int zoom) {
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < zoom) return *it;
    return kZoomSteps.front();
}

PixelSize PaperPixels(const PrinterPage& page, int screen_dpi, int zoom) {
    if (page.dpi_x <= 0 || page.dpi_y <= 0) return {};
    // At 96 dpi and 100%, a 2480-dot sheet at 300 dpi gives 2480 × 9600 / 30000 = 793.6, so 794
    // pixels.
    return {Scale(page.paper_width, std::int64_t{screen_dpi} * zoom, std::int64_t{page.dpi_x} * 100),
            Scale(page.paper_height, std::int64_t{screen_dpi} * zoom, std::int64_t{page.dpi_y} * 100)};
}

int FitZoom(const PrinterPage& page, int screen_dpi, int width, int height) {
    int best = kZoomSteps.front();
    for (int step : kZoomSteps) {
        const PixelSize s = PaperPixels(page, screen_dpi, step);
        if (s.width <= width && s.height <= height) best = step;
    }
    return best;
}

PreviewMapping MapPreview(const PrinterPage& page, int screen_dpi, int zoom, std::int32_t paper_x,
                          std::int32_t paper_y) {
    PreviewMapping m;
    m.window_x = std::max(1, page.dpi_x);
    m.window_y = std::max(1, page.dpi_y);
    m.viewport_x = m.viewport_y = std::max(1, Scale(screen_dpi, zoom, 100));
    // The printable corner lies offset dots into the sheet: 50 dots at 300 dpi under a 96-pixel
    // inch move it 16 pixels.
    m.origin_x = paper_x + Scale(page.offset_x, m.viewport_x, m.window_x);
    m.origin_y = paper_y + Scale(page.offset_y, m.viewport_y, m.window_y);
    return m;
}

DevicePoint PreviewPixel(const PreviewMapping& m, DevicePoint dot) {
    return {m.origin_x + Scale(dot.x, m.viewport_x, m.window_x), m.origin_y + Scale(dot.y, m.viewport_y, m.window_y)};
}

}  // namespace trombela
