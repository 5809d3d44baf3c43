#include "trombela/print_job_win.h"

#include "trombela/cp1250.h"
#include "trombela/polish_texts.h"
#include "trombela/printer_papers_win.h"
#include "trombela/user_error.h"

#include <commdlg.h>
#include <cderr.h>

#include <vector>

namespace trombela {
namespace {

static_assert(DMPAPER_ENV_DL == 27 && DMPAPER_ENV_C5 == 28 && DMPAPER_ENV_C6 == 31 && DMPAPER_ENV_C4 == 30 &&
                  DMPAPER_ENV_B4 == 33 && DMPAPER_ENV_10 == 20,
              "envelope_sizes.cpp names the system's paper numbers");

using DevMode = std::vector<BYTE>;

DevMode CopyMode(HGLOBAL mode) {
    DevMode out;
    auto* dm = mode ? static_cast<const DEVMODEW*>(GlobalLock(mode)) : nullptr;
    if (!dm) return out;
    const std::size_t size = std::size_t(dm->dmSize) + dm->dmDriverExtra;
    if (size >= sizeof(DEVMODEW) - sizeof(DWORD) * 8 && size <= GlobalSize(mode)) {
        const auto* bytes = reinterpret_cast<const BYTE*>(dm);
        out.assign(bytes, bytes + size);
    }
    GlobalUnlock(mode);
    return out;
}

DEVMODEW* Mode(DevMode& m) { return m.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(m.data()); }

struct Names {
    std::wstring driver, device, port;
};

Names ReadNames(HGLOBAL names) {
    Names out;
    auto* dn = names ? static_cast<const DEVNAMES*>(GlobalLock(names)) : nullptr;
    if (!dn) return out;
    const wchar_t* base = reinterpret_cast<const wchar_t*>(dn);
    out.driver = base + dn->wDriverOffset;
    out.device = base + dn->wDeviceOffset;
    out.port = base + dn->wOutputOffset;
    GlobalUnlock(names);
    return out;
}

unique_memory_dc Open(const Names& n, DevMode& mode, bool information) {
    if (n.device.empty()) return unique_memory_dc();
    const wchar_t* driver = n.driver.empty() ? nullptr : n.driver.c_str();
    return unique_memory_dc(information ? CreateICW(driver, n.device.c_str(), nullptr, Mode(mode))
                                        : CreateDCW(driver, n.device.c_str(), nullptr, Mode(mode)));
}

// One way of telling a driver the envelope's paper: a paper number, or the
// size alone.
DevMode WithPaper(const DevMode& base, int code) {
    DevMode m = base;
    if (DEVMODEW* dm = Mode(m)) {
        dm->dmFields &= ~DWORD(DM_PAPERLENGTH | DM_PAPERWIDTH);
        dm->dmFields |= DM_PAPERSIZE;
        dm->dmPaperSize = short(code);
    }
    return m;
}

DevMode WithSize(const DevMode& base, const EnvelopeSize& size, bool user_paper) {
    DevMode m = base;
    if (DEVMODEW* dm = Mode(m)) {
        dm->dmFields &= ~DWORD(DM_PAPERSIZE);
        dm->dmPaperWidth = short(size.short_side);
        dm->dmPaperLength = short(size.long_side);
        dm->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        if (user_paper) {
            dm->dmFields |= DM_PAPERSIZE;
            dm->dmPaperSize = DMPAPER_USER;
        }
    }
    return m;
}

// The ways to try, most specific first: the paper the printer lists at the
// envelope's size (found by size, so a printer that calls it otherwise still
// gets it), the envelope's own paper number, then the size alone, and the
// size as the "user-defined" paper.
std::vector<DevMode> EnvelopeModes(const DevMode& base, const Names& names, const EnvelopeSize& size) {
    std::vector<DevMode> out;
    const int listed = PaperForEnvelope(size, PrinterPapers(names.device, names.port));
    if (listed >= 0) out.push_back(WithPaper(base, listed));
    if (listed != size.paper) out.push_back(WithPaper(base, size.paper));
    out.push_back(WithSize(base, size, false));
    out.push_back(WithSize(base, size, true));
    return out;
}

bool Takes(const Names& names, DevMode& mode, const EnvelopeSize& size) {
    unique_memory_dc ic = Open(names, mode, true);
    if (!ic) return false;
    const PrinterPage p = MeasurePage(ic.get());
    if (p.dpi_x <= 0 || p.dpi_y <= 0) return false;
    return PaperIsEnvelope(size, MulDiv(p.paper_width, 254, p.dpi_x), MulDiv(p.paper_height, 254, p.dpi_y));
}

void Fail(const char* text) { throw UserError(Cp1250ToWide(text)); }

}  // namespace

bool PrinterChoice::Choose(HWND owner, bool* to_file) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.hDevMode = mode_.release();
    pd.hDevNames = names_.release();
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
    const BOOL chosen = PrintDlgW(&pd);
    // The dialog may have replaced the blocks; keep whatever it left.
    mode_.reset(pd.hDevMode);
    names_.reset(pd.hDevNames);
    if (!chosen) {
        if (CommDlgExtendedError() == PDERR_NODEFAULTPRN) Fail(texts::kNoPrinterText);
        return false;
    }
    *to_file = (pd.Flags & PD_PRINTTOFILE) != 0;
    return true;
}

