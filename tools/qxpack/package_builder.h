// Turns a plain package folder (setup.inf, data.inf, theme, languages, payload)
// into the folder that setup is started from: the two scripts encrypted with
// the package key as setup.nsx and data.nsx, the payload in its form (see
// payload_plan.h for where a plain folder keeps it), everything else copied
// as it is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/qxpack/build_form.h"
#include "tools/qxpack/code_signing.h"

namespace qx {

struct PackageBuildOptions {
    std::string inputFolder;   // the plain package folder
    std::string outputFolder;  // created if missing; existing files are replaced
    PayloadForm form = PayloadForm::FromScript;
    // Split sets only: the size of one disk, and the room kept free on the
    // first disk beside the package files (for setup.exe).
    std::uint64_t diskSize = 0;
    std::uint64_t firstDiskReserve = 0;
    // The qxexec.exe to ship (see maintenance_program.h); empty: the one
    // the plain folder's payload\ holds, else the fallback (qxpack's own
    // finds it beside itself).
    std::string maintenanceProgram;
    std::string maintenanceProgramFallback;
    // The setup.exe put beside the scripts (see setup_program.h); empty: a
    // setup.exe at the top of the plain folder, else the fallback.
    std::string setupProgram;
    std::string setupProgramFallback;
    // The package checker runs first; its errors stop the build. Tests that
    // build deliberately broken packages turn it off (qxpack --no-lint).
    bool lint = true;
    // With a certificate, every program of the package is signed (see
    // code_signing.h).
    SigningOptions signing;
    // The checker's warnings stop the build as well (qxpack --strict).
    bool strict = false;
};

// What a build made, for the builder's report.
struct PackageBuildResult {
    PayloadForm form = PayloadForm::FromScript;
    std::string packageFolder;  // where setup.exe goes (Disk1 of a split set)
    int disks = 1;
    int payloadFiles = 0, looseFiles = 0;
    std::vector<std::string> warnings;  // the plan's, when the checker did not run
    // The programs the package got (empty: none), for the builder to say
    // which it used.
    std::string setupProgram;
    std::string maintenanceProgram;
    // The checker's findings, one "file:line: warning: text" line each.
    std::vector<std::string> lintLines;
};

// Names of the package items the builder treats specially.
inline constexpr const char* kPlainScript = "setup.inf";
inline constexpr const char* kPlainDataScript = "data.inf";
inline constexpr const char* kEncryptedScript = "setup.nsx";
inline constexpr const char* kEncryptedDataScript = "data.nsx";

// Builds the package; on failure returns false with a message for the user in
// *error (when given). A failure can leave a partly written output folder.
bool BuildPackage(const PackageBuildOptions& options, std::string* error, PackageBuildResult* result = nullptr);

// Encrypts one plain script into the package's .nsx form. Raises
// FileCryptError with the cipher's message when a file cannot be read or
// written. Used by BuildPackage and by tests that make broken package variants.
void EncryptScript(const std::string& plainPath, const std::string& nsxPath);

}  // namespace qx
