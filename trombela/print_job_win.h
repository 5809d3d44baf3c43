// The printer side of "Drukuj kopertę" and of the preview: the printer the
// user chose last, the paper and orientation of one job, what the printer
// says of that page, and the job itself with every step's outcome checked.
#pragma once
#include "setup/base/unique_handle.h"
#include "trombela/envelope_sizes.h"
#include "trombela/preview_geometry.h"

#include <windows.h>

#include <functional>
#include <string>

namespace trombela {

// Paper and orientation of one job. Without a named envelope size the job
// keeps the paper chosen in the printer's settings.
struct JobPaper {
    bool landscape = false;
    const EnvelopeSize* envelope = nullptr;
};

// The printer chosen last and its settings, kept between jobs like a printer
// object would; the job's paper and orientation never change them, so the
// landscape box applies to one job at a time.
class PrinterChoice {
public:
    // The print dialog, preset with the last choice. False when cancelled;
    // `to_file` tells whether "Print to file" was ticked. Raises UserError
    // when the dialog cannot come up (no printer at all).
    bool Choose(HWND owner, bool* to_file);
    // The system's default printer when none was chosen yet; false when the
    // machine has no printer.
    bool EnsureDefault();

    // A device context for the job, or an information context to measure it
    // (`information`). With a named envelope size, `paper_taken` tells
    // whether the printer took that paper. Null when the printer cannot be
    // opened.
    unique_memory_dc CreateDc(const JobPaper& paper, bool information, bool* paper_taken) const;

private:
    unique_hglobal mode_, names_;
};

// The printer's measures of the page of `dc`.
PrinterPage MeasurePage(HDC dc);

// A one-page job: StartDoc (into `output` when it is not empty, for "Print to
// file"), StartPage, `draw`, EndPage, EndDoc. Every step is checked; a step
// that fails aborts the job and raises UserError saying the envelope was not
// printed.
void RunPrintJob(HDC dc, const std::wstring& title, const std::wstring& output,
                 const std::function<void(HDC)>& draw);

}  // namespace trombela
