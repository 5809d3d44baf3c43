/*
 * Computes SHA-256 over bytes fed in any number of pieces, and turns digests into hexadecimal and
 * back. Add hands the data to CSHA in slices and notes that something was added. Digest then
 * either finishes CSHA or, when nothing was added, parses the fixed empty-input digest from hex
 * without touching CSHA. Either way the sum starts over. Sha256Of runs both steps for one string.
 */
#include "setup/payload/sha256_sum.h"

#include <climits>

namespace qx {

namespace {

// SHA-256 of no bytes at all (FIPS 180-4's own example).
constexpr const char* kEmptyDigestHex = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Gives -1 for any character that is not a hexadecimal digit, which Sha256FromHex treats as bad
// input; for example 'B' gives 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void Sha256Sum::Add(const void* bytes, std::size_t count) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // CSHA takes an int length: large buffers go in pieces.
    while (count > 0) {
        // Each slice is at most INT_MAX / 2 bytes; a count of 5 goes in as one slice of 5.
        const int piece = count > static_cast<std::size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(count);
        sha_.AddData(p, piece);
        // Only set when a slice of at least one byte went in, so Add with a count of 0 leaves the
        // sum empty.
        any_ = true;
        p += piece;
        count -= static_cast<std::size_t>(piece);
    }
}

std::string Sha256Sum::Digest() {
    // CSHA is never finished on empty input, since it refuses it.
    if (!any_) return Sha256FromHex(kEmptyDigestHex);
    unsigned char digest[CSHA::kDigestLength];
    sha_.FinalDigest(digest);
    // Cleared so that a later Digest with no Add in between gives the empty digest again.
    any_ = false;
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Sha256Of(const std::string& bytes) {
    Sha256Sum sum;
    sum.Add(bytes.data(), bytes.size());
    return sum.Digest();
}

std::string Sha256Hex(const std::string& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : digest) {
        // High nibble first: the byte 0xA3 gives "a3".
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::string Sha256FromHex(const std::string& hex) {
    if (hex.size() != 2 * static_cast<std::size_t>(CSHA::kDigestLength)) return std::string();
    std::string digest;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::string();
        // For example, "3F" gives 3 * 16 + 15 = 63.
        digest += static_cast<char>(high * 16 + low);
    }
    return digest;
}

}  // namespace qx
