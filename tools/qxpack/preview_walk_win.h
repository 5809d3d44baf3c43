// The walk of a preview: setup.exe started in a package built in preview
// mode, each page of the expected order pictured as it shows and moved on
// from through its own controls (found by the window ids setup gives them in
// creation order, so the walk needs no texts of any language).
#pragma once
#include <string>
#include <vector>

#include "tools/qxpack/preview_plan.h"

namespace qx {

// `package` ends with a backslash; `layouts` are the pages in the order setup
// shows them (askuser.lcd first when `language` is given, which the walk
// chooses there). Pictures go into outFolder as <label>-<nn>.png.
PreviewWalk WalkPreview(const std::string& package, const std::vector<std::string>& layouts,
                        const std::string& language, const std::string& outFolder, const std::string& label);

}  // namespace qx
