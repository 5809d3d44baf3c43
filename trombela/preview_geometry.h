// The envelope preview draws the very page the printer gets: the printer's
// own dots, through the one envelope geometry (print_geometry.h), mapped onto
// the screen. Nothing is laid out twice; this file only says where the paper
// lies on the screen and how printer dots become screen pixels at a zoom.
#pragma once
#include "trombela/print_geometry.h"

#include <array>
#include <cstdint>

namespace trombela {

// What the printer says of the page the job will have, in its dots.
struct PrinterPage {
    std::int32_t dpi_x = 0, dpi_y = 0;
    std::int32_t paper_width = 0, paper_height = 0;  // the whole sheet
    std::int32_t offset_x = 0, offset_y = 0;         // printable area from the sheet's corner
    std::int32_t printable_width = 0, printable_height = 0;
};

// The page assumed when no printer can be asked: 300 dpi, no margins, the
// given paper in tenths of a millimetre.
PrinterPage AssumedPage(std::int32_t width_01mm, std::int32_t height_01mm);

// Zoom in percent of the real size; the steps the buttons move between.
inline constexpr std::array<int, 9> kZoomSteps = {25, 35, 50, 75, 100, 150, 200, 300, 400};
int ZoomIn(int zoom);
int ZoomOut(int zoom);
// The largest step at which the whole sheet fits into width x height pixels
// of a screen of `screen_dpi` (the smallest step when none does).
int FitZoom(const PrinterPage& page, int screen_dpi, int width, int height);

struct PixelSize {
    std::int32_t width = 0, height = 0;
};
// The sheet on the screen at `zoom` percent.
PixelSize PaperPixels(const PrinterPage& page, int screen_dpi, int zoom);

// A mapping from printer dots to screen pixels as the system's anisotropic
// mapping mode takes it: pixel = origin + dot * viewport / window.
struct PreviewMapping {
    std::int32_t window_x = 1, window_y = 1;      // one inch in dots
    std::int32_t viewport_x = 1, viewport_y = 1;  // one inch in pixels at the zoom
    std::int32_t origin_x = 0, origin_y = 0;      // pixel of the printable area's corner
};
// For a sheet whose top-left corner is at pixel (paper_x, paper_y).
PreviewMapping MapPreview(const PrinterPage& page, int screen_dpi, int zoom, std::int32_t paper_x,
                          std::int32_t paper_y);
// Where a printer dot lands on the screen under `m`, rounded as the system does.
DevicePoint PreviewPixel(const PreviewMapping& m, DevicePoint dot);

}  // namespace trombela
