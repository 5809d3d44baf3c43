// Extraction of the cabinet payload through the system's cabinet library, on
// a worker thread while the calling thread keeps its windows alive.
#pragma once
#include "setup/base/uninstall_log.h"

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
    int UnCompress(pages::CImageWindow* progressPage, IUninstallLog* logOwner);
};

}  // namespace qx
