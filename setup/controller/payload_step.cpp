// The payload step of the start sequence: a compressed package is unpacked
// into the work folder while the start page shows, with the start page's
// progress bar (if its layout has one) following the files.
#include "setup/controller/main_frame.h"
#include "setup/payload/compress.h"

namespace qx {

bool CMainFrame::ExtractCabinetPayload() {
    CCompress compress;
    return compress.UnCompress(m_pCurrentPage, nullptr) == 1;
}

}  // namespace qx
