// The optional full-screen background: a vertical gradient, two texts and a
// picture, painted by the otherwise invisible frame.
#include "setup/base/unique_handle.h"
#include "setup/base/wide_text.h"
#include "setup/controller/background_colors.h"
#include "setup/controller/folder_rules.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/pages/ole_picture.h"

namespace qx {

void CMainFrame::SetUpBackground() {
    // A silent run shows no background.
    if (g_SilentMode == kFlagOn) return;
    if (ReadScript("BACKGROUND", "0") != "1") return;
    // Keys "1" to "5" fill slots 0 to 4: the top-left text, the bottom-right text, the top and
    // bottom gradient colours, and the picture's file.
    for (int i = 0; i < 5; ++i) m_Background[i] = ReadScript("BACKGROUND", std::to_string(i + 1).c_str());
    m_bBackground = kFlagOn;
    ShowWindow(Hwnd(), SW_SHOWMAXIMIZED);
    SetMenu(Hwnd(), nullptr);
    ShowBackgroundTitle();
    UpdateWindow(Hwnd());
    // Only the file-name part of the fifth key is used, looked up in the work folder under the
    // temp folder; tokens are expanded after the path is put together.
    std::string path = "<TempFolder>\\" + g_WorkFolderName + "\\" + FileNamePart(m_Background[4]);
    LoadBackgroundPicture(ExpandTokens(path));
}

void CMainFrame::ShowBackgroundTitle() {
    if (m_bBackground != kFlagOn) return;
    SetWindowTextInCodePage(Hwnd(), ExpandTokens(LanguageOwnTitle(OwnTitle::kBackground)), LanguageCodePage());
}

void CMainFrame::LoadBackgroundPicture(const std::string& path) {
    if (!m_BackgroundPicture) m_BackgroundPicture = std::make_unique<pages::OlePicture>();
    // A failed load leaves m_bBackgroundLoaded as it was, so OnPaint draws no picture.
    if (!m_BackgroundPicture->Load(path)) return;
    m_BackgroundWidth = m_BackgroundPicture->Width();
    m_BackgroundHeight = m_BackgroundPicture->Height();
    m_bBackgroundLoaded = kFlagOn;
    // Erasing is requested so the gradient is painted again under the new picture.
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

namespace {

void DrawBackgroundText(HDC dc, const std::string& text, int x, int y, int height, UINT align) {
    unique_hfont font(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_ROMAN, "Times New Roman"));
    // The old font and alignment are put back before the unique_hfont is destroyed, so the font is
    // never deleted while it is still selected.
    HGDIOBJ old = SelectObject(dc, font.get());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    UINT oldAlign = SetTextAlign(dc, align);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SetTextAlign(dc, oldAlign);
    SelectObject(dc, old);
}

}  // namespace

bool CMainFrame::OnEraseBkgnd(HDC dc) {
    // Without a background, false reports that nothing was erased here.
    if (m_bBackground != kFlagOn) return false;
    RECT client;
    GetClientRect(Hwnd(), &client);
    const int height = client.bottom - client.top;
    const Rgb top = ParseBackgroundColor(m_Background[2]);
    const Rgb bottom = ParseBackgroundColor(m_Background[3]);
    // One brush and one one-pixel strip per row: a 768-pixel client area is filled with 768
    // strips, each coloured by GradientRow for its row out of the height.
    for (int y = 0; y < height; ++y) {
        Rgb c = GradientRow(top, bottom, y, height);
        unique_hbrush brush(CreateSolidBrush(RGB(c.r, c.g, c.b)));
        RECT row = {client.left, y, client.right, y + 1};
        FillRect(dc, &row, brush.get());
    }
    DrawBackgroundText(dc, m_Background[0], 24, 14, 40, TA_LEFT | TA_TOP);
    // Because of the right-bottom alignment, the second text ends 100 pixels from the right edge
    // and 50 from the bottom.
    DrawBackgroundText(dc, m_Background[1], client.right - 100, client.bottom - 50, 20, TA_RIGHT | TA_BOTTOM);
    return true;
}

void CMainFrame::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    if (m_bBackgroundLoaded == kFlagOn && m_BackgroundPicture) {
        SetStretchBltMode(dc, COLORONCOLOR);
        // The picture goes at (10,10) over the gradient that OnEraseBkgnd has already painted.
        m_BackgroundPicture->Draw(dc, 10, 10, RGB(0, 0, 0));
    }
    EndPaint(Hwnd(), &ps);
}

}  // namespace qx
