// Writing MSZIP cabinets through a maintained cabinet writer: libgcab in the
// native build, the system's own cabinet library (FCI) in the Windows build,
// which is also the one that can span a set over several cabinets.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/qxpack/payload_plan.h"

namespace qx {

// Whether this build can write split sets.
bool CanWriteCabinetSets();

// One cabinet holding the files in order. An existing cabinet is replaced.
bool WriteCabinet(const std::vector<PayloadFile>& files, const std::filesystem::path& cabinet, std::string* error);

// A set file1.cab, file2.cab, ... written into `folder`, each cabinet naming
// the next and its disk (DISK2, ...); file1.cab holds at most firstRoom
// bytes, every later one at most room. *cabinets gets the number written.
bool WriteCabinetSet(const std::vector<PayloadFile>& files, const std::filesystem::path& folder,
                     std::uint64_t firstRoom, std::uint64_t room, int* cabinets, std::string* error);

}  // namespace qx
