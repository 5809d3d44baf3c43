/*
 * Drives the installed maintenance program through a removal while a background WindowWatch polls
 * every top-level window of its process. RemoveThroughWindows answers the confirmation, takes
 * pictures of the progress and summary windows and reads the summary's texts; RemoveSilently
 * starts the program suspended with /S so the watch sees even its first windows. Both stop the
 * watch only once the process has ended, then report the window classes it recorded.
 */
#include "support/maintenance_run.h"

#include "qxexec/resources/qxexec_resource.h"
#include "support/engine_package.h"
#include "support/package_fixture.h"

#include "setup/base/unique_handle.h"

#include <windows.h>

#include <chrono>

namespace qx::e2e {

namespace {

using std::chrono::milliseconds;
constexpr milliseconds kWait{30000};

struct Collect {
    DWORD processId;
    std::vector<std::pair<std::string, bool>> found;
};

// EnumWindows callback: records the class of each top-level window of the watched process, with
// whether it was visible at that moment, and always returns TRUE to keep enumerating.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM context) {
    auto* c = reinterpret_cast<Collect*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != c->processId) return TRUE;
    char name[256] = "";
    GetClassNameA(hwnd, name, sizeof name);
    c->found.emplace_back(name, IsWindowVisible(hwnd) != FALSE);
    return TRUE;
}

void Picture(HWND window, const std::string& file) {
    // A predicate that never holds turns WaitUntil into a plain 300 ms pause.
    ui::WaitUntil([] { return false; }, milliseconds(300));  // let it paint
    // A window that closed during the pause is not pictured.
    if (IsWindowVisible(window)) ui::SaveWindowImage(window, file);
}

}  // namespace

std::string InstalledMaintenanceProgram() { return WindowsFolder() + "\\qxexec.exe"; }

bool PlaceMaintenanceProgram() {
    // FALSE lets the copy overwrite an existing file.
    return CopyFileA(BuiltMaintenanceProgram().c_str(), InstalledMaintenanceProgram().c_str(), FALSE) != 0;
}

WindowWatch::WindowWatch(DWORD processId) : processId_(processId) {
    // Polls every 5 ms until Stop. any_ keeps every class ever seen and visible_ only those seen
    // visible at least once; both are guarded by mutex_ because Visible and Any read them from
    // another thread. A window shown and closed between two polls is missed.
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            Collect c{processId_, {}};
            EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&c));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (const auto& w : c.found) {
                    any_.insert(w.first);
                    if (w.second) visible_.insert(w.first);
                }
            }
            Sleep(5);
        }
    });
}

WindowWatch::~WindowWatch() { Stop(); }

void WindowWatch::Stop() {
    // Once Stop returns the sets are final; the destructor calls it too, and by then the thread is
    // no longer joinable.
    stop_.store(1);
    if (thread_.joinable()) thread_.join();
}

std::set<std::string> WindowWatch::Visible() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return visible_;
}

std::set<std::string> WindowWatch::Any() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return any_;
}

RemovalOutcome RemoveThroughWindows(const std::string& code, const std::string& shots) {
    RemovalOutcome out;
    ui::Process qxexec;
    // Started in the Windows folder, as the list of installed programs starts it.
    if (!qxexec.Start(InstalledMaintenanceProgram(), WindowsFolder(), "/R " + code)) {
        out.failure = "qxexec did not start";
        return out;
    }
    WindowWatch watch(qxexec.Id());
    // Every path ends here. After a failure the process is killed so the exit wait does not run
    // its full 30 s; the watch stops only after that wait, so windows shown up to the end are
    // recorded.
    auto finish = [&] {
        if (!out.failure.empty()) qxexec.Kill();
        out.exitCode = qxexec.WaitForExit(kWait);
        watch.Stop();
        out.windowClasses = watch.Visible();
        out.sawProgress = out.windowClasses.count("QxexecProgress") > 0;
        return out;
    };
    auto confirm = ui::WaitForMessageBox(qxexec.Id(), kWait);
    if (!confirm) {
        out.failure = "no confirmation";
        return finish();
    }
    out.confirmCaption = confirm->caption;
    out.confirmText = confirm->text;
    Picture(confirm->hwnd, shots + "confirm.bmp");
    if (!ui::AnswerMessageBox(*confirm, "&Yes", IDYES)) {
        out.failure = "no Yes in the confirmation";
        return finish();
    }
    // The progress window stays only while there is something to wait for.
    if (auto progress = ui::WaitForWindow(
            qxexec.Id(), [](const ui::WindowInfo& w) { return w.className == "QxexecProgress"; }, milliseconds(3000)))
        ui::SaveWindowImage(progress->hwnd, shots + "progress.bmp");
    auto summary = ui::WaitForWindow(
        qxexec.Id(),
        [](const ui::WindowInfo& w) { return w.className == "#32770" && ui::FindChildById(w.hwnd, IDC_LIST); },
        kWait);
    if (!summary) {
        out.failure = "no summary";
        return finish();
    }
    out.summaryCaption = summary->text;
    // A missing headline gives an empty text through a default WindowInfo.
    out.headline = ui::FindChildById(summary->hwnd, IDC_HEADLINE).value_or(ui::WindowInfo{}).text;
    const auto list = ui::FindChildById(summary->hwnd, IDC_LIST);
    out.list = list ? list->text : "";
    out.listVisible = list && list->visible;
    Picture(summary->hwnd, shots + "summary.bmp");
    auto ok = ui::FindChildById(summary->hwnd, IDOK);
    if (!ok) {
        out.failure = "no OK in the summary";
        return finish();
    }
    ui::ClickButton(ok->hwnd);
    return finish();
}

SilentOutcome RemoveSilently(const std::string& code, const std::string& moreArguments) {
    SilentOutcome out;
    // Started suspended, so the watch is on before the program's first
    // instruction runs.
    const std::string program = InstalledMaintenanceProgram();
    // CreateProcessA may write into the command line, hence the buffer of a string of our own.
    std::string line = "\"" + program + "\" /S " + code;
    if (!moreArguments.empty()) line += " " + moreArguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const std::string folder = WindowsFolder();
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, folder.c_str(),
                        &si, &pi))
        return out;
    unique_kernel_handle process(pi.hProcess), thread(pi.hThread);
    WindowWatch watch(pi.dwProcessId);
    // The process's main thread starts only now, after the watch thread exists.
    ResumeThread(thread.get());
    // Two minutes at most. On a timeout the process is terminated with 99 and exitCode stays
    // unset, so a hang shows differently from an exit.
    if (WaitForSingleObject(process.get(), 120000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        out.exitCode = code;
    } else {
        TerminateProcess(process.get(), 99);
        WaitForSingleObject(process.get(), 10000);
    }
    watch.Stop();
    out.visibleWindows = watch.Visible();
    out.anyWindows = watch.Any();
    return out;
}

}  // namespace qx::e2e
