// What one extraction shares between UnCompress and its worker thread. One
// extraction runs at a time in the process; the worker writes, and the caller
// reads only after the worker has ended.
#pragma once
#include "setup/base/uninstall_log.h"
#include "setup/payload/cabinet_sink.h"
#include "setup/payload/compress.h"
#include "setup/payload/progress_steps.h"

#include <windows.h>

#include <string>

namespace qx {

namespace pages {
class CImageWindow;
}

struct ExtractionState {
    int status = -1;
    std::string destinationFolder;  // with trailing backslash
    std::string cabinetName, cabinetFolder;
    int filesDone = 0;
    // Set once per process: a later extraction leaves the range as it is.
    bool progressRangeSet = false;
    int progressRange = 0;
    ProgressSteps progress;  // which counts reach the bar, made anew per extraction
    pages::CImageWindow* progressPage = nullptr;
    IUninstallLog* logOwner = nullptr;
    bool splitFiles = false;
    // Which entries are taken, by flat name; empty takes every one.
    EntryFilter take;
    // When set, the entries taken go to it instead of flat into the folder.
    ICabinetEntrySink* sink = nullptr;
    // The bar's range when the caller knows how many entries are taken;
    // -1 takes the first cabinet's count.
    int rangeHint = -1;
    // Only the first cabinet's entries are listed: a cabinet of a set is
    // not walked at all, and inSet says so.
    bool listOnly = false;
    bool inSet = false;
    // Cancel at a disk prompt: the extraction stops where it is and the run
    // is undone like any other cancelled one.
    bool cancelled = false;
    // Where the library stands in a cabinet set: the cabinet it reads now
    // and the next one that cabinet names (empty at the set's end).
    struct SetWalk {
        std::string current, announced, next, nextDisk;
    } walk;
};

ExtractionState& Extraction();

// The extraction proper; started by UnCompress.
DWORD WINAPI CompactFilesTH(LPVOID);

// Cancel at a disk prompt: marks the extraction (and the run) as cancelled.
void CancelAtDiskPrompt();

}  // namespace qx
