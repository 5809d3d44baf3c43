/*
 * Tells whether a PE file's bytes list a given export name. Image bounds-checks every
 * little-endian read against the buffer, and Sections turns relative virtual addresses into file
 * offsets through the section table. LibraryExports walks from the first header to the file
 * header, the optional header, the export directory entry, the export directory and its name
 * pointer array. It returns false at the first value it cannot read or finds out of range.
 */
#include "qxexec/library_exports.h"

#include <cstdint>
#include <cstring>

namespace qx {

namespace {

// A library cannot list more names than this; a larger count is damage.
constexpr std::uint32_t kMaxExportNames = 65536;
constexpr std::uint16_t kDllFlag = 0x2000;
// The system's loader takes no image with more sections than this.
constexpr std::uint16_t kMaxSections = 96;

class Image {
public:
    Image(const unsigned char* b, std::size_t n) : b_(b), n_(n) {}

    bool U16(std::size_t at, std::uint16_t* v) const {
        // Written as n_ - at so a huge at cannot wrap at + 2 around. With n_ 10 and at 9 one byte
        // is left, so the read fails.
        if (at > n_ || n_ - at < 2) return false;
        *v = static_cast<std::uint16_t>(b_[at] | b_[at + 1] << 8);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t* v) const {
        if (at > n_ || n_ - at < 4) return false;
        *v = static_cast<std::uint32_t>(b_[at]) | static_cast<std::uint32_t>(b_[at + 1]) << 8 |
             static_cast<std::uint32_t>(b_[at + 2]) << 16 | static_cast<std::uint32_t>(b_[at + 3]) << 24;
        return true;
    }
    // A NUL-terminated name at a file offset equals name.
    bool NameAt(std::size_t at, const std::string& name) const {
        // The byte after the name must be NUL, so a longer export that starts with the name does
        // not match.
        if (at > n_ || n_ - at < name.size() + 1) return false;
        return std::memcmp(b_ + at, name.data(), name.size()) == 0 && b_[at + name.size()] == 0;
    }

private:
    const unsigned char* b_;
    std::size_t n_;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

class Sections {
public:
    Sections(const Image& image, std::size_t table, std::uint16_t count) : image_(image), table_(table), count_(count) {}
    // The file offset of a relative virtual address, or false when no
    // section's file data holds it.
    bool Offset(std::uint32_t rva, std::size_t* offset) const {
        for (std::uint16_t i = 0; i < count_; ++i) {
            // Each section table entry is 40 bytes, and the four fields read lie at 8, 12, 16 and
            // 20 within it.
            const std::size_t at = table_ + static_cast<std::size_t>(i) * 40;
            Section s;
            if (!image_.U32(at + 8, &s.virtualSize) || !image_.U32(at + 12, &s.virtualAddress) ||
                !image_.U32(at + 16, &s.rawSize) || !image_.U32(at + 20, &s.rawOffset))
                return false;
            const std::uint32_t extent = s.rawSize;  // only bytes present in the file count
            // rva is compared first, so the subtraction cannot wrap. With VA 0x1000, raw size
            // 0x200 and raw offset 0x400, rva 0x1080 maps to 0x480 and rva 0x1200 is refused. The
            // offset is not checked against the buffer here; later reads through Image do that.
            if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
                *offset = static_cast<std::size_t>(s.rawOffset) + (rva - s.virtualAddress);
                return true;
            }
        }
        return false;
    }

private:
    const Image& image_;
    std::size_t table_;
    std::uint16_t count_;
};

}  // namespace

bool LibraryExports(const unsigned char* bytes, std::size_t size, const std::string& name) {
    if (!bytes || name.empty()) return false;
    const Image image(bytes, size);
    std::uint16_t mz = 0;
    std::uint32_t peAt = 0, signature = 0;
    if (!image.U16(0, &mz) || mz != 0x5A4D || !image.U32(0x3C, &peAt)) return false;
    if (!image.U32(peAt, &signature) || signature != 0x00004550) return false;
    const std::size_t header = static_cast<std::size_t>(peAt) + 4;
    std::uint16_t sectionCount = 0, optionalSize = 0, characteristics = 0, magic = 0;
    if (!image.U16(header + 2, &sectionCount) || !image.U16(header + 16, &optionalSize) ||
        !image.U16(header + 18, &characteristics))
        return false;
    // The section cap also bounds the loop in Sections::Offset.
    if (!(characteristics & kDllFlag) || sectionCount > kMaxSections) return false;
    const std::size_t optional = header + 20;
    if (!image.U16(optional, &magic)) return false;
    std::size_t directories;
    if (magic == 0x10B)
        directories = optional + 96;  // PE32
    else if (magic == 0x20B)
        directories = optional + 112;  // PE32+
    else
        return false;
    std::uint32_t directoryCount = 0, exportRva = 0;
    // The directory count sits just before the directory array and the export entry is its first
    // slot, so at least one must be declared.
    if (!image.U32(directories - 4, &directoryCount) || directoryCount < 1) return false;
    // The export entry's eight bytes must lie inside the optional header size the file states.
    if (directories + 8 > optional + optionalSize) return false;
    if (!image.U32(directories, &exportRva) || exportRva == 0) return false;

    // The section table starts right after the optional header, at the size the file header
    // declares.
    const Sections sections(image, optional + optionalSize, sectionCount);
    std::size_t exportAt = 0;
    if (!sections.Offset(exportRva, &exportAt)) return false;
    std::uint32_t nameCount = 0, namesRva = 0;
    if (!image.U32(exportAt + 24, &nameCount) || !image.U32(exportAt + 32, &namesRva)) return false;
    // The cap on the name count bounds the loop below.
    if (nameCount == 0 || nameCount > kMaxExportNames) return false;
    std::size_t namesAt = 0;
    if (!sections.Offset(namesRva, &namesAt)) return false;
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        std::uint32_t nameRva = 0;
        std::size_t nameAt = 0;
        if (!image.U32(namesAt + static_cast<std::size_t>(i) * 4, &nameRva)) return false;
        // A name pointer that maps to no section is skipped rather than fatal. Only an unreadable
        // pointer array ends the search with false.
        if (sections.Offset(nameRva, &nameAt) && image.NameAt(nameAt, name)) return true;
    }
    return false;
}

}  // namespace qx
