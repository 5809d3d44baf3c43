#include "package_fixture.h"

#include "engine_package.h"

#include "tools/qxpack/file_list.h"
#include "tools/qxpack/package_builder.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace qx::e2e {

// The drive letter is simply put in front and the slashes are flipped, so "/home/b/out" becomes
// "Z:\home\b\out"; the input is expected to start with '/'.
std::string WinePath(const std::string& unixPath) {
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string SetupExePath() { return WinePath(QX_BINARY_DIR) + "\\setup\\setup.exe"; }

std::string BuiltMaintenanceProgram() { return WinePath(QX_BINARY_DIR) + "\\qxexec\\qxexec.exe"; }

// CreateDirectoryA makes one level only, so the parent is made first. A folder that already exists
// only makes the call fail, and the path is returned anyway, ending in a backslash so file names
// can be appended.
std::string ArtifactFolder(const std::string& sub) {
    std::string folder = WinePath(QX_BINARY_DIR) + "\\artifacts";
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += "\\" + sub;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

// Reads in 64 KiB chunks until fread returns 0. A file that cannot be opened gives an empty
// string, which looks the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // Unlike reading, a failed open throws, so a package that cannot be written stops the test.
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// INVALID_FILE_ATTRIBUTES covers a missing path; otherwise the directory bit tells a file from a
// folder.
bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The process id keeps test processes apart and the static counter keeps calls within one process
// apart, e.g. "%TEMP%qxe2e_412_3_demo_plain\". The name begins with "qx", so it matches the qx*
// pattern that WorkFolders lists.
std::string FreshFolder(const std::string& name) {
    static std::atomic<int> counter{0};
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "qxe2e_" + std::to_string(GetCurrentProcessId()) + "_" +
                         std::to_string(counter++) + "_" + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Makes each folder on the way to a relative file path, one backslash at a time: for
// "payload\a\b.txt" it makes root+"payload", then root+"payload\a". The last part is taken to be
// the file and is never made.
void EnsureParents(const std::string& root, const std::string& relative) {
    std::size_t pos = 0;
    while ((pos = relative.find('\\', pos)) != std::string::npos) {
        CreateDirectoryA((root + relative.substr(0, pos)).c_str(), nullptr);
        ++pos;
    }
}

// Runs that look at other things than the payload still need one that setup
// can unpack: every entry of the file list without a file of its own in the
// plain package gets a small stand-in under payload\.
void AddStandInPayload(PlainPackage& plain) {
    std::vector<FileListEntry> list;
    std::string error;
    if (!ReadFileList(plain.dataInf, &list, &error)) return;  // the builder reports it
    for (const auto& e : list) {
        if (!e.NeedsPayload()) continue;
        const std::string numbered = std::string("payload\\") + PayloadName(e);
        const std::string plainName = "payload\\" + e.fileName;
        // A payload the caller gave under either name is kept; only missing ones are filled, so
        // given files are never overwritten.
        if (plain.files.count(numbered) || plain.files.count(plainName)) continue;
        plain.files[plainName] = "stand-in payload for " + e.sourceLine + "\r\n";
    }
}

}  // namespace

std::string BuildTestPackage(const std::string& name, const PlainPackage& given) {
    PlainPackage plain = given;
    AddStandInPayload(plain);
    // The plain folder is what a package author hands to the builder.
    std::string source = FreshFolder(name + "_plain");
    WriteFileBytes(source + "setup.inf", plain.setupInf);
    WriteFileBytes(source + "data.inf", plain.dataInf);
    for (const auto& f : plain.files) {
        EnsureParents(source, f.first);
        WriteFileBytes(source + f.first, f.second);
    }
    std::string folder = FreshFolder(name);
    PackageBuildOptions options;
    options.inputFolder = source;
    options.outputFolder = folder;
    options.lint = plain.lint;
    options.maintenanceProgram = plain.maintenanceProgram;
    options.diskSize = plain.diskSize;
    std::string error;
    PackageBuildResult result;
    const bool built = BuildPackage(options, &error, &result);
    // The plain folder has served its purpose: only the built one is run.
    RemoveFolderTree(source);
    if (!built) throw std::runtime_error("package builder: " + error);
    // For a split set the builder reports the first disk's folder, and that replaces the output
    // folder; other forms run from the output folder itself.
    if (plain.diskSize != 0 && !result.packageFolder.empty()) {
        folder = result.packageFolder;
        if (folder.back() != '\\') folder += '\\';
    }
    // FALSE lets the copy overwrite a setup.exe that is already there.
    if (!CopyFileA(SetupExePath().c_str(), (folder + "setup.exe").c_str(), FALSE))
        throw std::runtime_error("cannot copy " + SetupExePath());
    return folder;
}

// extraSections are appended after SYSTEM, so a caller adds whole sections, each with its own
// [NAME] line and CRLF endings.
std::string MinimalSetupInf(const std::string& extraSections) {
    std::string text =
        "[APPINFO]\r\na1=Trombela\r\na2=2.0\r\na3={6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}\r\n"
        "a4=<ProgramFilesFolder>\\Morvaine\\Trombela\r\na19=Morvaine Software\r\nLanguage=English\r\n"
        "[DIALOGLIST]\r\nTOTAL1=0\r\n[BUILDING]\r\nCURRENTBUILD=Compressed\r\n"
        // Any system, processor, memory, screen and colours.
        "[SYSTEM]\r\nos0=Yes\r\nos1=Yes\r\nos2=Yes\r\nos3=Yes\r\nos4=Yes\r\nos5=Yes\r\nos6=Yes\r\nos7=Yes\r\n"
        "1=All Processors\r\n2=Any\r\n3=checkSCREEN\r\n4=Any colors\r\n";
    return text + extraSections;
}

// A single file-list entry of two CRLF lines, whose destination is <InstallDir>.
std::string MinimalDataInf() {
    return "C:\\Build\\Trombela\\trombela.exe\r\nDestination Computer\\<InstallDir>*0*0*0|Program Files\r\n";
}

}  // namespace qx::e2e
