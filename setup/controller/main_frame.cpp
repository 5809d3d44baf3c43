#include "setup/controller/main_frame.h"

#include "setup/base/run_log.h"
#include "setup/controller/action_command.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/work_folder.h"
#include "setup/dialogs/cancel_setup.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/dialogs/msg_box.h"
#include "setup/dialogs/splash.h"
#include "setup/engine/qx_engine.h"
#include "setup/pages/page_font.h"
#include "setup/pages/page_window.h"
#include "setup/payload/download.h"
#include "setup/payload/rijndael_file.h"
#include "setup/resources/resource.h"

#include <ocidl.h>
#include <olectl.h>

namespace qx {

namespace {
constexpr const char* kFrameClass = "QuendrixSetupFrame";
}

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

bool CMainFrame::LoadFrame(HINSTANCE instance) {
    m_Instance = instance;
    char title[128] = "";
    LoadStringA(instance, IDR_MAINFRAME, title, sizeof title);
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SETUP));
    return CreateFrame(instance, kFrameClass, title, WS_OVERLAPPEDWINDOW, menu, icon);
}

LRESULT CMainFrame::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        return OnCreate();
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wp));
        return Default(msg, wp, lp);
    case WM_ERASEBKGND:
        if (OnEraseBkgnd(reinterpret_cast<HDC>(wp))) return TRUE;
        return Default(msg, wp, lp);
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CLOSE:
        if (m_bEnding) return Default(msg, wp, lp);
        OnCloseRequest();
        return 0;
    case WM_DESTROY:
        // However the frame goes, the message loop must end with it.
        PostQuitMessage(ExitCodeAtFinish());
        return 0;
    default:
        return Default(msg, wp, lp);
    }
}

int CMainFrame::OnCreate() {
    // Trace lines name the frame as their sender from the first step on.
    g_MainWindow = Hwnd();
    m_bSplashShown = 0;
    m_SetupType = -1;
    m_bLaunchFile = 0;
    m_bLaunchReadme = 0;
    m_FileActionCount = 0;
    SetDialogTextExpander([this](const std::string& text) { return ExpandTokens(text); });

    ResolveBasicFolders();
    if (!DecryptScripts()) {
        RunLog("failure: setup.nsx or data.nsx is missing in " + g_PackageFolder);
        if (!SilentRun())
            MessageBoxA(Hwnd(),
                        "Sorry, Quendrix can't find data files.\r\nsetup.nsx and data.nsx\r\n"
                        "These files must be in the same directory of setup.exe",
                        "", MB_OK);
        TerminateNow(kExitFailed);
        return -1;
    }
    ResolveEnvironment();
    ReadSharedKeys();
    if (m_CommandLine.silent) g_SilentMode = kFlagOn;
    if (SilentRun()) {
        // No "insert a disk" or "cannot find a library" boxes of the system either.
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    }
    DetermineOsName();
    LogStartFacts();
    if (SelectLanguage()) return 0;
    RunStartSequence();
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR id) {
    switch (id) {
    case kTimerSplashToFirstPage:
        if (g_SplashFinished == kFlagOn) {
            KillTimer(Hwnd(), kTimerSplashToFirstPage);
            CloseStartPage();
            ShowNextPage();
        }
        break;
    case kTimerMergeModules:
        KillTimer(Hwnd(), kTimerMergeModules);
        InstallMergeModules();
        break;
    case kTimerSplashWait:
        if (g_SplashFinished == kFlagOn) {
            KillTimer(Hwnd(), kTimerSplashWait);
            ShowNextPage();
        }
        break;
    case kTimerClose:
        KillTimer(Hwnd(), kTimerClose);
        Trace("timer 4");
        m_bEnding = kFlagOn;
        PostMessageA(Hwnd(), WM_CLOSE, 0, 0);
        PostMessageA(Hwnd(), WM_QUIT, static_cast<WPARAM>(ExitCodeAtFinish()), 0);
        Trace("SAI");
        break;
    default:
        break;
    }
}

