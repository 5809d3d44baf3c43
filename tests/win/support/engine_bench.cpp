/*
 * Gives each engine test its own work, install and installer folders below the temporary folder,
 * and a CQXEngine set up as a real run would leave it. EngineBench's constructor resets the
 * process-wide qx globals, makes the folders, and copies their paths into the globals and into the
 * engine's values and members. The destructor tears all of this down. Tests fill the work folder
 * through WriteFileList and WritePayload, run engine operations, then read the log back through
 * LogLines.
 */
#include "engine_bench.h"

#include "setup/controller/globals.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace enginetest {

std::string TempFolder() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string folder = temp;
    // Appends a backslash only when one is missing, so callers can append names directly.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string FreshFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    const std::string folder = TempFolder() + "qxeng_" + std::to_string(GetCurrentProcessId()) + "_" +
                               std::to_string(counter++) + "_" + tag + "\\";
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void RemoveTree(const std::string& folder) {
    // Files are deleted while the folder is being enumerated, and subfolders are emptied
    // recursively. Read-only files get normal attributes first so that DeleteFileA can remove
    // them. RemoveDirectoryA comes last and only succeeds on an emptied folder.
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

bool IsFile(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Splits only on CR LF: "a\r\nb" gives {"a", "<unterminated>b"}, and a lone LF stays inside
    // its line.
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    if (start < text.size()) lines.push_back("<unterminated>" + text.substr(start));
    return lines;
}

EngineBench::EngineBench() {
    using namespace qx;
    // These globals are process-wide, so each flag is reset here; otherwise an earlier test in the
    // same process would leave its state behind.
    g_RunFinished = -1;
    g_CancelRequested = 0;
    g_PreviewMode = 0;
    g_DiskImageMode = 0;
    g_SplitFilesMode = 0;
    g_FileActionsPending = 0;
    g_MergeModulesPending = 0;
    g_MinimalSetup = 0;
    g_MinimalFeatureList.clear();
    g_FeatureCount = 0;
    work = FreshFolder("work");
    workName = work.substr(TempFolder().size(), work.size() - TempFolder().size() - 1);
    install = FreshFolder("install");
    installer = FreshFolder("installer");
    g_WorkFolderName = workName;
    g_InstallDir = install;
    g_DefaultInstallDir = install;
    g_ProductCode = "{ENGINE-TEST}";
    engine.SetValue(kValueProductName, "Trombela");
    engine.SetValue(kValueInstallDir, install);
    engine.SetValue(kValueTempFolder, TempFolder());
    engine.SetValue(kValueWorkFolderName, workName);
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    engine.SetValue(kValueWindowsFolder, windows);
    // The work folder is also the engine's source folder, so payload files land beside data.inf.
    engine.m_SourceFolder = work;
    engine.m_InstallerFolder = installer;
    engine.m_LogPath = installer + "uninstall.log";
    engine.m_OsName = "VIS";
}

EngineBench::~EngineBench() {
    engine.CloseRunLog();
    engine.RemoveBackups();
    RemoveTree(work);
    RemoveTree(install);
    RemoveTree(installer);
}

void EngineBench::WriteFileList(const std::string& text) const { WriteBytes(work + "data.inf", text); }

void EngineBench::WritePayload(int index, const std::string& name, const std::string& bytes) const {
    WriteBytes(qx::PayloadPath(engine.m_SourceFolder, index, name), bytes);
}

std::vector<std::string> EngineBench::LogLines() const { return Lines(ReadBytes(engine.m_LogPath)); }

}  // namespace enginetest
