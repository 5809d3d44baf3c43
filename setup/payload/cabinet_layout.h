// A cabinet's headers as the in-process walk needs them: its folders, its
// entries in cabinet order, and whether the walk can take it at all. What it
// cannot take (a cabinet of a set, a compression other than none or MSZIP,
// entries of one folder that go backwards or overlap) is said up front, so
// the caller leaves that cabinet to the system's library.
#pragma once
#include "setup/payload/cabinet_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::cabinet {

// The entry attribute saying its name is UTF-8 rather than the ANSI code page.
constexpr std::uint16_t kNameIsUtf8 = 0x80;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kMszip = 1;

struct EntryInfo {
    std::string name;  // the name's bytes as stored, without the NUL
    std::uint16_t attributes = 0;  // as stored, kNameIsUtf8 included
    std::uint32_t size = 0;
    std::uint16_t date = 0, time = 0;  // DOS format, local time
};

struct Folder {
    std::uint32_t firstBlock = 0;  // offset of its first data block
    std::uint16_t blocks = 0;
    std::uint16_t compression = kStored;
};

struct Entry {
    EntryInfo info;
    std::uint32_t offset = 0;  // in its folder's output
    std::uint16_t folder = 0;
};

struct Layout {
    std::uint8_t folderReserve = 0, blockReserve = 0;
    std::vector<Folder> folders;
    std::vector<Entry> entries;  // cabinet order: folders ascending, offsets ascending
};

enum class Verdict {
    kTaken,     // the walk can read it
    kDeclined,  // a valid cabinet this reader does not take
    kDamaged,   // not a cabinet, or headers that contradict themselves or the size
};

// Reads the headers; `why` says what a verdict other than kTaken rests on.
Verdict ReadLayout(SourceWindow& source, Layout* layout, std::string* why);

}  // namespace qx::cabinet
