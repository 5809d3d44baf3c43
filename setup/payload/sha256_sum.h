// The SHA-256 of a stream of bytes of any length, empty included, for the
// checks of whole files (a download against its entry's digest, the setup
// program Modify starts). The cipher's CSHA refuses empty input, which a
// file may well be.
#pragma once
#include "setup/payload/sha256.h"

#include <cstddef>
#include <string>

namespace qx {

class Sha256Sum {
public:
    void Add(const void* bytes, std::size_t count);
    // The 32 bytes of the digest; the sum starts over afterwards.
    std::string Digest();

private:
    CSHA sha_;
    bool any_ = false;
};

// The digest of a whole text.
std::string Sha256Of(const std::string& bytes);

// 64 lower-case hexadecimal digits for 32 bytes, and back; FromHex gives an
// empty text for anything but 64 hexadecimal digits (either case).
std::string Sha256Hex(const std::string& digest);
std::string Sha256FromHex(const std::string& hex);

}  // namespace qx
