// Extraction of the cabinet payload through the system's cabinet library, on
// a worker thread while the calling thread keeps its windows alive.
#pragma once
#include "setup/base/uninstall_log.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

namespace pages {
class CImageWindow;
}

// Why the last extraction failed; -1 while nothing has failed.
enum ExtractionStatus : int {
    kExtractionOk = -1,
    kExtractionNoContext = 1,      // the cabinet library's context cannot be created
    kExtractionCannotOpen = 2,     // file1.cab cannot be opened
    kExtractionNotCabinet = 3,     // file1.cab is not a cabinet
    kExtractionCopyFailed = 4,     // the library failed during extraction
    kExtractionNoDestroy = 5,      // the context cannot be destroyed afterwards
    kExtractionCancelled = 6,      // the user cancelled at a disk prompt
};

class ICabinetEntrySink;

// Which entries of the cabinet a walk takes, by flat name.
using EntryFilter = std::function<bool(const std::string& flatName)>;

// The status of the extraction last run in this process.
int LastExtractionStatus();

class CCompress {
public:
    // Resets the process-wide extraction status.
    CCompress();
    virtual ~CCompress();
    CCompress(const CCompress&) = delete;
    CCompress& operator=(const CCompress&) = delete;

    // Extracts file1.cab (and, for split packages, the cabinets that follow
    // it) flat into the work folder, or for split packages into the
    // installation folder, logging each file there through logOwner.
    // progressPage may be null. 1 on success, 0 on failure.
    // With `take`, only the entries it accepts are written; `taken` (when
    // not negative) is how many that is, for the progress bar.
    int UnCompress(pages::CImageWindow* progressPage, IUninstallLog* logOwner, EntryFilter take = nullptr,
                   int taken = -1);

    // The flat names of file1.cab's entries in cabinet order, reading only
    // its headers. *inSet is true (and no name given) when the cabinet is
    // one of a set. False when it cannot be read.
    bool ListEntries(std::vector<std::string>* names, bool* inSet);

    // Walks file1.cab on the calling thread, handing every entry that
    // `take` accepts (null: every one) to `sink`. A Retry / Ignore / Cancel
    // box the sink shows runs on this thread. A single cabinet of stored or
    // MSZIP folders is decoded in this process; any other goes through the
    // system's library. 1 when the walk got through the cabinet, 0 when it
    // stopped (the sink stopped it, or the cabinet is damaged:
    // LastExtractionStatus says which).
    int WalkEntries(ICabinetEntrySink* sink, EntryFilter take);
};

}  // namespace qx
