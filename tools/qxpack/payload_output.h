// Writes the planned payload into the package in its form: file1.cab, the
// DiskImage1 folder, or a split set over disk folders.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/qxpack/build_form.h"
#include "tools/qxpack/payload_plan.h"

namespace qx {

inline constexpr const char* kDiskImageFolder = "DiskImage1";

// Where setup and the package files go: the output folder itself, or its
// Disk1 folder for a split set.
std::filesystem::path PackageFolderOf(const std::filesystem::path& output, PayloadForm form);

// Removes what an earlier build of another form or size left in the output
// (cabinets, DiskImage1, disk folders): a stale DiskImage1 beside a new
// file1.cab, for one, would make setup ignore the cabinet.
bool RemoveStalePayload(const std::filesystem::path& output, std::string* error);

struct SplitSettings {
    std::uint64_t diskSize = 0;
    std::uint64_t reserve = 0;  // kept free on the first disk, for setup.exe
};

// *disks gets the number of disks written (1 for the unsplit forms).
bool WritePayload(const PayloadPlan& plan, PayloadForm form, const SplitSettings& split,
                  const std::filesystem::path& output, int* disks, std::string* error);

}  // namespace qx
