// Where qxpack finds the setup.exe and qxexec.exe it puts into every package
// when none is given on its command line.
#pragma once
#include <filesystem>
#include <string>

namespace qx {

// The program named `name` (setup.exe, qxexec.exe) that was built with the
// builder: beside the builder program (a distribution of the tools), in the
// Windows build tree the builder itself lies in (build/win/tools/qxpack/
// beside build/win/setup/), or in the Windows build configured beside a
// native builder (windowsBuild, set at configure time). `buildSub` is the
// program's folder in a build tree ("setup", "qxexec"). Empty when none.
std::string ProgramBuiltBeside(const std::filesystem::path& builderProgram, const std::string& name,
                               const std::string& buildSub, const std::string& windowsBuild);

}  // namespace qx
