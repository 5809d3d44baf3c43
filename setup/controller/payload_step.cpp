// The payload step of the start sequence: what the pages need of a compressed
// package is unpacked into the work folder while the start page shows, with
// the start page's progress bar (if its layout has one) following the files.
// When the cabinet holds the list's entries in list order they stay in it:
// the file walk takes them from there straight into their destinations, so
// the pages do not wait for them and nothing is written twice. Otherwise
// (a cabinet from another maker in its own order, a damaged or unreadable
// list) the whole cabinet is unpacked here as it always was.
#include "setup/base/run_log.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/file_list.h"
#include "setup/engine/one_pass_plan.h"
#include "setup/engine/qx_engine.h"
#include "setup/payload/compress.h"

#include <memory>

namespace qx {

namespace {

// The plan for file1.cab against the package's file list; not in order when
// either cannot be read.
OnePassPlan PlanForPackage(CCompress& compress, std::vector<std::string>* names) {
    bool inSet = false;
    if (!compress.ListEntries(names, &inSet) || inSet) return OnePassPlan();
    std::string bytes;
    bool tooLarge = false;
    if (!ReadFileListBytes(g_DataScriptPath, bytes, tooLarge)) return OnePassPlan();
    const FileList list = ParseFileList(bytes);
    if (list.status != FileListStatus::kOk) return OnePassPlan();
    return PlanOnePass(list.entries, *names, inSet);
}

}  // namespace

bool CMainFrame::ExtractCabinetPayload() {
    CCompress compress;
    g_PayloadInPlace = 0;
    std::vector<std::string> names;
    const OnePassPlan plan = PlanForPackage(compress, &names);
    if (!plan.inOrder) {
        RunLog("decision: the cabinet is unpacked into the work folder first");
        return compress.UnCompress(m_pCurrentPage, nullptr) == 1;
    }
    // Only the loose files (licence texts, page resources) come out now.
    auto loose = std::make_shared<std::vector<std::string>>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (plan.carries[i] < 0) loose->push_back(names[i]);
    const int taken = static_cast<int>(loose->size());
    RunLog("decision: the cabinet's entries are installed straight from it; " + std::to_string(taken) +
           " loose file(s) unpacked now");
    const bool ok = compress.UnCompress(
                        m_pCurrentPage, nullptr,
                        [loose](const std::string& flat) {
                            for (const std::string& n : *loose)
                                if (n == flat) return true;
                            return false;
                        },
                        taken) == 1;
    if (ok) g_PayloadInPlace = kFlagOn;
    return ok;
}

}  // namespace qx
