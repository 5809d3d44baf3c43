/*
 * Drives a separate trombela.exe process and inspects the PDFs its printing produces, using Unix
 * tools run through RunUnix. TrombelaProgram keeps the PROCESS_INFORMATION filled by Start, and
 * the destructor terminates the process if it is still running. All control helpers look up
 * controls below the window Start found, so Start must succeed first. PdfOutbox touches a marker
 * file and then polls $HOME/PDF for newer PDFs whose text holds a token. Each path it finds is
 * recorded in a static list, which a global gtest environment deletes after all tests.
 */
#include "support/trombela_program.h"

#include "trombela/control_ids.h"
#include "trombela/font_record.h"
#include "trombela/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

namespace trombela_test {

TrombelaProgram::~TrombelaProgram() {
    // An object whose Start never ran has a null process handle and does nothing here.
    if (!process_.hProcess) return;
    // A zero timeout only tests whether the process has already ended.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
}

HWND TrombelaProgram::Start(const std::wstring& folder) {
    const std::wstring exe = WindowsPath(std::string(QX_BINARY_DIR) + "/trombela/trombela.exe");
    std::wstring line = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // The working directory is `folder`, so the program reads its data files there. The command
    // line holds only the quoted executable path.
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &process_))
        return nullptr;
    // Waits up to 60 s for a visible window of the form's class in that process. If none appears,
    // window_ stays null.
    window_ = WaitTopWindow(
        process_.dwProcessId,
        [](HWND h) { return ClassName(h) == trombela::ids::kFormClass && IsWindowVisible(h); }, 60000);
    return window_;
}

HWND TrombelaProgram::Control(int id) const { return FindControl(window_, id); }

