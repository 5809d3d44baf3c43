// The package checker (qxpack lint): reads a plain package folder the way
// setup and the builder will, and reports what would go wrong or be passed
// over, one finding per problem with its file and line. It writes nothing.
#pragma once
#include <filesystem>

#include "tools/qxpack/build_form.h"
#include "tools/qxpack/lint_input.h"
#include "tools/qxpack/lint_report.h"

namespace qx::lint {

struct Options {
    // The form the package is built in; FromScript follows BUILDING
    // CURRENTBUILD as the builder does.
    PayloadForm form = PayloadForm::FromScript;
    // Warnings count as errors (qxpack --strict), for authors who ship only
    // packages without a finding.
    bool strict = false;
};

// Adds the findings to *report (sorted by file and line).
void LintPackage(const PlainFiles& plain, const Options& options, Report* report);
Report LintFolder(const std::filesystem::path& folder, const Options& options = Options());

}  // namespace qx::lint
