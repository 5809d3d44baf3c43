// Writes GIF files for the tests: a real LZW encoder and the block layout of
// GIF 89a, with switches to make the damaged variants the reader must survive.
// Header-only, so native, Wine and fuzz builds all share it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qx::testgif {

struct Frame {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<std::uint8_t> indices;  // width * height, row by row (stream order when interlaced)
    bool control = true;                // write a graphic control extension
    int delay = 10;
    int disposal = 0;
    int transparent = -1;
    std::vector<std::uint32_t> localTable;  // 0xRRGGBB entries; none when empty
    bool interlaced = false;
    int minCodeSize = 0;  // 0: the smallest that holds the table (at least 2)
    bool clearWhenFull = true;
};

struct Picture {
    int width = 1, height = 1;
    std::vector<std::uint32_t> globalTable;  // 0xRRGGBB; none when empty
    int background = 0;
    std::vector<Frame> frames;
    bool loopExtension = false;
    std::string comment;
    bool trailer = true;
};

inline void PutWord(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Bits n of the packed byte for a table of this many entries (2^(n+1) >= entries).
inline int TableBits(std::size_t entries) {
    int n = 0;
    while ((std::size_t{2} << n) < entries && n < 7) ++n;
    return n;
}

inline void PutTable(std::string& out, const std::vector<std::uint32_t>& table) {
    const std::size_t size = std::size_t{2} << TableBits(table.size());
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t c = i < table.size() ? table[i] : 0;
        out += static_cast<char>((c >> 16) & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>(c & 0xFF);
    }
}

inline std::string SubBlocks(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 255) {
        std::size_t n = std::min<std::size_t>(255, bytes.size() - i);
        out += static_cast<char>(n);
        out += bytes.substr(i, n);
    }
    out += '\0';
    return out;
}

// LZW code stream (without sub-blocks), mirroring the decoder's table so the
// code width grows exactly when the decoder's does.
inline std::string EncodeLzw(const std::vector<std::uint8_t>& indices, int minCodeSize, bool clearWhenFull = true) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::string out;
    unsigned long buffer = 0;
    int bits = 0;
    int width = minCodeSize + 1;
    int decoderNext = clear + 2;
    bool afterClear = true;
    auto emit = [&](int code) {
        buffer |= static_cast<unsigned long>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            width = minCodeSize + 1;
            decoderNext = clear + 2;
            afterClear = true;
            return;
        }
        if (code == end) return;
        if (!afterClear && decoderNext < 4096) {
            ++decoderNext;
            if (decoderNext == (1 << width) && width < 12) ++width;
        }
        afterClear = false;
    };
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    emit(clear);
    int prefix = -1;
    for (std::uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        auto found = table.find({prefix, index});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) table[{prefix, index}] = next++;
        if (next == 4096 && clearWhenFull) {
            emit(clear);
            table.clear();
            next = clear + 2;
        }
        prefix = index;
    }
    if (prefix >= 0) emit(prefix);
    emit(end);
    if (bits > 0) out += static_cast<char>(buffer & 0xFF);
    return out;
}

inline std::string Encode(const Picture& p) {
    std::string out = "GIF89a";
    PutWord(out, p.width);
    PutWord(out, p.height);
    const bool global = !p.globalTable.empty();
    out += static_cast<char>(global ? 0x80 | 0x70 | TableBits(p.globalTable.size()) : 0x70);
    out += static_cast<char>(p.background);
    out += '\0';
    if (global) PutTable(out, p.globalTable);
    if (p.loopExtension) out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    if (!p.comment.empty()) out += "\x21\xFE" + SubBlocks(p.comment);
    for (const Frame& f : p.frames) {
        if (f.control) {
            out += "\x21\xF9\x04";
            out += static_cast<char>(((f.disposal & 7) << 2) | (f.transparent >= 0 ? 1 : 0));
            PutWord(out, f.delay);
            out += static_cast<char>(f.transparent >= 0 ? f.transparent : 0);
            out += '\0';
        }
        out += '\x2C';
        PutWord(out, f.left);
        PutWord(out, f.top);
        PutWord(out, f.width);
        PutWord(out, f.height);
        const bool local = !f.localTable.empty();
        out += static_cast<char>((local ? 0x80 | TableBits(f.localTable.size()) : 0) | (f.interlaced ? 0x40 : 0));
        if (local) PutTable(out, f.localTable);
        const std::size_t entries = local ? f.localTable.size() : p.globalTable.size();
        int code = f.minCodeSize ? f.minCodeSize : std::max(2, TableBits(entries) + 1);
        out += static_cast<char>(code);
        out += SubBlocks(EncodeLzw(f.indices, code, f.clearWhenFull));
    }
    if (p.trailer) out += '\x3B';
    return out;
}

// A frame of one colour index.
inline Frame SolidFrame(int left, int top, int width, int height, std::uint8_t index, int delay = 10) {
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices.assign(static_cast<std::size_t>(width) * height, index);
    f.delay = delay;
    return f;
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

}  // namespace qx::testgif
