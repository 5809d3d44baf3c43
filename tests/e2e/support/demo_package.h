// The bundled demo package, built as tools/demo.sh builds it: demo/package
// copied to a plain folder, the envelope program put in its payload\ (so it
// travels in file1.cab as the file list's entry), the builder run, setup.exe
// copied beside the result.
#pragma once
#include <string>

namespace qx::e2e {

struct DemoBuild {
    std::string package;       // the package folder, with backslash
    std::string programBytes;  // the envelope program as it went into the payload
    std::string error;         // why the build failed; empty when it worked
};

// `tag` keeps the folders of two tests apart.
DemoBuild BuildDemoPackage(const std::string& tag);

}  // namespace qx::e2e
