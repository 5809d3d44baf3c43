// CompactFilesTH: the extraction worker. It drives the system's cabinet
// library (loaded from the system folder, never imported) and answers its
// notifications: every entry taken lands flat in the destination folder with
// its time and kept attributes, or goes to the file walk's sink; a missing
// next cabinet asks for its disk.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/file_system.h"
#include "setup/base/system_library.h"
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/pages/page_window.h"
#include "setup/payload/cabinet_entry.h"
#include "setup/payload/cabinet_entry_win.h"
#include "setup/payload/cabinet_io.h"
#include "setup/payload/compress.h"
#include "setup/payload/extraction_state.h"
#include "setup/dialogs/setup_message.h"

#include <fcntl.h>
#include <stdio.h>

#include <set>
#include <vector>

namespace qx {

namespace {

constexpr const char* kCabinetLibrary = "cabinet.dll";

struct CabinetApi {
    decltype(&FDICreate) create = nullptr;
    decltype(&FDIIsCabinet) isCabinet = nullptr;
    decltype(&FDICopy) copy = nullptr;
    decltype(&FDIDestroy) destroy = nullptr;
    bool Loaded() const { return create && isCabinet && copy && destroy; }
};

CabinetApi LoadCabinetApi() {
    CabinetApi api;
    api.create = SystemProc<decltype(&FDICreate)>(kCabinetLibrary, "FDICreate");
    api.isCabinet = SystemProc<decltype(&FDIIsCabinet)>(kCabinetLibrary, "FDIIsCabinet");
    api.copy = SystemProc<decltype(&FDICopy)>(kCabinetLibrary, "FDICopy");
    api.destroy = SystemProc<decltype(&FDIDestroy)>(kCabinetLibrary, "FDIDestroy");
    return api;
}

// Empty when the entry must not be written (see FlatEntryName).
std::string DestinationOf(const FDINOTIFICATION* n) {
    std::string flat = FlatEntryName(EntryNameText(n->psz1, n->attribs));
    return flat.empty() ? flat : Extraction().destinationFolder + flat;
}

void SetProgressRangeOnce(int files) {
    ExtractionState& state = Extraction();
    // A listing and the file walk's pass keep no bar of their own here.
    if (state.progressRangeSet || state.listOnly || state.sink) return;
    if (state.progressPage) state.progressPage->SetProgressRange(files);
    state.progressRangeSet = true;
    state.progressRange = files;
    state.progress = ProgressSteps(files);
}

INT_PTR CopyFileNotification(FDINOTIFICATION* n) {
    ExtractionState& state = Extraction();
    const std::string flat = FlatEntryName(EntryNameText(n->psz1, n->attribs));
    if (flat.empty()) return 0;  // skipped: nothing usable in its name
    if (state.take && !state.take(flat)) return 0;
    // The sink decides where the bytes go and keeps its own progress.
    if (state.sink) return state.sink->OpenEntry(flat);
    const std::string destination = state.destinationFolder + flat;
    // A file of an earlier installation is kept aside first, so a run that
    // does not end well can give it back; without that copy it is not touched.
    if (state.splitFiles && state.logOwner && !state.logOwner->BackUpBeforeReplace(destination)) return -1;
    if (state.splitFiles && state.logOwner) state.logOwner->WriteLog("FILE", destination);
    // The work folder is new and private: a file already there was not
    // written by this extraction, so it is never opened. The split form
    // writes into the installation folder, where a file is replaced.
    INT_PTR file = cabinet_io::OpenForExtraction(destination, !state.splitFiles);
    if (file == -1) return -1;
    ++state.filesDone;
    if (state.progressPage && state.progress.Take(state.filesDone))
        state.progressPage->SetProgressPosition(state.filesDone);
    return file;
}

INT_PTR CloseFileNotification(FDINOTIFICATION* n) {
    ExtractionState& state = Extraction();
    FILETIME utc;
    const bool timed = EntryFileTime(n->date, n->time, &utc);
    const bool whole = cabinet_io::CloseExtracted(n->hf, timed ? &utc : nullptr);
    if (state.sink) {
        const std::string flat = FlatEntryName(EntryNameText(n->psz1, n->attribs));
        return state.sink->EntryClosed(flat, whole, ExtractedFileAttributes(n->attribs)) ? TRUE : FALSE;
    }
    // Data that could not be written (a full disk) fails the extraction
    // rather than leaving a short file behind as if it were whole.
    if (!whole) return FALSE;
    const std::string destination = DestinationOf(n);
    SetFileAttributesA(destination.c_str(), ExtractedFileAttributes(n->attribs));
    return TRUE;
}

// Asks for the disk that holds the cabinet until its file is there; false
// when the user cancelled instead. A silent run cannot ask: false, the
// extraction fails.
bool WaitForCabinet(const std::string& folder, const std::string& name, const std::string& disk) {
    if (SilentRun() && !FileExists(folder + name)) {
        RunLog("failure: " + disk + " is needed, " + folder + name + " is not there; the installation stops");
        return false;
    }
    while (!FileExists(folder + name)) {
        std::string text = "Please insert " + disk + ".\r\nFile: " + folder + name;
        if (SetupMessageBox(nullptr, text, MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) ==
            IDCANCEL) {
            CancelAtDiskPrompt();
            return false;
        }
    }
    return true;
}

// The library asks for the set's next cabinet. The prompt repeats here until
// the file is there, whatever the library would do with a cabinet it still
// cannot open.
INT_PTR NextCabinetNotification(FDINOTIFICATION* n) {
    const std::string name = n->psz1 ? n->psz1 : "";
    // -1 makes the library give up the copy.
    if (!WaitForCabinet(n->psz3 ? n->psz3 : "", name, n->psz2 ? n->psz2 : "")) return -1;
    Extraction().walk.announced = name;
    return 0;
}

// Each cabinet opened reports the cabinet that follows it in the set.
INT_PTR CabinetInfoNotification(FDINOTIFICATION* n) {
    ExtractionState::SetWalk& walk = Extraction().walk;
    if (!walk.announced.empty()) {
        walk.current = walk.announced;
        walk.announced.clear();
    }
    walk.next = n->psz1 ? n->psz1 : "";
    walk.nextDisk = n->psz2 ? n->psz2 : "";
    return 0;
}

FNFDINOTIFY(Notify) {
    switch (fdint) {
    case fdintCABINET_INFO:
        return CabinetInfoNotification(pfdin);
    case fdintPARTIAL_FILE:
        return 0;
    case fdintENUMERATE:
        // Files remaining in the cabinet at its first enumeration.
        SetProgressRangeOnce(Extraction().rangeHint >= 0 ? Extraction().rangeHint : pfdin->iFolder);
        return 0;
    case fdintCOPY_FILE:
        return CopyFileNotification(pfdin);
    case fdintCLOSE_FILE_INFO:
        return CloseFileNotification(pfdin);
    case fdintNEXT_CABINET:
        return NextCabinetNotification(pfdin);
    default:
        return 0;
    }
}

// One call of the library extracts the files that begin in the cabinet it is
// given, following them into later cabinets as far as they reach; files
// that begin in a later cabinet would be left out. So the set is walked:
// the next call starts where the last one ended, or with the next cabinet
// of the set, until a cabinet names no next one.
bool CopyCabinetSet(const CabinetApi& api, HFDI context, const std::string& first) {
    ExtractionState& state = Extraction();
    std::set<std::string> started;
    std::string cabinet = first;
    for (int round = 0; round < kMaxCabinetsInSet && started.insert(cabinet).second; ++round) {
        state.walk = ExtractionState::SetWalk();
        state.walk.current = cabinet;
        std::vector<char> name(cabinet.begin(), cabinet.end());
        name.resize(CB_MAX_CABINET_NAME + 1, '\0');
        // The library may write the next cabinet's folder into this buffer.
        std::vector<char> folder(state.cabinetFolder.begin(), state.cabinetFolder.end());
        folder.resize(CB_MAX_CAB_PATH + 1, '\0');
        if (!api.copy(context, name.data(), folder.data(), 0, Notify, nullptr, nullptr)) return false;
        if (state.walk.current != cabinet) {
            cabinet = state.walk.current;
        } else if (!state.walk.next.empty()) {
            if (!WaitForCabinet(state.cabinetFolder, state.walk.next, state.walk.nextDisk)) return false;
            cabinet = state.walk.next;
        } else {
            return true;
        }
    }
    return true;
}

std::string WithBackslash(const std::string& folder) {
    return !folder.empty() && folder.back() != '\\' ? folder + "\\" : folder;
}

}  // namespace

DWORD WINAPI CompactFilesTH(LPVOID) {
    ExtractionState& state = Extraction();
    Trace("CompactFilesTH1");
    state.destinationFolder = WithBackslash(state.splitFiles ? g_InstallDir : g_WorkFolder);
    const std::string cabinetPath = g_PackageFolder + "file1.cab";
    Trace("CompactFilesTH2");
    CabinetApi api = LoadCabinetApi();
    ERF error = {};
    HFDI context = api.Loaded() ? api.create(cabinet_io::Allocate, cabinet_io::Release, cabinet_io::Open,
                                             cabinet_io::Read, cabinet_io::Write, cabinet_io::Close,
                                             cabinet_io::Seek, cpu80386, &error)
                                : nullptr;
    if (!context) {
        state.status = kExtractionNoContext;
        return 0;
    }
    Trace("CompactFilesTH3");
    std::vector<char> pathText(cabinetPath.begin(), cabinetPath.end());
    pathText.push_back('\0');
    INT_PTR cabinet = cabinet_io::Open(pathText.data(), _O_BINARY | _O_RDONLY | _O_SEQUENTIAL, 0);
    if (cabinet == -1) {
        api.destroy(context);
        state.status = kExtractionCannotOpen;
        return 0;
    }
    Trace("CompactFilesTH4");
    FDICABINETINFO info = {};
    if (!api.isCabinet(context, cabinet, &info)) {
        cabinet_io::Close(cabinet);
        state.status = kExtractionNotCabinet;
        api.destroy(context);
        return 0;
    }
    state.inSet = info.hasprev || info.hasnext;
    // A listing reads no data: a cabinet cut short would only show itself
    // in the walk, after the pages. Its header says how long it is.
    if (state.listOnly && cabinet_io::Seek(cabinet, 0, SEEK_END) < static_cast<long>(info.cbCabinet)) {
        cabinet_io::Close(cabinet);
        state.status = kExtractionCopyFailed;
        api.destroy(context);
        return 0;
    }
    if (state.listOnly && state.inSet) {
        cabinet_io::Close(cabinet);
        api.destroy(context);
        return 0;
    }
    // The library on some systems never sends the enumeration notification,
    // so the range comes from the first cabinet's entry count here.
    SetProgressRangeOnce(state.rangeHint >= 0 ? state.rangeHint : info.cFiles);
    Trace("CompactFilesTH5");
    cabinet_io::Close(cabinet);
    SplitCabinetPath(cabinetPath, &state.cabinetFolder, &state.cabinetName);
    Trace("CompactFilesTH6");
    // The library keeps cabinet folders and names in buffers of its own size;
    // a package folder too long for them cannot be handed over whole.
    if (state.cabinetFolder.size() >= CB_MAX_CAB_PATH || state.cabinetName.size() >= CB_MAX_CABINET_NAME) {
        state.status = kExtractionCopyFailed;
        api.destroy(context);
        return 0;
    }
    if (!CopyCabinetSet(api, context, state.cabinetName)) {
        state.status = kExtractionCopyFailed;
        api.destroy(context);
        return 0;
    }
    Trace("CompactFilesTH7");
    if (!api.destroy(context)) state.status = kExtractionNoDestroy;
    else Trace("CompactFilesTH8");
    return 0;
}

}  // namespace qx
