// "Drukuj kopertę" and "Podgląd": one envelope as a one-page job on the
// printer the user picks, and the same envelope drawn on the screen from the
// same job description and the same printer measures.
#include "trombela/cp1250.h"
#include "trombela/data_folder.h"
#include "trombela/envelope_printer_win.h"
#include "trombela/koperta_form_win.h"
#include "trombela/polish_texts.h"
#include "trombela/preview_window_win.h"
#include "trombela/user_error.h"

namespace trombela {
namespace {

// A4 upright, the paper assumed for a preview when no printer can be asked
// and no envelope size is chosen.
constexpr std::int32_t kA4Width = 2100, kA4Height = 2970;

std::wstring Millimetres(std::int32_t dots, std::int32_t dpi) {
    return dpi > 0 ? std::to_wstring(MulDiv(dots, 254, dpi * 10)) : L"0";
}

}  // namespace

// Everything the job takes from the window, read at the moment it is needed.
EnvelopeJob Tkoperta_f::JobFromWindow() {
    const int size = CheckedSize() ? CheckedSize() : 1;
    EnvelopeJob job;
    job.spacing = od.Text();
    job.sender_left = l_n.Text();
    job.sender_top = g_n.Text();
    job.recipient_left = l[size - 1].Text();
    job.recipient_top = g[size - 1].Text();
    for (int i = 0; i < 4; ++i) job.sender[i] = n[i].Text();
    for (int i = 0; i < 5; ++i) job.recipient[i] = o[i].Text();
    job.print_logo = logo.Checked();
    if (job.print_logo) {
        job.logo_left = l_log.Text();
        job.logo_top = g_log.Text();
        job.logo = &Image3.picture();
    }
    font_f_.CzytajFonty(kFontFileName);
    job.font = font_f_.PrintFontValue();
    return job;
}

JobPaper Tkoperta_f::PaperFromWindow() const {
    return {poziomo.Checked(), FindEnvelopeSize(EnvelopeSizeFromWindow())};
}

void Tkoperta_f::SpeedButton4Click() { PrintEnvelope(hwnd_); }

void Tkoperta_f::PrintEnvelope(HWND owner) {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    std::wstring output;
    unique_memory_dc dc = OpenJobPrinter(owner, output);
    if (!dc) return;
    const EnvelopeJob job = JobFromWindow();
    RunPrintJob(dc.get(), Cp1250ToWide(texts::kCaptionDefault), output,
                [&](HDC printer) { DrawEnvelope(printer, job); });
}

// The print dialog, "Print to file", and the job's paper on the chosen
// printer: the steps every job takes before its first page. Null when the
// user stopped at one of them.
unique_memory_dc Tkoperta_f::OpenJobPrinter(HWND owner, std::wstring& output) {
    bool to_file = false;
    if (!printer_.Choose(owner, &to_file)) return unique_memory_dc();
    // "Print to file": the job goes into a file the user names, as the
    // printer's driver writes it, instead of to the printer.
    output.clear();
    if (to_file) {
        FileDialog target(FileDialog::kSave, texts::kPrintFileFilter, texts::kPrintFileDefExt);
        target.OverwritePrompt = true;
        target.InitialDir = data_folder_;
        if (!target.Execute(owner)) return unique_memory_dc();
        output = target.FileName;
    }
    const JobPaper paper = PaperFromWindow();
    bool paper_taken = true;
    unique_memory_dc dc = printer_.CreateDc(paper, false, &paper_taken);
    if (!dc) throw UserError(Cp1250ToWide(texts::kPrintErrorText));
    if (!paper_taken) {
        const PrinterPage page = MeasurePage(dc.get());
        const std::wstring question = Cp1250ToWide(texts::kPaperMissing1) + Cp1250ToWide(paper.envelope->name) +
                                      L".\n" + Cp1250ToWide(texts::kPaperMissing2) +
                                      Millimetres(page.paper_width, page.dpi_x) + L" \x00D7 " +
                                      Millimetres(page.paper_height, page.dpi_y) + Cp1250ToWide(texts::kMmQuestion);
        if (!Ask(owner, question, texts::kPytanie, MB_ICONQUESTION)) return unique_memory_dc();
    }
    return dc;
}

// The page the job would have now: the printer chosen last (or the default
// one) with this job's paper and orientation; without any printer, the
// envelope or A4 at 300 dpi.
PrinterPage Tkoperta_f::MeasureJobPage() {
    const JobPaper paper = PaperFromWindow();
    if (printer_.EnsureDefault()) {
        unique_memory_dc ic = printer_.CreateDc(paper, true, nullptr);
        if (ic) {
            const PrinterPage page = MeasurePage(ic.get());
            if (page.dpi_x > 0 && page.dpi_y > 0 && page.paper_width > 0 && page.paper_height > 0) return page;
        }
    }
    if (paper.envelope) {
        const PaperSize size = EnvelopePage(*paper.envelope, paper.landscape);
        return AssumedPage(size.width, size.height);
    }
    return paper.landscape ? AssumedPage(kA4Height, kA4Width) : AssumedPage(kA4Width, kA4Height);
}

std::wstring Tkoperta_f::PageDescription(const PrinterPage& page) const {
    return Cp1250ToWide(texts::kStrona) + Millimetres(page.paper_width, page.dpi_x) + L" \x00D7 " +
           Millimetres(page.paper_height, page.dpi_y) + L" mm";
}

void Tkoperta_f::SpeedButton13Click() {
    Tpodglad_f::Content content;
    content.job = JobFromWindow();
    content.page = MeasureJobPage();
    content.description = PageDescription(content.page);
    Tpodglad_f::ShowModal(hwnd_, std::move(content), [this](HWND owner, Tpodglad_f::Content& shown) {
        Guarded(owner, [&] {
            PrintEnvelope(owner);
            // The user may have chosen another printer; show its page.
            shown.page = MeasureJobPage();
            shown.description = PageDescription(shown.page);
        });
    });
}

}  // namespace trombela
