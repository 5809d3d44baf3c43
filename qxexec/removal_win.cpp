#include "qxexec/removal_win.h"

#include <windows.h>

#include <memory>

#include "qxexec/command_line.h"
#include "qxexec/dialogs_win.h"
#include "qxexec/machine_win.h"
#include "qxexec/progress_window_win.h"
#include "qxexec/qxexec_texts.h"
#include "qxexec/undo_runner.h"
#include "setup/base/ini_text.h"
#include "setup/base/run_log.h"
#include "setup/base/unique_handle.h"

namespace qx {

namespace {

constexpr UINT kStepMessage = WM_APP + 1;
constexpr UINT kDoneMessage = WM_APP + 2;

struct StepNote {
    int total;
    bool uninstaller;
    std::string item;
};

// Runs on the worker: reaches the window only by posted messages.
class PostingProgress : public UndoProgress {
public:
    explicit PostingProgress(HWND window) : window_(window) {}
    void Step(int index, int total, const UndoStep& step) override {
        auto* note = new StepNote{total, step.kind == StepKind::ProductUninstaller, step.target};
        if (!PostMessageA(window_, kStepMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(note)))
            delete note;
    }

private:
    HWND window_;
};

struct Work {
    const UndoPlan* plan;
    const PlanPlaces* places;
    HWND window;
    UndoOutcome outcome;
};

DWORD WINAPI RemovalThread(LPVOID parameter) {
    auto* work = static_cast<Work*>(parameter);
    WinUndoMachine machine;
    PostingProgress progress(work->window);
    work->outcome = RunUndo(*work->plan, *work->places, machine, &progress);
    PostMessageA(work->window, kDoneMessage, 0, 0);
    return 0;
}

// The removal on a worker while this thread keeps the progress window
// alive; the outcome is read only after the worker has ended.
UndoOutcome RunWithProgress(const UndoPlan& plan, const PlanPlaces& places, const MaintenanceTexts& texts) {
    ProgressWindow window;
    Work work{&plan, &places, nullptr, {}};
    if (!window.Create(texts.Get(TextId::Caption), texts.Get(TextId::Progress), texts.CodePage())) {
        WinUndoMachine machine;
        return RunUndo(plan, places, machine);
    }
    work.window = window.Hwnd();
    DWORD id = 0;
    unique_kernel_handle thread(CreateThread(nullptr, 0, RemovalThread, &work, 0, &id));
    if (!thread) {
        WinUndoMachine machine;
        return RunUndo(plan, places, machine);
    }
    MSG msg;
    bool done = false;
    while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == window.Hwnd() && msg.message == kStepMessage) {
            std::unique_ptr<StepNote> note(reinterpret_cast<StepNote*>(msg.lParam));
            window.SetTitle(texts.Get(note->uninstaller ? TextId::ProgressUninstaller : TextId::Progress));
            window.SetStep(static_cast<int>(msg.wParam), note->total, note->item);
            continue;
        }
        if (msg.hwnd == window.Hwnd() && msg.message == kDoneMessage) done = true;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    WaitForSingleObject(thread.get(), INFINITE);
    // Notes posted after the last one read (none are, but a note is never lost).
    while (PeekMessageA(&msg, window.Hwnd(), kStepMessage, kStepMessage, PM_REMOVE))
        delete reinterpret_cast<StepNote*>(msg.lParam);
    return work.outcome;
}

bool Silent(const std::string& arguments) {
    std::string first = arguments.substr(0, arguments.find(' '));
    if (first.size() >= 2 && first.front() == '"' && first.back() == '"') first = first.substr(1, first.size() - 2);
    return first == "/S" || first == "/s" || first == "-S" || first == "-s";
}

}  // namespace

