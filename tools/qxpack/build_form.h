// The three forms a package's payload can take, how the builder picks one,
// and how a split set is laid over disks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qx {

enum class PayloadForm {
    FromScript,  // decided by the setup script's BUILDING CURRENTBUILD
    Cabinet,     // file1.cab beside setup, unpacked into the work folder at start
    DiskImage,   // DiskImage1\ beside setup, the files as they are
    Split,       // file1.cab, file2.cab, ... one per disk, unpacked at installation
};

// "cabinet", "diskimage" or "split"; false for anything else.
bool ParsePayloadForm(const std::string& text, PayloadForm* form);
const char* PayloadFormName(PayloadForm form);

// The form the builder uses. setup itself tells only split sets apart by the
// script (CURRENTBUILD exactly "Split Files"); the other two by what lies
// beside it. So a requested form must agree with the script about splitting;
// without a request, "Disk Image" means a disk image and anything else a
// cabinet.
bool ResolvePayloadForm(PayloadForm requested, const std::string& currentBuild, PayloadForm* form,
                        std::string* error);

// "1457664", "1440k", "700M", "4G" (k, M and G are powers of 1024); false
// for anything else or a size of 0.
bool ParseByteSize(const std::string& text, std::uint64_t* bytes);

// Disk n of a split set (from 1): its folder in the build output, its
// cabinet and the name the disk prompt shows.
std::string DiskFolderName(int disk);
std::string CabinetFileName(int disk);
std::string DiskLabel(int disk);

// The smallest room a cabinet of a split set may have: one full data block
// of the cabinet format with its headers.
constexpr std::uint64_t kMinimumCabinetRoom = 64 * 1024;
// A cabinet counts its entries in 16 bits.
constexpr std::size_t kMaxCabinetFiles = 65535;
// The cabinet format counts a cabinet's size in 31 bits.
constexpr std::uint64_t kMaximumCabinetRoom = 0x7FFFFFFF;

// Room for the first cabinet: the disk size less the package files that
// travel on the first disk and the room kept free there (for setup.exe).
// False with a message when it leaves less than kMinimumCabinetRoom.
bool FirstCabinetRoom(std::uint64_t diskSize, std::uint64_t firstDiskFiles, std::uint64_t reserve,
                      std::uint64_t* room, std::string* error);

}  // namespace qx