void CMainFrame::TerminateNow(int exitCode) {
    // A run under way stops at its next file first, so no file is left half
    // written over the one it replaces (nothing when no run is under way, or
    // when the page's cancel has stopped it already).
    g_CancelRequested = 1;
    // A download under way is given up at once and its partial file deleted,
    // without waiting for the server.
    CDownload::AbandonForExit();
    StopInstallationForCancel();
    // The decrypted scripts must not stay behind in plain text.
    RemoveWorkFolderNow();
    RunLogExit(exitCode);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
}

void CMainFrame::OnCloseRequest() {
    if (SilentRun()) {
        // Nobody could answer the cancel question: a close request from
        // outside stops the run.
        RunLog("a close request stops the installation");
        g_CancelRequested = 1;
        g_RunFinished = kFlagOn;
        TerminateNow(kExitCancelled);
        return;
    }
    if (m_pCurrentPage && !m_pCurrentPage->Retired()) {
        m_pCurrentPage->RequestCancel();
        return;
    }
    // No page to ask through (between pages, say): the same question here.
    CCancelSetup question;
    question.m_Mode = kCancelQuestion;
    if (question.DoModal(Hwnd()) != IDOK) return;
    g_CancelRequested = 1;
    g_RunFinished = kFlagOn;
    TerminateNow(kExitCancelled);
}

void CMainFrame::RunActionCommand(const std::string& text) {
    ActionCommand cmd = ParseActionCommand(text);
    switch (cmd.kind) {
    case ActionKind::CancelInstall:
        RunLog("a condition of the package cancels the installation");
        GoToComplete();
        break;
    case ActionKind::ShowMessage: {
        RunLog("the package's message: " + cmd.message);
        if (SilentRun()) break;
        CMsg box;
        box.m_Message = cmd.message;
        box.DoModal(Hwnd());
        break;
    }
    case ActionKind::None:
        break;
    }
}

std::string CMainFrame::ExpandTokens(const std::string& text) const {
    TokenValues v;
    v.programFiles = m_Folders.programFiles;
    v.systemFolder = m_Folders.system;
    v.windowsFolder = m_Folders.windows;
    v.commonFiles = m_Folders.commonFiles;
    v.windowsVolume = m_Folders.windowsVolume;
    v.favorites = m_Folders.favorites;
    v.personal = m_Folders.personal;
    v.pictures = m_Folders.pictures;
    v.tempFolder = g_TempPath;
    v.sendTo = m_Folders.sendTo;
    v.fonts = m_Folders.fonts;
    v.appData = m_Folders.appData;
    v.productName = m_ProductName;
    v.currentDrive = m_Folders.currentDrive;
    v.currentDirectory = g_PackageFolder;
    v.installDir = m_InstallDir;
    v.productCode = g_ProductCode;
    v.userName = m_UserName;
    v.companyName = m_CompanyName;
    v.publisher = m_Publisher;
    v.productVersion = m_ProductVersion;
    return qx::ExpandTokens(text, v, m_Variables);
}

void CMainFrame::TakeInstallDir() { m_InstallDir = g_InstallDir; }

void CMainFrame::SetPageFont(const std::string& face, int height, int bold, int italic, int pointSize) {
    // The same font rule as every control's font: an empty face and size 0
    // keep the status-bar font's face and height.
    pages::FontRequest request;
    request.face = face;
    request.height = height != 0 ? height : pages::PointsToHeight(pointSize);
    request.bold = bold == kFlagOn;
    request.italic = italic == kFlagOn;
    m_PageFontPoints = pointSize;
    m_PageFontBold = bold;
    m_PageFontItalic = italic;
    // The page being replaced still draws with the current font until it is
    // destroyed after the new page exists, so one older font is kept alive.
    m_PreviousPageFont = std::move(m_PageFont);
    m_PageFont = pages::MakeFont(request);
}

}  // namespace qx
