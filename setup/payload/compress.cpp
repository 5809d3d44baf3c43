// UnCompress: runs the extraction worker, keeps the caller's windows alive
// meanwhile and, after a split set, asks for the first disk again.
#include "setup/payload/compress.h"

#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/file_system.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/pages/page_window.h"
#include "setup/payload/cabinet_io.h"
#include "setup/payload/cabinet_walk_in_process.h"
#include "setup/payload/extraction_state.h"
#include "setup/payload/wait_pumping.h"
#include "setup/dialogs/setup_message.h"

namespace qx {

ExtractionState& Extraction() {
    static ExtractionState state;
    return state;
}

int LastExtractionStatus() { return Extraction().status; }

void CancelAtDiskPrompt() {
    Extraction().cancelled = true;
    g_CancelRequested = 1;
}

CCompress::CCompress() { Extraction().status = kExtractionOk; }
CCompress::~CCompress() = default;

namespace {

// The set is done; the user may still have a later disk in the drive, and the
// package's first disk is what the rest of the installation reads from.
// False when the user cancelled instead.
bool AskForFirstDisk() {
    const std::string first = g_PackageFolder + "file1.cab";
    for (;;) {
        Trace("UnCompress3");
        if (FileExists(first)) {
            Trace("UnCompress4");
            return true;
        }
        std::string text = "Please insert DISK1...\r\n" + first;
        if (SilentRun()) {
            // The set is unpacked; nobody can put the first disk back.
            RunLog("the first disk is not back in its drive: " + first);
            return true;
        }
        if (SetupMessageBox(nullptr, text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) ==
            IDCANCEL) {
            CancelAtDiskPrompt();
            return false;
        }
    }
}

}  // namespace

namespace {

// Every walk starts from the same settings; each entry point changes only
// what it needs.
void ResetWalk(ExtractionState& state) {
    state.filesDone = 0;
    state.progress = ProgressSteps(state.progressRange);
    state.progressPage = nullptr;
    state.logOwner = nullptr;
    state.splitFiles = false;
    state.cancelled = false;
    state.take = nullptr;
    state.sink = nullptr;
    state.rangeHint = -1;
    state.listOnly = false;
    state.inSet = false;
}

}  // namespace

bool CCompress::ListEntries(std::vector<std::string>* names, bool* inSet) {
    ExtractionState& state = Extraction();
    ResetWalk(state);
    names->clear();
    state.listOnly = true;
    // Taking nothing, the library reads the entry headers and no data.
    state.take = [names](const std::string& flat) {
        names->push_back(flat);
        return false;
    };
    CompactFilesTH(nullptr);
    *inSet = state.inSet;
    const bool ok = state.status == kExtractionOk;
    ResetWalk(state);
    if (*inSet) names->clear();
    return ok;
}

int CCompress::WalkEntries(ICabinetEntrySink* sink, EntryFilter take) {
    ExtractionState& state = Extraction();
    ResetWalk(state);
    Trace("WalkEntries");
    // Decoded here when the reader takes the cabinet (faster than the
    // library under Wine); the library walks every other one, as before.
    switch (WalkCabinetInProcess(g_PackageFolder + "file1.cab", sink, take)) {
    case InProcessWalk::kDone:
        break;
    case InProcessWalk::kFailed:
        // What the library's failed copy leaves, whatever stopped it.
        state.status = kExtractionCopyFailed;
        break;
    case InProcessWalk::kNotTaken:
        state.sink = sink;
        state.take = std::move(take);
        CompactFilesTH(nullptr);
        break;
    }
    cabinet_io::ReleaseSpareBuffer();
    const bool cancelled = state.cancelled;
    ResetWalk(state);
    if (cancelled) state.status = kExtractionCancelled;
    Trace(state.status == kExtractionOk ? "WalkEntries ok" : "WalkEntries stopped");
    return state.status == kExtractionOk ? 1 : 0;
}

int CCompress::UnCompress(pages::CImageWindow* progressPage, IUninstallLog* logOwner, EntryFilter take,
                          int taken) {
    ExtractionState& state = Extraction();
    Trace("UnCompress");
    ResetWalk(state);
    state.take = std::move(take);
    state.rangeHint = taken;
    state.progressPage = progressPage;
    state.logOwner = logOwner;
    state.splitFiles = g_SplitFilesMode == kFlagOn;

    DWORD threadId = 0;
    HANDLE worker = CreateThread(nullptr, 0, CompactFilesTH, nullptr, 0, &threadId);
    if (!worker) {
        // Without its worker the extraction cannot start at all.
        state.status = kExtractionNoContext;
    } else {
        // The state is read below only once the worker has ended, even if the
        // pumping wait itself failed.
        if (!WaitPumpingMessages(worker)) WaitForSingleObject(worker, INFINITE);
        CloseHandle(worker);
        cabinet_io::ReleaseSpareBuffer();
    }
    state.take = nullptr;
    // The bar ends on the count of files written, whichever steps it showed.
    if (state.progressPage && state.progress.TakeLast(state.filesDone))
        state.progressPage->SetProgressPosition(state.filesDone);
    Trace("UnCompress2");
    if (state.cancelled) state.status = kExtractionCancelled;
    if (state.status != kExtractionOk) {
        Trace("UnCompress6");
        return 0;
    }
    Trace("UnCompress3");
    if (state.splitFiles && !AskForFirstDisk()) {
        state.status = kExtractionCancelled;
        return 0;
    }
    Trace("UnCompress5");
    return 1;
}

}  // namespace qx
