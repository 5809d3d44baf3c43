/*
 * Puts the maintenance program into a payload plan's loose files and finds the copy laid out
 * beside the builder. AddMaintenanceProgram prefers the given file, then a qxexec.exe already
 * among the loose files, then the fallback. It checks a chosen file before adding it under the
 * fixed name.
 */
#include "tools/qxpack/maintenance_program.h"

#include <cctype>
#include <system_error>

#include "tools/qxpack/setup_program.h"

namespace fs = std::filesystem;

namespace qx {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool AddMaintenanceProgram(const std::string& given, const std::string& fallback, PayloadPlan* plan,
                           std::string* error) {
    const PayloadFile* present = nullptr;
    for (const auto& f : plan->loose)
        if (SameName(f.name, kMaintenanceProgramName)) present = &f;
    if (given.empty() && !present && !fallback.empty()) return AddMaintenanceProgram(fallback, "", plan, error);
    if (given.empty()) {
        if (!present)
            plan->warnings.push_back(
                "the package ships no qxexec.exe (give --maintenance-program, or put it beside qxpack or into "
                "payload\\): the product it installs cannot be removed or modified from the list of installed "
                "programs");
        return true;
    }
    const fs::path source(given);
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        if (error) *error = "the maintenance program " + given + " is missing";
        return false;
    }
    // Anything else would be copied over the Windows folder's maintenance
    // program and break every installed product.
    if (!IsWindowsProgram(source)) {
        if (error) *error = "the maintenance program " + given + " is not a Windows program";
        return false;
    }
    if (present) {
        // The same file reached by two paths is accepted without adding a second entry.
        if (fs::equivalent(present->source, source, ec)) return true;
        if (error)
            *error = "two maintenance programs: " + present->source.string() + " in payload\\ and " + given +
                     "; keep one";
        return false;
    }
    // The file travels under the fixed name whatever its source is called, e.g. build/out/qx.exe
    // becomes qxexec.exe.
    plan->loose.push_back({source, kMaintenanceProgramName});
    return true;
}

std::string MaintenanceProgramBeside(const fs::path& builderProgram) {
    std::error_code ec;
    const fs::path beside = builderProgram.parent_path() / kMaintenanceProgramName;
    return fs::is_regular_file(beside, ec) ? beside.string() : std::string();
}

}  // namespace qx
