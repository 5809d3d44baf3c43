/*
 * Reads a cabinet's fixed header, its optional reserve sizes, its folder table and its entry
 * table, checking each against the cabinet's size, and returns a verdict with its reason.
 * kDeclined covers cabinets whose structure this reader does not handle (another version, a
 * cabinet of a set, another compression, entries continued across cabinets or out of order);
 * kDamaged covers headers that contradict themselves or the size. On kTaken the Layout holds the
 * folders in table order and the entries ordered by folder, then by offset, as a front-to-back
 * decode of each folder needs them.
 */
#include "setup/payload/cabinet_layout.h"

#include "setup/base/table_limits.h"

#include <cstring>

namespace qx::cabinet {

namespace {

// Fixed record sizes: the header, a folder without its reserve, and an entry without its name.
constexpr std::size_t kHeaderBytes = 36;
constexpr std::size_t kFolderBytes = 8;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint16_t kHasPrevious = 0x0001;
constexpr std::uint16_t kHasNext = 0x0002;
constexpr std::uint16_t kHasReserve = 0x0004;
// Entry folder indexes at and above this say the entry continues from or
// into another cabinet of a set.
constexpr std::uint16_t kFirstContinuedIndex = 0xFFFD;

Verdict Say(Verdict verdict, std::string* why, const char* text) {
    if (why) *why = text;
    return verdict;
}

// The NUL-terminated name at `offset`; false when no NUL comes within the
// bound or before the end.
bool ReadName(SourceWindow& source, std::uint64_t offset, std::string* name, std::uint64_t* after) {
    const std::uint64_t size = source.Size();
    if (offset >= size) return false;
    const std::uint64_t left = size - offset;
    constexpr std::size_t kMaxName = kMaxCabinetNameBytes + 1;
    // The span is the name limit plus one byte for the NUL, or less near the end: with 10 bytes
    // left the span is 10, and a span holding no NUL is refused.
    const std::size_t span = left <= kMaxName ? static_cast<std::size_t>(left) : kMaxName;
    const std::uint8_t* p = source.Bytes(offset, span);
    if (!p) return false;
    const void* nul = std::memchr(p, 0, span);
    if (!nul) return false;
    const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p);
    name->assign(reinterpret_cast<const char*>(p), length);
    *after = offset + length + 1;
    return true;
}

}  // namespace

