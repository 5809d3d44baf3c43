// Where the in-process cabinet reader takes its bytes from: the cabinet is
// never read whole, only through a window of a fixed size moved along it, so
// memory stays flat whatever the payload's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::cabinet {

class ISource {
public:
    virtual ~ISource() = default;
    // The cabinet's size in bytes.
    virtual std::uint64_t Size() const = 0;
    // Exactly n bytes at `offset` into `out`; false when they cannot all be
    // read.
    virtual bool ReadAt(std::uint64_t offset, void* out, std::size_t n) = 0;
};

// A window over a source: the reader asks for a few bytes at a time, and the
// source is read in large chunks.
class SourceWindow {
public:
    // Large enough that a payload is read in few calls, small enough to stay
    // a small part of what the walk holds.
    static constexpr std::size_t kChunk = 512 * 1024;

    explicit SourceWindow(ISource& source);
    SourceWindow(const SourceWindow&) = delete;
    SourceWindow& operator=(const SourceWindow&) = delete;

    std::uint64_t Size() const { return m_Size; }
    // The n bytes at `offset` (n at most kChunk), valid until the next call;
    // null when they lie past the end or cannot be read.
    const std::uint8_t* Bytes(std::uint64_t offset, std::size_t n);

private:
    ISource& m_Source;
    std::uint64_t m_Size;
    std::vector<std::uint8_t> m_Chunk;
    std::uint64_t m_Start = 0;  // m_Chunk holds [m_Start, m_Start + m_Chunk.size())
};

// Little-endian fields as the format stores them.
inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace qx::cabinet
