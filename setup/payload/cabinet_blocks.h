// One folder's data blocks, decoded in order: stored blocks as they are, MSZIP
// blocks ("CK" and a raw deflate stream ending in the block) with zlib, each
// with the folder's last 32 KiB of output as its history. A block whose
// checksum, signature, stream or stated size does not hold ends the folder as
// damaged.
#pragma once
#include "setup/payload/cabinet_layout.h"
#include "setup/payload/cabinet_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx::cabinet {

// The format's checksum of `n` bytes, started from `seed`.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t n, std::uint32_t seed);

class FolderDecoder {
public:
    FolderDecoder();
    ~FolderDecoder();
    FolderDecoder(const FolderDecoder&) = delete;
    FolderDecoder& operator=(const FolderDecoder&) = delete;

    // Decoding starts at the folder's first block, with no history.
    void Start(const Folder& folder, std::uint8_t blockReserve);

    enum class Step { kBlock, kEnd, kDamaged };
    // The next block's output in *data / *n (valid until the next call);
    // kEnd after the folder's last block; kDamaged with `why` set.
    Step Next(SourceWindow& source, const std::uint8_t** data, std::size_t* n, std::string* why);

private:
    struct Inflater;
    bool Inflate(const std::uint8_t* in, std::size_t inBytes, std::size_t expected);
    void Remember(const std::uint8_t* out, std::size_t n);

    std::unique_ptr<Inflater> m_Inflater;
    std::uint64_t m_At = 0;
    std::uint16_t m_Left = 0;
    std::uint16_t m_Compression = kStored;
    std::uint8_t m_Reserve = 0;
    // One more byte than a block may give, so a block that gives more shows it.
    std::vector<std::uint8_t> m_Output;
    // The folder's last output, right-aligned: [size - m_History, size).
    std::vector<std::uint8_t> m_Window;
    std::size_t m_History = 0;
};

}  // namespace qx::cabinet
