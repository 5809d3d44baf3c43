// Runs of setup.exe as a deployment tool makes them: the run watched for any
// visible window from before the process exists until it ends, the package,
// its installation and the test's own files removed however the test ends.
#pragma once
#include "support/engine_package.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qx::e2e {

constexpr std::chrono::milliseconds kDeploymentRunBound{40000};

struct DeploymentOutcome {
    std::optional<DWORD> exitCode;
    std::vector<std::string> windows;  // every window that showed during the run
};

// Runs setup with these arguments while every new visible window is watched,
// from before the process exists until it has ended.
DeploymentOutcome RunWatched(const BuiltPackage& built, const std::string& arguments = "");

// One text per line, for failure messages.
std::string Joined(const std::vector<std::string>& texts);

// A folder of the Windows temporary folder (for a run log, say); gone again
// when the test ends, however it ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Removes what the package installs (and another folder, when given) before
// the run and after it, and the package itself at the end.
class Installed {
public:
    explicit Installed(BuiltPackage built, std::string otherFolder = "");
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    const BuiltPackage& Built() const { return built_; }

private:
    void Clean();
    struct PackageGone {
        std::string folder;
        ~PackageGone();
    };
    PackageGone package_;
    BuiltPackage built_;
    std::string other_;
};

// app.exe and docs\guide.txt, through welcome, progress and complete pages;
// silent as BUILDING 2=Yes when asked.
EnginePackage TwoFiles(const std::string& name, bool silent);

}  // namespace qx::e2e
