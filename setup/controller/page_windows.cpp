// The frame's page windows: creating the next one, retiring the old ones and
// deleting them when nothing of theirs runs any more. The rule is written
// down in notes/controller.md ("Page lifetime").
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/exit_codes.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/pages/page_window.h"
#include "setup/base/wide_text.h"
#include "setup/dialogs/setup_message.h"

#include <algorithm>

namespace qx {

void CMainFrame::OpenPage(const std::string& layoutName, int pageIndex, int pageCount, int showCmd) {
    m_PageHost.UseScript(g_ScriptPath);
    // A silent run shows no page at any moment.
    if (SilentRun()) showCmd = SW_HIDE;
    std::unique_ptr<pages::CImageWindow> page =
        pages::CImageWindow::Create(m_PageHost, Hwnd(), m_Folders.theme, layoutName, pageIndex, pageCount, showCmd);
    // The old pages go only after the new one shows, so the screen never
    // flashes empty between two pages.
    RetireLivePages();
    if (!page) {
        // Without a page the user could neither go on nor leave.
        m_pCurrentPage = nullptr;
        RunLog("failure: the page " + layoutName + " cannot be shown");
        if (!SilentRun())
            SetupMessageBox(Hwnd(), "Setup cannot show the page " + layoutName + ".", MB_OK | MB_ICONSTOP);
        TerminateNow(kExitFailed);
        return;
    }
    m_pCurrentPage = page.get();
    m_PageWindows.push_back(std::move(page));
}

void CMainFrame::RetireLivePages() {
    for (auto& old : m_PageWindows) {
        old->Retire();
        m_RetiredPages.push_back(std::move(old));
    }
    m_PageWindows.clear();
}

void CMainFrame::ClosePage(pages::CImageWindow* page) {
    if (!page) return;
    auto live = std::find_if(m_PageWindows.begin(), m_PageWindows.end(),
                             [page](const std::unique_ptr<pages::CImageWindow>& p) { return p.get() == page; });
    if (live == m_PageWindows.end()) return;  // retired already
    page->Retire();
    m_RetiredPages.push_back(std::move(*live));
    m_PageWindows.erase(live);
    if (m_pCurrentPage == page) m_pCurrentPage = nullptr;
}

void CMainFrame::CloseStartPage() {
    if (m_pCurrentPage && m_pCurrentPage->LayoutName() == "start.lcd") ClosePage(m_pCurrentPage);
}

void CMainFrame::ReleaseRetiredPages() {
    // Called from the outer message loop only, where no page handler can be
    // on the stack; the check below keeps that true if it is ever called
    // from somewhere else.
    auto idle = std::stable_partition(m_RetiredPages.begin(), m_RetiredPages.end(),
                                      [](const std::unique_ptr<pages::CImageWindow>& p) { return p->InHandler(); });
    for (auto it = idle; it != m_RetiredPages.end(); ++it) (*it)->Close();
    m_RetiredPages.erase(idle, m_RetiredPages.end());
}

bool CMainFrame::TranslatePageMessage(MSG& msg) {
    // A key may move the wizard on and change the list while it is handled.
    std::vector<pages::CImageWindow*> live;
    for (auto& page : m_PageWindows) live.push_back(page.get());
    for (pages::CImageWindow* page : live)
        if (page->TranslatePageMessage(msg)) return true;
    return false;
}

void CMainFrame::ShowFeatureInfo(const std::string& text, unsigned codePage) {
    if (!m_pCurrentPage) return;
    HWND info = m_pCurrentPage->ControlHandle(m_pCurrentPage->FindControlByIdName("IDC_FEATUREINFO"));
    if (!info) return;
    SetWindowTextInCodePage(info, text, codePage);
    InvalidateRect(info, nullptr, TRUE);
}

}  // namespace qx
