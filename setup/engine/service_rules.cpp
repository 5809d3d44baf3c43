/*
 * Turns the service section's texts into service constants, with unknown type, start and
 * error-control names falling back to own process, demand start and normal error control. It also
 * tells which systems have services, quotes a program path that contains blanks, and words the
 * questions asked when a service cannot be installed or started.
 */
#include "setup/engine/service_rules.h"

namespace qx {

std::uint32_t ServiceTypeFromName(const std::string& name) {
    if (name == "SERVICE_WIN32_SHARE_PROCESS") return kServiceShareProcess;
    // An interactive service is also an own-process one, so the two flags are combined.
    if (name == "SERVICE_INTERACTIVE_PROCESS") return kServiceInteractive | kServiceOwnProcess;
    return kServiceOwnProcess;
}

std::uint32_t ServiceStartFromName(const std::string& name) {
    if (name == "SERVICE_AUTO_START") return kServiceAutoStart;
    if (name == "SERVICE_DISABLED") return kServiceDisabled;
    if (name == "SERVICE_BOOT_START") return kServiceBootStart;
    if (name == "SERVICE_SYSTEM_START") return kServiceSystemStart;
    return kServiceDemandStart;
}

std::uint32_t ServiceErrorControlFromName(const std::string& name) {
    if (name == "SERVICE_ERROR_IGNORE") return kServiceErrorIgnore;
    if (name == "SERVICE_ERROR_CRITICAL") return kServiceErrorCritical;
    return kServiceErrorNormal;
}

bool SystemHasServices(const std::string& osName) {
    return osName != "ME" && osName != "98" && osName != "95" && osName != "98SE";
}

std::string ServiceCommandLine(const std::string& programPath,
                               const std::function<bool(const std::string&)>& fileExists) {
    // An empty or already quoted path is returned as written. A path with a blank is quoted only
    // when fileExists confirms it names a file, so "C:\a b\s.exe /x", which names no file, comes
    // back unchanged, as does any path when fileExists is empty.
    if (programPath.empty() || programPath.front() == '"') return programPath;
    if (programPath.find(' ') == std::string::npos) return programPath;
    if (fileExists && fileExists(programPath)) return "\"" + programPath + "\"";
    return programPath;
}

// Only an automatic-start service is started right after installation.
bool StartsAfterInstall(std::uint32_t startType) { return startType == kServiceAutoStart; }

std::string ServiceInstallQuestion(const std::string& displayName) {
    return "Quendrix can't install " + displayName + " service. What do you want to do ?";
}

std::string ServiceStartQuestion(const std::string& displayName) {
    return "Quendrix can't start " + displayName + " service. What do you want to do ?";
}

}  // namespace qx
