// The maintenance program travels in every package: the uninstall
// registration copies qxexec.exe from where setup unpacked the payload into
// the Windows folder, and the uninstall entry, the "/M" entry and upgrades
// all start it from there. It travels as a loose file under its own name.
#pragma once
#include <filesystem>
#include <string>

#include "tools/qxpack/payload_plan.h"

namespace qx {

inline constexpr const char* kMaintenanceProgramName = "qxexec.exe";

// Adds the given qxexec.exe to the plan's loose files. Without one, a
// qxexec.exe that the plain folder's payload\ holds travels as it is, else
// the fallback (the one beside the builder), else the plan gets a warning:
// such a package installs a product that cannot be removed. False (with a
// message) when the given file is missing, is not a Windows program, or
// clashes with a different payload\qxexec.exe.
bool AddMaintenanceProgram(const std::string& given, const std::string& fallback, PayloadPlan* plan,
                           std::string* error);

// qxexec.exe beside the builder program (as a distribution of the tools
// lays them out), or empty.
std::string MaintenanceProgramBeside(const std::filesystem::path& builderProgram);

}  // namespace qx