void TrombelaProgram::Type(int id, const std::wstring& text) const {
    SendMessageW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TrombelaProgram::SetCheck(int id, bool on) const {
    SendMessageW(Control(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TrombelaProgram::Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TrombelaProgram::Choose(int combo_id, int index) const {
    HWND combo = Control(combo_id);
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL does not notify the owner, so the change notice is posted by hand. Because it
    // is posted, the handler runs on the program's thread without blocking the test.
    PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(combo_id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void TrombelaProgram::Click(int id) const { PostClick(Control(id)); }

bool TrombelaProgram::Exit() {
    DialogAnswerer::Action yes;
    yes.kind = DialogAnswerer::kMessageBox;
    yes.title = L"Pytanie";
    yes.button = IDYES;
    // The answerer is made before the click so its helper is already watching when the posted
    // click raises the question. Click returns at once, so Finish does the waiting.
    DialogAnswerer answerer(process_.dwProcessId, yes);
    Click(trombela::ids::kSpeedButton1);
    const bool answered = answerer.Finish();
    // Both conditions must hold: "Tak" was pressed, and the process ended within 30 s.
    return answered && WaitForSingleObject(process_.hProcess, 30000) == WAIT_OBJECT_0;
}

namespace {

// A function-local static is built on first use, so the list exists whenever WaitFor or the
// environment's TearDown reaches it.
std::vector<std::string>& PrintedPdfs() {
    static std::vector<std::string> pdfs;
    return pdfs;
}

class PrintedPdfsCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        for (const std::string& pdf : PrintedPdfs()) RunUnix("rm -f '" + pdf + "'");
        PrintedPdfs().clear();
    }
};

// Registering at static initialisation adds the cleanup to gtest with no code in main. gtest owns
// the environment.
[[maybe_unused]] ::testing::Environment* const kPrintedPdfsCleanup =
    ::testing::AddGlobalTestEnvironment(new PrintedPdfsCleanup);

}  // namespace

PdfOutbox::PdfOutbox() {
    // The marker lives in a fresh temporary folder, so every outbox gets its own reference time.
    marker_ = UnixPath(MakeTempFolder(L"outbox")) + "/marker";
    RunUnix("mkdir -p \"$HOME/PDF\"; touch '" + marker_ + "'");
    Sleep(1100);  // newer-than is measured in whole seconds
}

std::string PdfOutbox::WaitFor(const std::string& token, DWORD timeout_ms) const {
    const DWORD start = GetTickCount();
    // Runs the search at least once, even with a zero timeout, and then polls every 500 ms. The
    // unsigned tick difference stays correct across a GetTickCount wrap.
    do {
        std::string found;
        // The shell loop prints the first PDF newer than the marker whose text contains the token,
        // then stops. Trailing line endings are trimmed so the path can be used directly.
        RunUnix("for f in $(find \"$HOME/PDF\" -name '*.pdf' -newer '" + marker_ +
                    "'); do pdftotext \"$f\" - 2>/dev/null | grep -q '" + token + "' && echo \"$f\" && break; done",
                &found);
        while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
        if (!found.empty()) {
            PrintedPdfs().push_back(found);
            return found;
        }
        Sleep(500);
    } while (GetTickCount() - start < timeout_ms);
    return {};
}

bool PdfOutbox::Arrived(const std::string& token, DWORD wait_ms) const { return !WaitFor(token, wait_ms).empty(); }

std::string RedBitmap(int w, int h) {
    std::string b = "BM";
    auto le32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
    auto le16 = [&](std::uint16_t v) { b += char(v); b += char(v >> 8); };
    // Each row is padded to 4 bytes. For 100 x 50, the stride is 300 and the pixel data 15000
    // bytes, so the file size field is 15054.
    const std::uint32_t stride = ((w * 3 + 3) / 4) * 4, size = stride * h;
    // File header: size, two reserved zero words, and the pixel data offset of 54 (14-byte file
    // header plus 40-byte info header).
    le32(14 + 40 + size); le32(0); le32(14 + 40);
    // Info header: the positive height stores rows bottom-up, with 24 bits per pixel, no
    // compression, and 2835 pixels per metre both ways.
    le32(40); le32(w); le32(h); le16(1); le16(24); le32(0); le32(size); le32(2835); le32(2835); le32(0); le32(0);
    for (int y = 0; y < h; ++y) {
        std::string row;
        // Bytes 00 00 FF are blue, green, red, so each pixel is pure red.
        for (int x = 0; x < w; ++x) row += std::string("\x00\x00\xff", 3);
        row.resize(stride, '\0');
        b += row;
    }
    return b;
}

std::wstring MakePrintFolder(const wchar_t* prefix, std::uint32_t colour) {
    auto bytes = [](const trombela::Bytes& b) { return std::string(b.begin(), b.end()); };
    const std::wstring folder = MakeTempFolder(prefix);
    CreateDirectoryW((folder + L"\\ADMINI").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\FONT").c_str(), nullptr);
    const std::wstring logo = folder + L"\\logo.bmp";
    WriteBytes(logo, RedBitmap(100, 50));
    WriteBytes(folder + L"\\ADMINI\\dane_kop_log_1.dat",
               bytes(trombela::EncodeLogo({std::string(logo.begin(), logo.end()), "10", "20"})));
    WriteBytes(folder + L"\\ADMINI\\dane_kop_ori_1.dat", bytes(trombela::EncodeOptions({1, 1, 0})));
    trombela::PrintFont font;
    font.face = "DejaVu Sans";
    font.size = 12;
    font.colour = colour;
    WriteBytes(folder + L"\\FONT\\font_dolmen_2007.dat", bytes(trombela::EncodeFont(font)));
    return folder;
}

bool StartPrintQueues(std::string* output) {
    return RunUnix(std::string("'") + QX_SOURCE_DIR + "/tools/env/cups-start.sh'", output, 600000) == 0;
}

// The token joins prefix, process id, tick count and a counter: prefix "T" could give
// "T1234x567890x1". The counter separates tokens made within one tick.
std::string UniqueToken(const char* prefix) {
    static int counter = 0;
    return std::string(prefix) + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount()) + "x" +
           std::to_string(++counter);
}

PdfPage PdfPageSize(const std::string& pdf) {
    PdfPage page;
    std::string info;
    RunUnix("pdfinfo '" + pdf + "'", &info);
    std::smatch m;
    // Matches a pdfinfo line such as "Page size:    595.28 x 841.89 pts". If it is absent, the
    // page stays 0 x 0.
    if (std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) {
        page.width = std::atof(m[1].str().c_str());
        page.height = std::atof(m[2].str().c_str());
    }
    // A rotation of 90 or 270 swaps the sides, so width and height describe the page as shown.
    if (std::regex_search(info, m, std::regex("Page rot: +([0-9]+)")) && std::atoi(m[1].str().c_str()) % 180 == 90)
        std::swap(page.width, page.height);
    return page;
}

std::map<std::string, PdfBox> PdfWords(const std::string& pdf) {
    std::map<std::string, PdfBox> words;
    std::string html;
    RunUnix("pdftotext -bbox '" + pdf + "' -", &html);
    const std::regex word("<word xMin=\"([0-9.\\-]+)\" yMin=\"([0-9.\\-]+)\" xMax=\"([0-9.\\-]+)\" "
                          "yMax=\"([0-9.\\-]+)\">([^<]*)</word>");
    // If a word occurs more than once, the map keeps the box of the last occurrence.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words[(*it)[5].str()] = PdfBox{std::atof((*it)[1].str().c_str()), std::atof((*it)[2].str().c_str()),
                                       std::atof((*it)[3].str().c_str()), std::atof((*it)[4].str().c_str())};
    return words;
}

std::string PdfText(const std::string& pdf) {
    std::string text;
    RunUnix("pdftotext -l 1 '" + pdf + "' -", &text);
    return text;
}

RgbImage RenderPdf(const std::string& pdf, int dpi) {
    const std::string base = UnixPath(MakeTempFolder(L"render")) + "/page";
    // `-singlefile` makes pdftoppm write `base.ppm` without a page-number suffix. If no file is
    // written, DecodePpm gets empty bytes and returns an empty image.
    RunUnix("pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + base + "'");
    return DecodePpm(ReadBytes(WindowsPath(base + ".ppm")));
}

double PdfFontAscent(const std::string& pdf) {
    std::string ascent;
    // Takes the first "/Ascent" entry found in the file's readable strings. Empty output makes
    // atof return 0.
    RunUnix("strings '" + pdf + "' | grep -m1 '^/Ascent ' | awk '{print $2}'", &ascent);
    return std::atof(ascent.c_str());
}

}  // namespace trombela_test
