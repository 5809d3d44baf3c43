// The real trombela.exe as a test drives it: started as a new process in a
// data folder (so it reads the printer list as it is now), typed into and
// clicked like a user does, and the PDF files the CUPS-PDF queue delivers.
#pragma once
#include "support/trombela_driver.h"
#include "support/trombela_images.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

namespace trombela_test {

class TrombelaProgram {
public:
    TrombelaProgram() = default;
    ~TrombelaProgram();  // ends a program the test left running
    TrombelaProgram(const TrombelaProgram&) = delete;
    TrombelaProgram& operator=(const TrombelaProgram&) = delete;

    // Starts the program in `folder` and waits for its window; null on failure.
    HWND Start(const std::wstring& folder);
    HWND window() const { return window_; }
    DWORD pid() const { return process_.dwProcessId; }

    HWND Control(int id) const;
    void Type(int id, const std::wstring& text) const;
    void SetCheck(int id, bool on) const;
    bool Checked(int id) const;
    // Chooses entry `index` of a combo box and tells its owner, as a user's
    // choice does.
    void Choose(int combo_id, int index) const;
    // Posts a click: the handler runs in the program while the test goes on.
    void Click(int id) const;
    // "Koniec", answered "Tak"; true when the process has ended.
    bool Exit();

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The output folder of the CUPS-PDF queue ($HOME/PDF). PDF files are told
// apart by a token the test prints, so jobs of other programs printing to the
// same queue at the same time do not get in the way.
class PdfOutbox {
public:
    // The PDFs it finds are deleted when the test program's tests are over
    // (their paths are returned and read after the outbox is gone): only
    // those, as another bench may be printing into the same outbox.
    PdfOutbox();
    // The PDF with `token` in its text delivered since this object was made,
    // or "" after `timeout_ms`.
    std::string WaitFor(const std::string& token, DWORD timeout_ms = 60000) const;
    // Whether such a PDF arrived within `wait_ms`.
    bool Arrived(const std::string& token, DWORD wait_ms) const;

private:
    std::string marker_;
};

// A data folder ready for printing: ADMINI and FONT, a red 100 x 50 pixel
// logo at 10/20 with "drukuj obrazek" stored as ticked, and a 12-point
// DejaVu Sans print font in `colour` (0x00BBGGRR).
std::wstring MakePrintFolder(const wchar_t* prefix, std::uint32_t colour = 0);
// A 24-bit bitmap file of w x h red pixels.
std::string RedBitmap(int w, int h);
// Starts the CUPS queues (tools/env/cups-start.sh); its output when it fails.
bool StartPrintQueues(std::string* output);

// A token unique to this run, to print and look for.
std::string UniqueToken(const char* prefix);

struct PdfBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points from the top-left corner
};

struct PdfPage {
    double width = 0, height = 0;  // points, as seen upright
};

PdfPage PdfPageSize(const std::string& pdf);
// Word boxes as `pdftotext -bbox` gives them, by word.
std::map<std::string, PdfBox> PdfWords(const std::string& pdf);
// The text of the first page.
std::string PdfText(const std::string& pdf);
// The first page rendered at `dpi` pixels per inch.
RgbImage RenderPdf(const std::string& pdf, int dpi);
// The ascent of the first embedded font per 1000 units of its size.
double PdfFontAscent(const std::string& pdf);

}  // namespace trombela_test
