// Packages for end-to-end runs: a plain package folder is written from texts
// and turned into a distributable one by the package builder, with setup.exe
// copied in, all in a fresh folder below the Windows temporary folder.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace qx::e2e {

// A Unix path given at build time, as Wine shows it (drive Z:).
std::string WinePath(const std::string& unixPath);
std::string SetupExePath();
// The maintenance program of this build.
std::string BuiltMaintenanceProgram();
std::string ArtifactFolder(const std::string& sub);

struct PlainPackage {
    std::string setupInf;
    std::string dataInf;
    // Further files of the plain folder, by relative path.
    std::map<std::string, std::string> files;
    // The builder checks the package first and refuses one with errors; a run
    // that needs a deliberately broken package turns the check off.
    bool lint = true;
    // The qxexec.exe the package ships (qxpack --maintenance-program); empty: none.
    std::string maintenanceProgram;
    // A split set (CURRENTBUILD=Split Files): the bytes of one disk.
    std::uint64_t diskSize = 0;
};

// Builds the package and returns its folder (with trailing backslash). Each
// entry of the file list without a payload file in `files` (as
// "payload\F<i>_<name>" or "payload\<name>") gets a small stand-in, so
// setup can unpack the payload. The form follows BUILDING CURRENTBUILD:
// MinimalSetupInf makes a compressed package (file1.cab). A split set's
// folder is its first disk (Disk1\ of the build, Disk2\ and on beside it).
std::string BuildTestPackage(const std::string& name, const PlainPackage& plain);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// The minimal scripts most runs need; CRLF lines as authoring tools write them.
std::string MinimalSetupInf(const std::string& extraSections = "");
std::string MinimalDataInf();

}  // namespace qx::e2e
