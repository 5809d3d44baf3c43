// Cabinet entry names and stamps from a hostile cabinet: the flat name must
// stay inside the destination folder whatever the entry says.
#include "setup/payload/cabinet_entry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint16_t date = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    const std::uint16_t time = static_cast<std::uint16_t>(data[2] | data[3] << 8);
    qx::DosStamp stamp;
    if (qx::DecodeDosDateTime(date, time, &stamp)) {
        if (stamp.month < 1 || stamp.month > 12 || stamp.day < 1 || stamp.day > 31 || stamp.hour > 23 ||
            stamp.minute > 59 || stamp.second > 59)
            std::abort();
    }
    const std::string name(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string flat = qx::FlatEntryName(name);
    if (flat.find_first_of("\\/:") != std::string::npos || flat == "." || flat == ".." ||
        flat.find('\0') != std::string::npos)
        std::abort();
    if (!flat.empty() && (flat.back() == '.' || flat.back() == ' ')) std::abort();
    // Flattening what is already flat changes nothing.
    if (qx::FlatEntryName(flat) != flat) std::abort();
    std::string folder, file;
    qx::SplitCabinetPath(name, &folder, &file);
    if (folder + file != name) std::abort();
    return 0;
}
