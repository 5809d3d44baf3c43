/*
 * Writes the planned payload in one of three forms. PackageFolderOf names where the package files
 * go, and RemoveStalePayload clears what an earlier build of any form left. WritePayload then
 * writes file1.cab, a DiskImage1 folder, or a split set. In a split set the first disk also
 * carries the loose files in its DiskImage1, and each later cabinet is moved into a disk folder of
 * its own.
 */
#include "tools/qxpack/payload_output.h"

#include <system_error>

#include "tools/qxpack/cabinet_writer.h"

namespace fs = std::filesystem;

namespace qx {

namespace {

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Needs at least one character between prefix and suffix, all of them digits, and matching is
// case-sensitive: "file12.cab" and "Disk3" match, while "file.cab" and "disk3" do not.
bool IsNumbered(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool CopyInto(const std::vector<PayloadFile>& files, const fs::path& folder, std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot create " + folder.string() + ": " + ec.message());
    for (const auto& f : files) {
        // overwrite_existing lets a rebuild replace files left in an existing folder; the first
        // failing copy stops the loop.
        fs::copy_file(f.source, folder / f.name, fs::copy_options::overwrite_existing, ec);
        if (ec) return Fail(error, "cannot copy " + f.source.string() + " to " + (folder / f.name).string() + ": " +
                                       ec.message());
    }
    return true;
}

// Sums the sizes of regular files below folder; entries whose size cannot be read are skipped, and
// an iteration error ends the walk with the total so far.
std::uint64_t FolderBytes(const fs::path& folder) {
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            auto size = it->file_size(sizeError);
            if (!sizeError) total += size;
        }
    }
    return total;
}

bool WriteSplitSet(const PayloadPlan& plan, const SplitSettings& split, const fs::path& output, int* disks,
                   std::string* error) {
    const fs::path first = PackageFolderOf(output, PayloadForm::Split);
    // The loose texts and resources are read from DiskImage1 of the first
    // disk in a split package.
    if (!CopyInto(plan.loose, first / kDiskImageFolder, error)) return false;
    if (split.diskSize < kMinimumCabinetRoom)
        return Fail(error, "a disk of " + std::to_string(split.diskSize) + " bytes cannot hold a cabinet; give --disk-size "
                                                                            "of at least " +
                               std::to_string(kMinimumCabinetRoom));
    // FolderBytes runs after the loose files are copied, so the first cabinet's room leaves space
    // for them and for the package files already in the first disk folder.
    std::uint64_t firstRoom = 0;
    if (!FirstCabinetRoom(split.diskSize, FolderBytes(first), split.reserve, &firstRoom, error)) return false;
    // Each later cabinet gets a whole disk, capped at kMaximumCabinetRoom.
    const std::uint64_t room = split.diskSize < kMaximumCabinetRoom ? split.diskSize : kMaximumCabinetRoom;
    int cabinets = 0;
    if (!WriteCabinetSet(plan.entries, first, firstRoom, room, &cabinets, error)) return false;
    // All cabinets were written on the first disk; each later one moves to
    // its own disk, where setup asks for it in the same drive.
    for (int disk = 2; disk <= cabinets; ++disk) {
        const fs::path folder = output / DiskFolderName(disk);
        std::error_code ec;
        fs::create_directories(folder, ec);
        // rename runs only when the folder was created; either failure is reported against that
        // cabinet, and cabinet 1 stays in the first disk folder.
        if (!ec) fs::rename(first / CabinetFileName(disk), folder / CabinetFileName(disk), ec);
        if (ec) return Fail(error, "cannot move " + CabinetFileName(disk) + " to " + folder.string() + ": " + ec.message());
    }
    *disks = cabinets;
    return true;
}

}  // namespace

fs::path PackageFolderOf(const fs::path& output, PayloadForm form) {
    return form == PayloadForm::Split ? output / DiskFolderName(1) : output;
}

bool RemoveStalePayload(const fs::path& output, std::string* error) {
    std::error_code ec;
    std::vector<fs::path> stale;
    // Matches are collected first and removed after the walk, so the directory being iterated is
    // not changed under it.
    for (fs::directory_iterator it(output, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsNumbered(name, "file", ".cab") || name == kDiskImageFolder || IsNumbered(name, "Disk", ""))
            stale.push_back(it->path());
    }
    if (ec) return Fail(error, "cannot read the output folder " + output.string() + ": " + ec.message());
    for (const auto& p : stale) {
        fs::remove_all(p, ec);
        if (ec) return Fail(error, "cannot remove " + p.string() + " left by an earlier build: " + ec.message());
    }
    return true;
}

bool WritePayload(const PayloadPlan& plan, PayloadForm form, const SplitSettings& split, const fs::path& output,
                  int* disks, std::string* error) {
    *disks = 1;
    switch (form) {
    case PayloadForm::Cabinet: {
        // The loose files (texts and page resources) first: setup unpacks
        // them before the pages show, and the library then stops decoding
        // where the entries begin, which the file walk takes later in list
        // order straight into their destinations.
        std::vector<PayloadFile> all = plan.loose;
        all.insert(all.end(), plan.entries.begin(), plan.entries.end());
        return WriteCabinet(all, output / "file1.cab", error);
    }
    case PayloadForm::DiskImage: {
        // Entries are copied before loose files, so when a loose file shares a name with an entry,
        // the loose file is the one left in DiskImage1.
        if (!CopyInto(plan.entries, output / kDiskImageFolder, error)) return false;
        return CopyInto(plan.loose, output / kDiskImageFolder, error);
    }
    case PayloadForm::Split:
        return WriteSplitSet(plan, split, output, disks, error);
    // Reached with FromScript or any other form not resolved to one of the three.
    default:
        return Fail(error, "no payload form chosen");
    }
}

}  // namespace qx