bool PrinterChoice::EnsureDefault() {
    if (names_) return true;
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgW(&pd)) return false;
    mode_.reset(pd.hDevMode);
    names_.reset(pd.hDevNames);
    return static_cast<bool>(names_);
}

unique_memory_dc PrinterChoice::CreateDc(const JobPaper& paper, bool information, bool* paper_taken) const {
    const Names names = ReadNames(names_.get());
    DevMode mode = CopyMode(mode_.get());
    if (DEVMODEW* dm = Mode(mode)) {
        dm->dmFields |= DM_ORIENTATION;
        dm->dmOrientation = paper.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    }
    bool taken = true;
    if (paper.envelope && Mode(mode)) {
        // Each way is tried on an information context, and the first whose
        // page the printer reports at the envelope's size is used; a printer
        // that takes none gets the first, and the user is asked.
        std::vector<DevMode> ways = EnvelopeModes(mode, names, *paper.envelope);
        taken = false;
        for (DevMode& candidate : ways) {
            if (Takes(names, candidate, *paper.envelope)) {
                mode = std::move(candidate);
                taken = true;
                break;
            }
        }
        if (!taken) mode = std::move(ways.front());
    }
    if (paper_taken) *paper_taken = taken;
    return Open(names, mode, information);
}

PrinterPage MeasurePage(HDC dc) {
    PrinterPage p;
    p.dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
    p.dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    p.paper_width = GetDeviceCaps(dc, PHYSICALWIDTH);
    p.paper_height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    p.offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    p.offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
    p.printable_width = GetDeviceCaps(dc, HORZRES);
    p.printable_height = GetDeviceCaps(dc, VERTRES);
    // A device without paper measures (a plotter of old) is its printable area.
    if (p.paper_width <= 0 || p.paper_height <= 0) {
        p.paper_width = p.printable_width;
        p.paper_height = p.printable_height;
        p.offset_x = p.offset_y = 0;
    }
    return p;
}

void RunPrintJob(HDC dc, const std::wstring& title, const std::wstring& output,
                 const std::function<void(HDC)>& draw) {
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    doc.lpszOutput = output.empty() ? nullptr : output.c_str();
    if (StartDocW(dc, &doc) <= 0) Fail(texts::kPrintErrorText);
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        Fail(texts::kPrintErrorText);
    }
    draw(dc);
    if (EndPage(dc) <= 0) {
        AbortDoc(dc);
        Fail(texts::kPrintEndErrorText);
    }
    // A spooler that does not take the job says so only here.
    if (EndDoc(dc) <= 0) Fail(texts::kPrintEndErrorText);
}

}  // namespace trombela
