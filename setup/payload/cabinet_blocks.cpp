#include "setup/payload/cabinet_blocks.h"

#include "setup/base/table_limits.h"

#include <zlib.h>

#include <cstring>

namespace qx::cabinet {

namespace {

constexpr std::size_t kBlockHeaderBytes = 8;
constexpr std::size_t kWindowBytes = kMaxCabinetBlockOutput;

FolderDecoder::Step Damaged(std::string* why, const char* text) {
    if (why) *why = text;
    return FolderDecoder::Step::kDamaged;
}

}  // namespace

std::uint32_t Checksum(const std::uint8_t* data, std::size_t n, std::uint32_t seed) {
    std::uint32_t sum = seed;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) sum ^= Le32(data + i);
    // The last one to three bytes go in with the first of them highest.
    std::uint32_t tail = 0;
    for (; i < n; ++i) tail = tail << 8 | data[i];
    return sum ^ tail;
}

struct FolderDecoder::Inflater {
    z_stream stream{};
    bool ready = false;
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
};

FolderDecoder::FolderDecoder()
    : m_Inflater(new Inflater), m_Output(kMaxCabinetBlockOutput + 1), m_Window(kWindowBytes) {}

FolderDecoder::~FolderDecoder() = default;

void FolderDecoder::Start(const Folder& folder, std::uint8_t blockReserve) {
    m_At = folder.firstBlock;
    m_Left = folder.blocks;
    m_Compression = folder.compression;
    m_Reserve = blockReserve;
    m_History = 0;
}

void FolderDecoder::Remember(const std::uint8_t* out, std::size_t n) {
    if (n >= kWindowBytes) {
        std::memcpy(m_Window.data(), out + (n - kWindowBytes), kWindowBytes);
        m_History = kWindowBytes;
        return;
    }
    std::memmove(m_Window.data(), m_Window.data() + n, kWindowBytes - n);
    std::memcpy(m_Window.data() + (kWindowBytes - n), out, n);
    m_History = m_History + n < kWindowBytes ? m_History + n : kWindowBytes;
}

bool FolderDecoder::Inflate(const std::uint8_t* in, std::size_t inBytes, std::size_t expected) {
    z_stream& z = m_Inflater->stream;
    if (!m_Inflater->ready) {
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
        m_Inflater->ready = true;
    } else if (inflateReset(&z) != Z_OK) {
        return false;
    }
    if (m_History > 0 &&
        inflateSetDictionary(&z, m_Window.data() + (kWindowBytes - m_History), static_cast<uInt>(m_History)) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(inBytes);
    z.next_out = m_Output.data();
    z.avail_out = static_cast<uInt>(m_Output.size());
    const int result = inflate(&z, Z_SYNC_FLUSH);
    const std::size_t produced = m_Output.size() - z.avail_out;
    // A block's stream normally ends with its last deflate block; one that
    // was only flushed is taken when it used all its input. Either way the
    // output is exactly what the block says.
    const bool ended = result == Z_STREAM_END || (result == Z_OK && z.avail_in == 0);
    return ended && produced == expected;
}

FolderDecoder::Step FolderDecoder::Next(SourceWindow& source, const std::uint8_t** data, std::size_t* n,
                                        std::string* why) {
    if (m_Left == 0) return Step::kEnd;
    const std::size_t headerBytes = kBlockHeaderBytes + m_Reserve;
    const std::uint8_t* h = source.Bytes(m_At, headerBytes);
    if (!h) return Damaged(why, "a data block lies past the end");
    // The header is kept: reading the data may move the source's window.
    std::uint8_t header[kBlockHeaderBytes + 255];
    std::memcpy(header, h, headerBytes);
    const std::uint32_t stated = Le32(header);
    const std::size_t inBytes = Le16(header + 4);
    const std::size_t outBytes = Le16(header + 6);
    if (inBytes > static_cast<std::size_t>(kMaxCabinetBlockInput) ||
        outBytes > static_cast<std::size_t>(kMaxCabinetBlockOutput))
        return Damaged(why, "a data block larger than the format allows");
    // No output is what a block continued in the next cabinet of a set says.
    if (outBytes == 0) return Damaged(why, "a data block without output");
    const std::uint8_t* in = source.Bytes(m_At + headerBytes, inBytes);
    if (!in) return Damaged(why, "a data block lies past the end");
    if (stated != 0) {
        const std::uint32_t sum = Checksum(in, inBytes, 0);
        // Descriptions of the format differ on whether the block's reserved
        // bytes are summed; either form is taken.
        if (Checksum(header + 4, headerBytes - 4, sum) != stated &&
            (m_Reserve == 0 || Checksum(header + 4, 4, sum) != stated))
            return Damaged(why, "a data block's checksum does not match");
    }
    m_At += headerBytes + inBytes;
    --m_Left;
    if (m_Compression == kStored) {
        if (inBytes != outBytes) return Damaged(why, "a stored block whose sizes differ");
        *data = in;
        *n = outBytes;
        return Step::kBlock;
    }
    if (inBytes < 2 || in[0] != 'C' || in[1] != 'K') return Damaged(why, "an MSZIP block without its signature");
    if (!Inflate(in + 2, inBytes - 2, outBytes)) return Damaged(why, "an MSZIP block that does not inflate to its size");
    Remember(m_Output.data(), outBytes);
    *data = m_Output.data();
    *n = outBytes;
    return Step::kBlock;
}

}  // namespace qx::cabinet