Verdict ReadLayout(SourceWindow& source, Layout* layout, std::string* why) {
    *layout = Layout();
    const std::uint64_t size = source.Size();
    // A source shorter than the fixed header yields no bytes and counts as no signature.
    const std::uint8_t* h = source.Bytes(0, kHeaderBytes);
    if (!h || std::memcmp(h, "MSCF", 4) != 0) return Say(Verdict::kDamaged, why, "no cabinet signature");
    const std::uint32_t length = Le32(h + 8);
    const std::uint32_t entriesAt = Le32(h + 16);
    const std::uint8_t minor = h[24], major = h[25];
    const std::uint16_t folderCount = Le16(h + 26);
    const std::uint16_t entryCount = Le16(h + 28);
    const std::uint16_t flags = Le16(h + 30);
    if (length < kHeaderBytes) return Say(Verdict::kDamaged, why, "the cabinet's stated length is too small");
    if (length > size) return Say(Verdict::kDamaged, why, "the cabinet is shorter than its header says");
    // Only version 1.3 is taken; the minor byte comes before the major.
    if (major != 1 || minor != 3) return Say(Verdict::kDeclined, why, "another version of the format");
    if (flags & (kHasPrevious | kHasNext)) return Say(Verdict::kDeclined, why, "a cabinet of a set");
    if (folderCount > kMaxCabinetFolders) return Say(Verdict::kDeclined, why, "more folders than the walk keeps");
    // With no folder every entry's folder index would be out of range.
    if (entryCount > 0 && folderCount == 0) return Say(Verdict::kDamaged, why, "entries without a folder");

    std::uint64_t at = kHeaderBytes;
    if (flags & kHasReserve) {
        // The reserve field is a 2-byte header reserve followed by one byte each for folder and
        // block reserves.
        const std::uint8_t* r = source.Bytes(at, 4);
        if (!r) return Say(Verdict::kDamaged, why, "the reserve sizes lie past the end");
        const std::uint16_t headerReserve = Le16(r);
        layout->folderReserve = r[2];
        layout->blockReserve = r[3];
        if (headerReserve > kMaxCabinetHeaderReserve)
            return Say(Verdict::kDamaged, why, "a header reserve larger than the format allows");
        at += 4 + static_cast<std::uint64_t>(headerReserve);
    }

    // Both counts are bounded above, so these products stay far from overflowing.
    const std::uint64_t folderBytes = kFolderBytes + layout->folderReserve;
    // `at > size` is tested first so that `size - at` cannot wrap around.
    if (at > size || folderBytes * folderCount > size - at)
        return Say(Verdict::kDamaged, why, "the folder table lies past the end");
    layout->folders.reserve(folderCount);
    // Each step skips a record plus its reserve, but only the first 8 bytes are read.
    for (std::uint16_t i = 0; i < folderCount; ++i, at += folderBytes) {
        const std::uint8_t* f = source.Bytes(at, kFolderBytes);
        if (!f) return Say(Verdict::kDamaged, why, "the folder table cannot be read");
        Folder folder;
        folder.firstBlock = Le32(f);
        folder.blocks = Le16(f + 4);
        folder.compression = Le16(f + 6);
        if (folder.compression != kStored && folder.compression != kMszip)
            return Say(Verdict::kDeclined, why, "a compression other than none or MSZIP");
        // Only the start is checked here; whether the blocks themselves fit is left to the
        // decoding.
        if (folder.firstBlock > size) return Say(Verdict::kDamaged, why, "a folder's data lies past the end");
        layout->folders.push_back(folder);
    }

    // The entry table starts at its stated offset, not where the folder table ends.
    at = entriesAt;
    // An entry takes at least 17 bytes: a damaged count reserves no more than the cabinet can hold.
    const std::uint64_t fits = entriesAt < size ? (size - entriesAt) / (kEntryBytes + 1) : 0;
    layout->entries.reserve(static_cast<std::size_t>(fits < entryCount ? fits : entryCount));
    for (std::uint16_t i = 0; i < entryCount; ++i) {
        const std::uint8_t* e = at <= size ? source.Bytes(at, kEntryBytes) : nullptr;
        if (!e) return Say(Verdict::kDamaged, why, "the entry table lies past the end");
        Entry entry;
        entry.info.size = Le32(e);
        entry.offset = Le32(e + 4);
        entry.folder = Le16(e + 8);
        entry.info.date = Le16(e + 10);
        entry.info.time = Le16(e + 12);
        entry.info.attributes = Le16(e + 14);
        // On success ReadName moves `at` to the next entry record.
        if (!ReadName(source, at + kEntryBytes, &entry.info.name, &at))
            return Say(Verdict::kDamaged, why, "an entry name without its end");
        // Tested before the folder range, so the continued indexes 0xFFFD and above are declined
        // rather than called damaged.
        if (entry.folder >= kFirstContinuedIndex) return Say(Verdict::kDeclined, why, "an entry continued across cabinets");
        if (entry.folder >= folderCount) return Say(Verdict::kDamaged, why, "an entry of a folder that is not there");
        // No folder puts out more than its blocks can hold.
        const std::uint64_t room =
            static_cast<std::uint64_t>(layout->folders[entry.folder].blocks) * kMaxCabinetBlockOutput;
        const std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.info.size;
        // Both terms are 32-bit values summed in 64 bits, so `end` cannot overflow.
        if (end > room) return Say(Verdict::kDamaged, why, "an entry beyond its folder's data");
        if (!layout->entries.empty()) {
            const Entry& last = layout->entries.back();
            // Each folder is decoded once, front to back, so its entries must
            // come in that order.
            if (entry.folder < last.folder) return Say(Verdict::kDeclined, why, "entries out of folder order");
            // Example: a previous entry at 100 of size 50 ends at 150, so a next one at 140 is
            // declined and one at 150 is taken; zero-size entries may share an offset.
            if (entry.folder == last.folder &&
                entry.offset < static_cast<std::uint64_t>(last.offset) + last.info.size)
                return Say(Verdict::kDeclined, why, "entries of one folder that go back or overlap");
        }
        layout->entries.push_back(std::move(entry));
    }
    // `why` is cleared on success, so it never keeps text from an earlier call.
    return Say(Verdict::kTaken, why, "");
}

}  // namespace qx::cabinet
