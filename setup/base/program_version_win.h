// The version resource of a program file, read through the system folder's
// version.dll (not imported: it is no known DLL).
#pragma once
#include "setup/base/program_version.h"

#include <string>

namespace qx {

// The file version of the fixed part of the resource; not stated when the
// file is missing or carries none.
ProgramVersion ReadProgramVersion(const std::string& path);

}  // namespace qx
