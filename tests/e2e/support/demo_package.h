// The bundled demo package, built as tools/demo.sh builds it: demo/package
// copied to a plain folder, the envelope program put in its payload\ (so it
// travels in file1.cab as the file list's entry), the builder run, setup.exe
// copied beside the result.
#pragma once
#include <string>

namespace qx::e2e {

// The demo's product code (demo/package/setup.inf, APPINFO a3).
constexpr const char* kDemoCode = "{6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}";

struct DemoBuild {
    std::string package;       // the package folder, with backslash
    std::string programBytes;  // the envelope program as it went into the payload
    std::string error;         // why the build failed; empty when it worked
};

// `tag` keeps the folders of two tests apart; a `method` other than empty
// is written as the script's APPINFO METHOD ("Ask User" offers the
// languages).
DemoBuild BuildDemoPackage(const std::string& tag, const std::string& method = "");

// What an earlier installation of the demo left, removed: its maker's folder
// and key, its log, shortcuts and list entry, so a test sees only its own run.
void RemoveDemoTraces();

}  // namespace qx::e2e
