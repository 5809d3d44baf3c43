/*
 * Starts setup.exe with a trace monitor listening, and clears away the work folders the run leaves
 * in the temporary folder. The constructor lists the %TEMP%\qx* folders before anything starts.
 * The destructor kills the process, stops the monitor and removes only the folders that were not
 * in that list, so folders that existed earlier stay.
 */
#include "setup_run.h"

#include "package_fixture.h"

#include <windows.h>

#include <utility>

namespace qx::e2e {

// Lists folders only, each with a trailing backslash, which RemoveTree expects; files that match
// qx* are skipped.
std::set<std::string> WorkFolders() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::set<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((std::string(temp) + "qx*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found.insert(std::string(temp) + data.cFileName + "\\");
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

SetupRun::SetupRun(const std::string& packageFolder, TraceMonitor::LineSink sink, const std::string& arguments,
                   const std::string& workingFolder) {
    foldersBefore_ = WorkFolders();
    // The monitor starts before setup. If it cannot start, setup is never launched and Started
    // stays false.
    if (!monitor_.Start(std::move(sink))) return;
    started_ = process_.Start(packageFolder + "setup.exe", workingFolder.empty() ? packageFolder : workingFolder,
                              arguments);
}

namespace {

// Depth first: a folder's contents go before the folder itself, because RemoveDirectoryA removes
// only empty folders. Failures along the way are ignored.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(folder + name + "\\");
            else DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

SetupRun::~SetupRun() {
    // The process is killed and the monitor stopped before any folder is removed.
    process_.Kill();
    monitor_.Stop();
    // A later run within the same second must get a folder of its own.
    for (const auto& f : NewWorkFolders()) RemoveTree(f);
}

std::vector<std::string> SetupRun::NewWorkFolders() const {
    std::vector<std::string> fresh;
    for (const auto& f : WorkFolders())
        if (!foldersBefore_.count(f)) fresh.push_back(f);
    return fresh;
}

}  // namespace qx::e2e
