// Start-up admission: the OS name, the SYSTEM requirements and the rights
// check. A refusal shows one message; the start sequence then quits.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/controller/requirement_rules.h"
#include "setup/dialogs/cancel_setup.h"
#include "setup/probes/cpu_assembly.h"
#include "setup/probes/os_version.h"
#include "setup/probes/req.h"

namespace qx {

// CheckRequirements writes m_OsName into its log line, so that line names the system only when
// this has run first.
void CMainFrame::DetermineOsName() { m_OsName = ShortSystemName(RunningOsVersion()); }

// The refusal is logged on every run; a silent run stops there, and otherwise the modal
// error-report box holds the caller until it is closed.
void CMainFrame::ShowRefusal(const std::string& text) {
    RunLog("refusal: " + ExpandTokens(text));
    if (SilentRun()) return;
    CCancelSetup box;
    box.m_Mode = kErrorReport;
    box.m_Message = ExpandTokens(text);
    box.DoModal(Hwnd());
}

// All five messages are read from the language file before any probe runs. The checks then go in a
// fixed order: system, memory, screen, colours, processor. The first unmet one shows its message
// and returns false, so at most one refusal appears.
bool CMainFrame::CheckRequirements() {
    const SystemRequirements wanted = ReadSystemRequirements(ProfileReader(g_ScriptPath));
    const ProfileReader language(g_LanguageFile);
    auto message = [&](RequirementMessage which) { return ExpandTokens(RequirementMessageText(which, language)); };
    const std::string osMessage = message(RequirementMessage::OperatingSystem);
    const std::string colourMessage = message(RequirementMessage::Colours);
    const std::string screenMessage = message(RequirementMessage::Screen);
    const std::string memoryMessage = message(RequirementMessage::Memory);
    const std::string processorMessage = message(RequirementMessage::Processor);

    const CReq probe;
    RunLog(std::string("requirements checked:") + (ChecksOperatingSystem(wanted) ? " system" : "") +
           (ChecksMemory(wanted) ? " memory" : "") + (ChecksResolution(wanted) ? " screen" : "") +
           (ChecksColours(wanted) ? " colours" : "") + (ChecksProcessor(wanted) ? " processor" : "") + " (system " +
           m_OsName + ")");
    // A requirement the script leaves unset is skipped by its Checks test, so the probe is never
    // asked about it.
    if (ChecksOperatingSystem(wanted) && !probe.OsRequirementMet(wanted.osMask)) {
        ShowRefusal(osMessage);
        return false;
    }
    if (ChecksMemory(wanted) && !probe.MemoryRequirementMet(RequiredMegabytes(wanted.memory))) {
        ShowRefusal(memoryMessage);
        return false;
    }
    if (ChecksResolution(wanted) && !probe.ResolutionRequirementMet(wanted.resolution)) {
        ShowRefusal(screenMessage);
        return false;
    }
    if (ChecksColours(wanted) && !probe.ColourRequirementMet(wanted.colours)) {
        ShowRefusal(colourMessage);
        return false;
    }
    if (ChecksProcessor(wanted)) {
        // A processor that cannot be identified passes.
        auto cpu = std::make_unique<CPUAssembly>();
        // The model name need only contain the wanted text: a wanted "X5" passes a model named
        // "Model X5 rev 2".
        if (cpu->Identify() && cpu->ModelName().find(wanted.processor) == std::string::npos) {
            ShowRefusal(processorMessage);
            return false;
        }
    }
    return true;
}

bool CMainFrame::CheckRights() {
    // This check relies on m_Folders.noProgramFiles, which ResolveEnvironment sets, so it means
    // something only after that has run. When a7 is anything but "Yes", nothing is checked or
    // logged.
    const bool wanted = ReadScript("APPINFO", "a7", kShortValueBuffer) == "Yes";
    if (wanted) RunLog(std::string("rights checked: ") + (m_Folders.noProgramFiles ? "no Program Files folder" : "met"));
    if (wanted && m_Folders.noProgramFiles) {
        ShowRefusal(kRightsMessage);
        return false;
    }
    return true;
}

}  // namespace qx
