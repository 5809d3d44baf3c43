/*
 * Serves byte ranges of the source from one cached chunk of up to kChunk bytes, reading a new
 * chunk that starts at the asked offset whenever the range is not inside the current one.
 */
#include "setup/payload/cabinet_source.h"

namespace qx::cabinet {

SourceWindow::SourceWindow(ISource& source) : m_Source(source), m_Size(source.Size()) {}

const std::uint8_t* SourceWindow::Bytes(std::uint64_t offset, std::size_t n) {
    static const std::uint8_t kNothing = 0;
    // Written as n > m_Size - offset, so offset + n cannot overflow.
    if (n > kChunk || offset > m_Size || n > m_Size - offset) return nullptr;
    if (n == 0) return &kNothing;
    if (offset >= m_Start && offset - m_Start <= m_Chunk.size() && n <= m_Chunk.size() - (offset - m_Start))
        return m_Chunk.data() + (offset - m_Start);
    // Reads go forward: the window starts where it is asked for.
    const std::uint64_t left = m_Size - offset;
    const std::size_t take = left < kChunk ? static_cast<std::size_t>(left) : kChunk;
    m_Chunk.resize(take);
    // A failed read leaves the chunk empty, so no later call is served from stale bytes.
    if (!m_Source.ReadAt(offset, m_Chunk.data(), take)) {
        m_Chunk.clear();
        m_Start = 0;
        return nullptr;
    }
    m_Start = offset;
    return m_Chunk.data();
}

}  // namespace qx::cabinet
