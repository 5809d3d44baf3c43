// The file walk in one pass: the cabinet library hands over each entry as it
// comes to it, the walk decides it there (system, feature, set-up type, keep
// existing, flags) and its bytes go straight into the destination. Nothing
// of the payload is written twice, and the work folder never holds it.
//
// The walk keeps list order: the entries the cabinet carries no bytes for
// (downloads, folder markers, missing payloads) are walked as before when the
// cabinet reaches a later entry, and after its end. Fonts and entries whose
// content is expanded need a real file first: they are unpacked into the work
// folder and copied from there, as every entry is when the cabinet is not in
// list order.
#include "setup/base/run_log.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/one_pass_plan.h"
#include "setup/engine/qx_engine.h"
#include "setup/payload/cabinet_io.h"
#include "setup/payload/cabinet_sink.h"
#include "setup/payload/compress.h"
#include "setup/payload/progress_steps.h"

#include <set>
#include <utility>

namespace qx {

namespace {

bool NeedsRealFileFirst(const CQXEngine::EntryStep& step) {
    return step.flags.expandContent || IsFontDestination(step.destination);
}

class OnePassWalk : public ICabinetEntrySink {
public:
    explicit OnePassWalk(CQXEngine& engine)
        : m_Engine(engine),
          m_Names(PayloadNames(engine.Files())),
          m_Progress(static_cast<int>(engine.Files().size())) {}

    INT_PTR OpenEntry(const std::string& flatName) override;
    bool EntryClosed(const std::string& flatName, bool whole, unsigned attributes) override;

    // The entries from where the walk stands up to `end` (not included),
    // none of which the cabinet has brought: false when the run stops.
    bool WalkUpTo(int end);
    // After a walk the library stopped with an entry still open: what was
    // written of it goes, and the file that was there comes back.
    void DropOpenEntry();

    // The walk itself stopped the library (a cancel, the box's Cancel, a
    // critical file): the run stops, nothing is wrong with the cabinet.
    bool Stopped() const { return m_Stopped; }
    // Entries whose bytes did not all reach the destination: unpacked again
    // into the work folder after the walk and copied from there.
    const std::vector<CQXEngine::EntryStep>& Again() const { return m_Again; }

private:
    // The destination of a kCopy entry, opened after its old file is kept
    // aside; the Retry / Ignore / Cancel box when that fails.
    INT_PTR OpenInPlace(const std::string& flatName, const CQXEngine::EntryStep& step);
    INT_PTR OpenInWorkFolder(const CQXEngine::EntryStep& step);
    void MoveTo(int index) {
        if (m_Progress.Take(index)) m_Engine.SetProgressPosition(index);
    }

