// Draws one envelope on a device context: logo, sender block, recipient
// block, in that order, at the positions of print_geometry.h. The caller owns
// the job (StartDoc/EndDoc) and the page. The preview draws through the same
// function onto the screen, so what it shows is what the printer gets.
#pragma once
#include "setup/base/unique_handle.h"
#include "trombela/font_record.h"
#include "trombela/picture_win.h"

#include <windows.h>

#include <array>
#include <string>

namespace trombela {

struct EnvelopeJob {
    // Texts as typed; numbers are converted when drawn.
    std::wstring spacing, sender_left, sender_top, recipient_left, recipient_top;
    std::array<std::wstring, 4> sender;
    std::array<std::wstring, 5> recipient;  // form of address, then four lines
    bool print_logo = false;
    std::wstring logo_left, logo_top;
    const Picture* logo = nullptr;
    PrintFont font;
};

// Draws in the device's own dots.
void DrawEnvelope(HDC dc, const EnvelopeJob& job);
// Draws in the dots of a printer of dpi_x x dpi_y, whatever `dc` is: the
// preview maps those dots onto the screen.
void DrawEnvelope(HDC dc, const EnvelopeJob& job, int dpi_x, int dpi_y);

// The canvas font of the job at the device's vertical resolution.
unique_hfont MakePrintFont(const PrintFont& f, int dpi_y);

}  // namespace trombela