int RunRemoval(const ProductInfo& product, RemovalMode mode) {
    const bool silent = mode == RemovalMode::Silent;
    bool languageRead = false;
    const IniText language = IniText::FromFile(product.languagePath, &languageRead);
    const KeyValueReader* read = languageRead ? &language : nullptr;
    const MaintenanceTexts texts(read, product.displayName, product.code,
                                 MaintenanceCodePage(read, product.languageName));
    if (!product.Known()) {
        RunLog("no product with the code " + product.code + " is installed");
        if (!silent) ShowMessage(texts.Get(TextId::NoProduct), texts, MB_ICONINFORMATION);
        return kExitNoProduct;
    }
    RunLog("product: " + product.displayName + ", code " + product.code + ", log " + product.logPath);
    // A second maintenance run of the same product would undo the same
    // lines at the same time.
    unique_kernel_handle lock(CreateMutexA(nullptr, TRUE, ("qxexec " + product.code).c_str()));
    if (!lock || GetLastError() == ERROR_ALREADY_EXISTS) {
        RunLog("another maintenance run of this product is under way");
        if (!silent) ShowMessage(texts.Get(TextId::Busy), texts, MB_ICONINFORMATION);
        return kExitBusy;
    }
    const UninstallLog log = ReadUninstallLog(product);
    if (log.Damaged()) {
        RunLog("the uninstall log " + product.logPath + " is " +
               (log.problem == LogProblem::Missing ? std::string("missing") : "damaged at line " +
                                                                               std::to_string(log.problemLine) + ": " +
                                                                               LogProblemText(log.problem)) +
               "; nothing is removed");
        if (!silent) {
            const bool missing = log.problem == LogProblem::Missing;
            ShowMessage(texts.Get(missing ? TextId::LogMissing : TextId::LogDamaged,
                                  {{"LogFile", product.logPath},
                                   {"Line", std::to_string(log.problemLine)},
                                   {"Problem", texts.ProblemText(log.problem)}}),
                        texts, MB_ICONERROR);
        }
        return kExitLogDamaged;
    }
    if (mode == RemovalMode::Asking && !AskYesNo(texts.Get(TextId::ConfirmRemove), texts)) {
        RunLog("the user chose not to remove the product");
        return kExitCancelled;
    }

    const PlanPlaces places = MachinePlaces(product);
    const UndoPlan plan = PlanUndo(log, places);
    UndoOutcome outcome;
    if (silent) {
        WinUndoMachine machine;
        outcome = RunUndo(plan, places, machine);
    } else {
        outcome = RunWithProgress(plan, places, texts);
        ShowSummary(outcome, texts);
    }
    for (const std::string& line : RemovalLogLines(outcome, texts)) RunLog(line);
    return ExitCodeFor(outcome);
}

namespace {
int RunMaintenanceLogged(const std::string& commandLine);
}

int RunMaintenance(const std::string& arguments) {
    const int code = RunMaintenanceLogged(arguments);
    RunLogExit(code);
    return code;
}

namespace {

int RunMaintenanceLogged(const std::string& commandLine) {
    const LogSwitch log = TakeLogSwitch(commandLine);
    const std::string& arguments = log.rest;
    const MaintenanceCommand command = ParseMaintenanceCommand(arguments);
    const bool silent = Silent(arguments);
    if (!log.logFile.empty()) {
        std::string reason;
        if (!OpenRunLog(log.logFile, &reason)) {
            // Asked for a record of what it does, it does nothing without one.
            if (!silent) {
                const std::string text = "The log " + log.logFile + " cannot be written.\r\n\r\n" + reason;
                MessageBoxA(nullptr, text.c_str(), "qxexec", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
            }
            return kExitNoRunLog;
        }
    }
    RunLog("command line: " + commandLine);
    if (log.unusable || command.action == Action::None || !IsValidProductCode(command.productCode)) {
        RunLog("the command line names no action and product code setup's maintenance program takes");
        if (!silent) MessageBoxA(nullptr, UsageText(), "qxexec", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        return kExitNoProduct;
    }
    const ProductInfo product = FindProduct(command.productCode);
    switch (command.action) {
    case Action::Silent: return RunRemoval(product, RemovalMode::Silent);
    case Action::Remove: return RunRemoval(product, RemovalMode::Asking);
    case Action::Modify: break;
    case Action::None: return kExitNoProduct;
    }
    bool languageRead = false;
    const IniText language = IniText::FromFile(product.languagePath, &languageRead);
    const KeyValueReader* read = languageRead ? &language : nullptr;
    const MaintenanceTexts texts(read, product.displayName, product.code,
                                 MaintenanceCodePage(read, product.languageName));
    if (!product.Known()) {
        ShowMessage(texts.Get(TextId::NoProduct), texts, MB_ICONINFORMATION);
        return kExitNoProduct;
    }
    MaintenanceOffer offer;
    std::string setup;
    const ModifyState modify = CheckModify(product, &setup);
    offer.canModify = modify == ModifyState::kReady;
    offer.setupUnproven = modify == ModifyState::kUnproven;
    if (modify == ModifyState::kUnproven)
        RunLog("modify: " + setup + " is not the setup program the installation ran; it is not offered");
    offer.canRemove = !product.noRemove;
    offer.installSource = product.installSource;
    switch (AskMaintenance(offer, texts)) {
    case MaintenanceChoice::Remove: return RunRemoval(product, RemovalMode::Asking);
    case MaintenanceChoice::Modify: {
        // Checked again and held, so the program cannot be swapped between
        // the check and the start.
        unique_file_handle held(OpenRecordedSetup(product, setup));
        if (!held) {
            RunLog("modify: " + setup + " is not the setup program the installation ran; not started");
            ShowMessage(texts.Get(TextId::ModifyUnproven, {{"InstallSource", product.installSource}}), texts,
                        MB_ICONERROR);
            return kExitSetupUnproven;
        }
        // setup takes the folder it starts in as its package folder.
        ProgramRun run = RunAndWait(setup, "\"" + setup + "\"", product.installSource, 0, nullptr);
        if (!run.started) {
            ShowMessage(texts.Get(TextId::ModifyFailed, {{"InstallSource", product.installSource}}), texts,
                        MB_ICONERROR);
            return kExitPartly;
        }
        return kExitDone;
    }
    case MaintenanceChoice::Cancel: break;
    }
    return kExitCancelled;
}

}  // namespace

}  // namespace qx
