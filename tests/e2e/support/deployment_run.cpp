/*
 * Helpers for deployment tests. RunWatched starts setup with the given arguments under a
 * visible-window watch and returns the exit code and the windows seen. Joined flattens texts for
 * messages. TempFolder and Installed clear their folders or package on construction and again on
 * destruction, so leftovers of an earlier run neither affect nor outlast a test. TwoFiles
 * describes a package of three pages that installs two files.
 */
#include "support/deployment_run.h"

#include "support/setup_run.h"
#include "support/window_watch.h"

#include <windows.h>

namespace qx::e2e {

DeploymentOutcome RunWatched(const BuiltPackage& built, const std::string& arguments) {
    // The watch is created before setup starts, so windows shown from the very start are recorded.
    VisibleWindowWatch watch;
    SetupRun run(built.folder, nullptr, arguments);
    DeploymentOutcome o;
    // If setup did not start, the outcome is returned with no exit code and no windows.
    if (!run.Started()) return o;
    // Empty if setup has not ended within kDeploymentRunBound.
    o.exitCode = run.Process().WaitForExit(kDeploymentRunBound);
    // The watch is stopped before its list is read.
    watch.Stop();
    o.windows = watch.Seen();
    return o;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    // Each text is followed by a newline, the last included. No texts give an empty string.
    for (const auto& t : texts) all += t + "\n";
    return all;
}

TempFolder::TempFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // A space and the process id follow the name, and the path ends in a backslash.
    path_ = std::string(temp) + name + " " + std::to_string(GetCurrentProcessId()) + "\\";
    RemoveFolderTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveFolderTree(path_); }

Installed::Installed(BuiltPackage built, std::string otherFolder)
    : package_{built.folder}, built_(std::move(built)), other_(std::move(otherFolder)) {
    // Cleaning first removes what an earlier run of the same package left.
    Clean();
}

Installed::~Installed() { Clean(); }

void Installed::Clean() {
    CleanUp(built_);
    if (!other_.empty()) RemoveFolderTree(other_);
}

Installed::PackageGone::~PackageGone() { RemoveFolderTree(folder); }

EnginePackage TwoFiles(const std::string& name, bool silent) {
    EnginePackage pkg;
    pkg.name = name;
    pkg.pages = {"welcome.lcd", "progress.lcd", "complete.lcd"};
    // Silent mode only adds the line "2=Yes" to buildingExtra.
    if (silent) pkg.buildingExtra = "2=Yes\r\n";
    pkg.dataInf = Entry("app.exe", "<InstallDir>") + Entry("guide.txt", "<InstallDir>docs\\");
    // The payload names F0_app.exe and F1_guide.txt follow the same order as the two list entries.
    pkg.payload = {{"F0_app.exe", "app"}, {"F1_guide.txt", "guide"}};
    return pkg;
}

}  // namespace qx::e2e
