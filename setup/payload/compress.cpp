// Placeholder until cabinet extraction is built: it extracts nothing and says
// so, so no caller can take it for a finished extraction.
#include "setup/payload/compress.h"

namespace qx {

namespace {
int g_Status = kExtractionOk;
}

int LastExtractionStatus() { return g_Status; }

CCompress::CCompress() { g_Status = kExtractionOk; }
CCompress::~CCompress() = default;

int CCompress::UnCompress(pages::CImageWindow*, IUninstallLog*) {
    g_Status = kExtractionNoContext;
    return 0;
}

}  // namespace qx