    CQXEngine& m_Engine;
    PayloadNameIndex m_Names;
    ProgressSteps m_Progress;
    int m_Next = 0;
    bool m_Stopped = false;
    std::vector<CQXEngine::EntryStep> m_Again;
    // The entry whose bytes the library is writing now.
    struct OpenEntryState {
        bool active = false;
        bool inWorkFolder = false;
        bool movedAway = false;
        bool madeNew = false;  // the path was free: the file has a new file's attributes
        std::string path;
        CQXEngine::EntryStep step;
    } m_Open;
};

bool OnePassWalk::WalkUpTo(int end) {
    for (; m_Next < end; ++m_Next) {
        MoveTo(m_Next);
        if (!m_Engine.InstallEntry(m_Next)) {
            m_Stopped = true;
            return false;
        }
    }
    return true;
}

INT_PTR OnePassWalk::OpenEntry(const std::string& flatName) {
    const int index = CarriedEntry(m_Names, flatName);
    // A loose file is in the work folder since the start step; an entry the
    // walk has passed cannot come again in a cabinet the plan accepted.
    if (index < m_Next) return 0;
    if (!WalkUpTo(index)) return -1;
    MoveTo(index);
    m_Next = index + 1;
    CQXEngine::EntryStep step = m_Engine.PrepareEntry(index);
    switch (step.action) {
    case EntryAction::kNext:
        return 0;
    case EntryAction::kStop:
        m_Stopped = true;
        return -1;
    case EntryAction::kRecord:
        m_Engine.FinishEntry(step, false);
        return 0;
    case EntryAction::kCopy:
        break;
    }
    return NeedsRealFileFirst(step) ? OpenInWorkFolder(step) : OpenInPlace(flatName, step);
}

INT_PTR OnePassWalk::OpenInWorkFolder(const CQXEngine::EntryStep& step) {
    const FileEntry& entry = m_Engine.Files()[static_cast<std::size_t>(step.index)];
    const std::string path = PayloadPath(m_Engine.m_SourceFolder, step.index, entry.fileName);
    const INT_PTR file = cabinet_io::OpenForExtraction(path, true);
    if (file == -1) {
        // Not unpacked: the copy from the work folder fails in the box.
        bool written = false;
        if (m_Engine.CopyEntry(step, &written) == 0) {
            m_Stopped = true;
            return -1;
        }
        m_Engine.FinishEntry(step, written);
        return 0;
    }
    m_Open = OpenEntryState{true, true, false, false, path, step};
    return file;
}

INT_PTR OnePassWalk::OpenInPlace(const std::string& flatName, const CQXEngine::EntryStep& step) {
    const std::string& destination = step.destination;
    bool madeNew = false;
    // Most destinations of a first installation are not there: a file made
    // new has nothing to keep aside, so one call does what the look, the
    // keep-aside and the open would.
    if (m_Engine.Untouched(destination)) {
        const INT_PTR file = cabinet_io::OpenDestination(destination, true, &madeNew);
        if (file != -1) {
            m_Engine.NoteMadeNew(destination);
            m_Open = OpenEntryState{true, false, false, true, destination, step};
            return file;
        }
    }
    for (;;) {
        // As the copy from the work folder: the file there now is kept aside
        // first, and without that it is not written over.
        bool movedAway = false;
        const bool keptAside = m_Engine.ClearForReplace(destination, &movedAway);
        DWORD error = GetLastError();
        if (keptAside) {
            const INT_PTR file = cabinet_io::OpenDestination(destination, false, &madeNew);
            if (file != -1) {
                m_Open = OpenEntryState{true, false, movedAway, madeNew, destination, step};
                return file;
            }
            error = GetLastError();
        }
        // Not one byte of the entry is used yet: the box asks now.
        if (movedAway) m_Engine.PutBackMovedAside(destination);
        const int answer = m_Engine.AnswerFailedFile(flatName, destination, SystemErrorText(error), step.flags.critical);
        if (answer == CQXEngine::kTryAgain) continue;
        if (answer == 0) {
            m_Stopped = true;
            return -1;
        }
        m_Engine.FinishEntry(step, false);
        return 0;
    }
}

bool OnePassWalk::EntryClosed(const std::string& flatName, bool whole, unsigned attributes) {
    if (!m_Open.active) return true;
    OpenEntryState open = std::move(m_Open);
    m_Open = OpenEntryState();
    if (open.inWorkFolder) {
        // A short copy is not copied on: the copy of a missing file fails in the box.
        if (whole) SetFileAttributesA(open.path.c_str(), attributes);
        else DeleteFileA(open.path.c_str());
        bool written = false;
        if (m_Engine.CopyEntry(open.step, &written) == 0) {
            m_Stopped = true;
            return false;
        }
        m_Engine.FinishEntry(open.step, written);
        return true;
    }
    if (!whole) {
        // A half file is never left as installed: it goes, the old file
        // comes back, and the entry is unpacked again after the walk.
        DeleteFileA(open.path.c_str());
        if (open.movedAway) m_Engine.PutBackMovedAside(open.path);
        RunLog("file " + flatName + " -> " + open.path + ": not written whole (" + SystemErrorText(GetLastError()) +
               "), unpacked again after the walk");
        m_Again.push_back(open.step);
        return true;
    }
    // The entry's attributes and the flags' at once, and none at all when
    // they are what a file made new has already.
    const DWORD wanted = WithFlagAttributes(attributes, open.step.flags);
    if (!open.madeNew || wanted != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesA(open.path.c_str(), wanted);
    RunLog("file " + flatName + " -> " + open.path + ": installed");
    m_Engine.FinishEntry(open.step, true, true);
    return true;
}

void OnePassWalk::DropOpenEntry() {
    if (!m_Open.active) return;
    if (!m_Open.inWorkFolder) {
        if (!DeleteFileA(m_Open.path.c_str())) Trace("half file not removed: " + m_Open.path);
        if (m_Open.movedAway) m_Engine.PutBackMovedAside(m_Open.path);
    }
    m_Open = OpenEntryState();
}

}  // namespace

int CQXEngine::InstallFilesInOnePass() {
    OnePassWalk walk(*this);
    CCompress cabinet;
    const int walked = cabinet.WalkEntries(&walk, nullptr);
    walk.DropOpenEntry();
    if (walk.Stopped()) return 0;
    if (!walked) {
        // The headers were read at the start; the data behind them is damaged.
        ShowError(2, "The package's file1.cab is damaged: its files cannot be unpacked.");
        CutRunShort(kExitFailed);
        return 0;
    }
    if (!walk.WalkUpTo(static_cast<int>(m_Files.size()))) return 0;
    if (walk.Again().empty()) return 1;
    // The entries that did not reach their destination whole come out of the
    // cabinet once more, into the work folder, and are copied with the box.
    const PayloadNameIndex index = PayloadNames(m_Files);
    std::set<int> wanted;
    for (const EntryStep& step : walk.Again()) wanted.insert(step.index);
    CCompress again;
    again.UnCompress(nullptr, nullptr,
                     [&index, &wanted](const std::string& flat) { return wanted.count(CarriedEntry(index, flat)) > 0; },
                     static_cast<int>(wanted.size()));
    for (const EntryStep& step : walk.Again()) {
        bool written = false;
        if (CopyEntry(step, &written) == 0) return 0;
        FinishEntry(step, written);
    }
    return 1;
}

}  // namespace qx
