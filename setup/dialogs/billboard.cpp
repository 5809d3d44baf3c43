/*
 * Runs the slide show window. On creation it reads the script's billboards, shows the first one
 * and arms one timer; each tick moves to the next billboard and arms the timer again. After the
 * last billboard the window destroys itself. Every deadline is that billboard's end time counted
 * from when the show opened, so delays do not add up across slides.
 */
#include "setup/dialogs/billboard.h"

#include "setup/base/file_system.h"
#include "setup/base/profile_reader.h"
#include "setup/resources/resource.h"

namespace qx {

namespace {
constexpr UINT_PTR kBillboardTimer = 1;

std::string CurrentDirectory() {
    char buffer[MAX_PATH] = "";
    DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    // Empty when the directory cannot be read or does not fit in MAX_PATH; the candidates then
    // look below "\\".
    return n > 0 && n < MAX_PATH ? std::string(buffer, n) : std::string();
}
}  // namespace

CBillboard::CBillboard(BillboardPlaces places) : places_(std::move(places)) {}

CBillboard::~CBillboard() {
    // The window may already be gone once the show has ended or been closed.
    if (Hwnd()) DestroyWindow(Hwnd());
}

HWND CBillboard::Open() { return CreateModeless(nullptr, IDD_BILLBOARD); }

void CBillboard::OnInitDialog() {
    m_Items = ReadBillboards(ProfileReader(places_.scriptPath));
    if (m_Items.empty()) {
        // Posted, so the close is handled after initialisation has returned.
        PostMessageA(Hwnd(), WM_CLOSE, 0, 0);
        return;
    }
    start_ = GetTickCount();
    m_Index = 0;
    ShowBillboard(0);
    SetTimer(Hwnd(), kBillboardTimer, MillisecondsUntil(BillboardEndMs(m_Items, 0), Elapsed()), nullptr);
}

// Differences of the tick count stay right across its wrap-around.
unsigned long CBillboard::Elapsed() const { return GetTickCount() - start_; }

void CBillboard::OnTimer() {
    // The timer repeats until it is killed; below, it is armed again with the next slide's own
    // delay.
    KillTimer(Hwnd(), kBillboardTimer);
    ++m_Index;
    if (m_Index >= static_cast<int>(m_Items.size())) {
        DestroyWindow(Hwnd());
        return;
    }
    // Armed before the picture loads, so the load time falls inside this slide's time rather than
    // after it.
    SetTimer(Hwnd(), kBillboardTimer, MillisecondsUntil(BillboardEndMs(m_Items, m_Index), Elapsed()), nullptr);
    ShowBillboard(m_Index);
}

void CBillboard::ShowBillboard(int index) {
    const BillboardItem& item = m_Items[index];
    std::vector<std::string> places =
        BillboardCandidates(item.fileName, places_.tempPath, places_.workFolderName, CurrentDirectory());
    // When no candidate exists, the last one is tried; its load then fails and the previous
    // picture stays.
    std::string path = places.back();
    for (const auto& p : places)
        if (FileExists(p)) {
            path = p;
            break;
        }
    m_X = item.left;
    m_Y = item.top;
    // A picture that cannot be read leaves the previous one in place.
    pages::OlePicture next;
    if (!item.fileName.empty() && next.Load(path)) {
        m_Picture = std::move(next);
        m_bPictureLoaded = true;
    }
    Redraw();
}

void CBillboard::Redraw() {
    // The window is not shown until a picture has loaded.
    if (!m_bPictureLoaded) return;
    // The old picture is not carried to the new place; the new one is drawn at once.
    SetWindowPos(Hwnd(), HWND_TOPMOST, m_X, m_Y, m_Picture.Width(), m_Picture.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
    InvalidateRect(Hwnd(), nullptr, FALSE);
    UpdateWindow(Hwnd());
}

void CBillboard::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    if (m_bPictureLoaded) m_Picture.Draw(dc, 0, 0, GetSysColor(COLOR_BTNFACE));
    // BeginPaint and EndPaint run even with no picture, which validates the window so that
    // WM_PAINT does not come again.
    EndPaint(Hwnd(), &ps);
}

bool CBillboard::OnCommand(int id) {
    // The close message ends the show early (nothing else sends one).
    if (id != IDCANCEL) return false;
    DestroyWindow(Hwnd());
    return true;
}

bool CBillboard::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_TIMER:
        if (wp != kBillboardTimer) return false;
        OnTimer();
        return true;
    case WM_PAINT:
        Paint();
        return true;
    case WM_ERASEBKGND:
        // The picture covers the whole window.
        result = m_bPictureLoaded ? 1 : 0;
        // With no picture, the default erase runs.
        return m_bPictureLoaded;
    default:
        return false;
    }
}

void CBillboard::OnDestroy() { PostQuitMessage(0); }

}  // namespace qx
