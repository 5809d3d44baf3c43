#include "setup/controller/setup_app.h"

#include "setup/base/run_log.h"
#include "setup/base/system_library.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/globals.h"
#include "setup/controller/work_folder.h"
#include "setup/payload/wait_pumping.h"
#include "setup/resources/resource.h"
#include "setup/dialogs/setup_message.h"

#include <commctrl.h>
#include <objbase.h>
#include <winsock2.h>

namespace qx {

namespace {
bool TranslateForFrame(void* frame, MSG& msg) { return static_cast<CMainFrame*>(frame)->TranslatePageMessage(msg); }
}  // namespace

namespace {
CQuendrixSetupApp* g_App = nullptr;
}

CMainFrame* TheMainFrame() { return g_App ? g_App->MainFrame() : nullptr; }

bool CQuendrixSetupApp::RefuseCommandLine() {
    RunLog("command line: " + std::string(GetCommandLineA()));
    if (!m_CommandLine.Valid()) RunLog("refusal: setup does not take " + m_CommandLine.rejected);
    // /? is asked for, so it shows whatever else the line holds; a wrong
    // switch in a silent run must not wait for a click.
    if (m_CommandLine.usage || !m_CommandLine.silent) {
        std::string text;
        if (!m_CommandLine.Valid()) text = "Setup does not take " + m_CommandLine.rejected + "\r\n\r\n";
        text += SetupUsageText();
        SetupMessageBox(nullptr, text,
                        MB_OK | MB_SETFOREGROUND | (m_CommandLine.Valid() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    }
    m_EarlyExitCode = kExitRefused;
    RunLogExit(m_EarlyExitCode);
    return false;
}

bool CQuendrixSetupApp::InitInstance() {
    g_App = this;
    if (!m_CommandLine.logFile.empty()) {
        std::string reason;
        if (!OpenRunLog(m_CommandLine.logFile, &reason)) {
            // The caller asked for a record of the run; without it the run
            // does not start.
            if (!m_CommandLine.silent) {
                const std::string text = "Setup cannot write its log\r\n" + m_CommandLine.logFile + "\r\n\r\n" + reason;
                SetupMessageBox(nullptr, text, MB_OK | MB_ICONSTOP);
            }
            m_EarlyExitCode = kExitFailed;
            return false;
        }
    }
    if (m_CommandLine.usage || !m_CommandLine.Valid()) return RefuseCommandLine();
    RunLog("command line: " + std::string(GetCommandLineA()));
    if (m_CommandLine.silent) {
        g_SilentMode = kFlagOn;
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(1, 1), &wsa) != 0) {
        char text[256] = "Windows sockets initialization failed.";
        LoadStringA(m_Instance, IDS_SOCKETS_INIT_FAILED, text, sizeof text);
        RunLog(std::string("failure: ") + text);
        if (!SilentRun()) MessageBoxA(nullptr, text, "", MB_OK | MB_ICONEXCLAMATION);
        m_EarlyExitCode = kExitFailed;
        RunLogExit(m_EarlyExitCode);
        return false;
    }
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // The rich-edit classes live in this library; pages need them for the
    // licence and read-me texts. Only the system folder's copy is loaded.
    if (!LoadSystemLibrary("riched32.dll")) {
        RunLog("riched32.dll cannot be loaded");
        if (!SilentRun()) MessageBoxA(nullptr, "Can't load RICHTEXT library.", "", MB_OK | MB_ICONEXCLAMATION);
    }
    OleInitialize(nullptr);

    g_MergeModulesPending = 0;
    g_RunFinished = -1;
    g_FeatureCount = 0;
    g_PreviewMode = 0;

    if (HWND other = FindWindowA("NerritClass", nullptr)) {
        PostMessageA(other, WM_CLOSE, 0, 0);
        PostMessageA(other, WM_QUIT, 0, 0);
    }

    m_pMainFrame.reset(new CMainFrame());
    // The waits for the payload and the copy dispatch messages themselves;
    // the page's keys must work there too (Escape during the copy).
    SetPumpedMessageFilter(&TranslateForFrame, m_pMainFrame.get());
    m_pMainFrame->SetCommandLine(m_CommandLine);
    if (!m_pMainFrame->LoadFrame(m_Instance)) {
        RunLogExit(m_EarlyExitCode);
        return false;
    }
    g_MainWindow = m_pMainFrame->Hwnd();
    return true;
}

int CQuendrixSetupApp::Run() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!m_pMainFrame || !m_pMainFrame->TranslatePageMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The one place where page windows are deleted: every handler has
        // returned, whatever nested loops ran while this message was handled.
        if (m_pMainFrame) m_pMainFrame->ReleaseRetiredPages();
    }
    SetPumpedMessageFilter(nullptr, nullptr);
    if (HWND frame = m_pMainFrame ? m_pMainFrame->Hwnd() : nullptr) DestroyWindow(frame);
    // Refusals and the orderly end leave here: nothing needs the work folder now.
    RemoveWorkFolderNow();
    OleUninitialize();
    WSACleanup();
    RunLogExit(static_cast<int>(msg.wParam));
    return static_cast<int>(msg.wParam);
}

}  // namespace qx
