// Small cabinets for the in-process reader's tests, written by hand so each
// field can be chosen and each kind of damage put exactly where it belongs:
// headers with or without reserved areas, stored or MSZIP folders (each
// block a raw deflate stream with the folder's last 32 KiB as its history),
// the format's block checksums.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace cabtest {

struct Entry {
    std::string name;
    std::string content;
    int folder = 0;
    std::uint16_t attributes = 0x20;
    std::uint16_t date = (2021 - 1980) << 9 | 6 << 5 | 15;  // 15 June 2021
    std::uint16_t time = 13 << 11 | 45 << 5 | 10;          // 13:45:20
};

// What a test cabinet holds and how it is laid out.
struct Shape {
    std::vector<std::uint16_t> folders = {1};  // compression of each folder
    std::vector<Entry> entries;
    std::size_t blockSize = 32768;  // output per block
    bool reserve = false;           // the header's reserve flag and fields
    std::uint16_t headerReserve = 0;
    std::uint8_t folderReserve = 0, blockReserve = 0;
    std::uint16_t flags = 0;  // besides the reserve flag
    bool checksums = true;
};

// Where things landed, so a test can damage them.
struct Built {
    std::string bytes;
    std::size_t entriesAt = 0;
    std::size_t foldersAt = 0;
    std::vector<std::size_t> blocksAt;  // every block's header, all folders in order
};

inline void Put16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}
inline std::uint32_t Get32(const std::string& s, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
inline std::uint16_t Get16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
inline void Add16(std::string& s, std::uint32_t v) {
    s.append(2, '\0');
    Put16(s, s.size() - 2, v);
}
inline void Add32(std::string& s, std::uint32_t v) {
    s.append(4, '\0');
    Put32(s, s.size() - 4, v);
}

// The format's checksum, written out here from its description.
inline std::uint32_t Sum(const std::string& bytes, std::uint32_t seed) {
    std::uint32_t sum = seed;
    std::size_t whole = bytes.size() / 4 * 4;
    for (std::size_t i = 0; i < whole; i += 4) sum ^= Get32(bytes, i);
    std::uint32_t tail = 0;
    switch (bytes.size() % 4) {
    case 3:
        tail |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[whole++])) << 16;
        [[fallthrough]];
    case 2:
        tail |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[whole++])) << 8;
        [[fallthrough]];
    case 1:
        tail |= static_cast<unsigned char>(bytes[whole]);
        break;
    default:
        break;
    }
    return sum ^ tail;
}

// Sets the checksum of the block whose header is at `at` from what it holds now.
inline void Reseal(Built& b, std::size_t at, std::uint8_t blockReserve) {
    const std::size_t dataBytes = Get16(b.bytes, at + 4);
    const std::string data = b.bytes.substr(at + 8 + blockReserve, dataBytes);
    const std::string header = b.bytes.substr(at + 4, 4 + blockReserve);
    Put32(b.bytes, at, Sum(header, Sum(data, 0)));
}

inline std::string Deflate(const std::string& block, const std::string& history) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    if (!history.empty())
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(history.data()), static_cast<uInt>(history.size()));
    std::string out(deflateBound(&z, block.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    z.avail_in = static_cast<uInt>(block.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

inline Built Build(const Shape& shape) {
    Built b;
    std::string& s = b.bytes;
    const bool reserve = shape.reserve || shape.headerReserve || shape.folderReserve || shape.blockReserve;
    s = "MSCF";
    Add32(s, 0);
    Add32(s, 0);  // length, set at the end
    Add32(s, 0);
    Add32(s, 0);  // entry table, set below
    Add32(s, 0);
    s += '\x03';
    s += '\x01';
    Add16(s, static_cast<std::uint32_t>(shape.folders.size()));
    Add16(s, static_cast<std::uint32_t>(shape.entries.size()));
    Add16(s, shape.flags | (reserve ? 4u : 0u));
    Add16(s, 0x1234);
    Add16(s, 0);
    if (reserve) {
        Add16(s, shape.headerReserve);
        s += static_cast<char>(shape.folderReserve);
        s += static_cast<char>(shape.blockReserve);
        s.append(shape.headerReserve, 'h');
    }
    if (shape.flags & 1) s += std::string("prev.cab") + '\0' + "DISK0" + '\0';
    if (shape.flags & 2) s += std::string("next.cab") + '\0' + "DISK2" + '\0';
    b.foldersAt = s.size();
    for (std::size_t f = 0; f < shape.folders.size(); ++f) {
        s.append(8 + shape.folderReserve, 'f');
    }
    b.entriesAt = s.size();
    Put32(s, 16, static_cast<std::uint32_t>(b.entriesAt));
    std::vector<std::string> data(shape.folders.size());
    for (const Entry& e : shape.entries) {
        Add32(s, static_cast<std::uint32_t>(e.content.size()));
        Add32(s, static_cast<std::uint32_t>(data[e.folder].size()));
        Add16(s, static_cast<std::uint32_t>(e.folder));
        Add16(s, e.date);
        Add16(s, e.time);
        Add16(s, e.attributes);
        s += e.name;
        s += '\0';
        data[e.folder] += e.content;
    }
    for (std::size_t f = 0; f < shape.folders.size(); ++f) {
        const std::size_t folderAt = b.foldersAt + f * (8 + shape.folderReserve);
        Put32(s, folderAt, static_cast<std::uint32_t>(s.size()));
        Put16(s, folderAt + 6, shape.folders[f]);
        std::string history;
        std::size_t blocks = 0;
        for (std::size_t at = 0; at < data[f].size(); at += shape.blockSize, ++blocks) {
            const std::string block = data[f].substr(at, shape.blockSize);
            const std::string packed = shape.folders[f] == 1 ? "CK" + Deflate(block, history) : block;
            history += block;
            if (history.size() > 32768) history.erase(0, history.size() - 32768);
            b.blocksAt.push_back(s.size());
            Add32(s, 0);
            Add16(s, static_cast<std::uint32_t>(packed.size()));
            Add16(s, static_cast<std::uint32_t>(block.size()));
            s.append(shape.blockReserve, 'r');
            s += packed;
            if (shape.checksums) Reseal(b, b.blocksAt.back(), shape.blockReserve);
        }
        Put16(s, folderAt + 4, static_cast<std::uint32_t>(blocks));
    }
    Put32(s, 8, static_cast<std::uint32_t>(s.size()));
    return b;
}

}  // namespace cabtest
