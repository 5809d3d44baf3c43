// qxpack preview <plain-folder> <output-folder> (the Windows build): the
// package built in preview mode once per language file, each walked page by
// page into PNG pictures and an index.html contact sheet.
#pragma once
#include <string>

#include "tools/qxpack/package_builder.h"

namespace qx {

// `programs` carries the setup.exe and qxexec.exe to use (the fallbacks of a
// build). Returns the exit code: 0 when every page was shown without a
// problem, 1 when the sheet lists problems or the package did not build;
// *message says what happened.
int RunPreview(const std::string& plain, const std::string& out, const PackageBuildOptions& programs,
               std::string* message);

}  // namespace qx
