/*
 * Reads and rewrites the digest group in a download's source line. GroupStart looks only within
 * the suffix, so both functions agree on which "{sha256=" counts; the digest travels as 32 raw
 * bytes and is turned from and into hex by the sha256_sum helpers.
 */
#include "setup/engine/web_hash.h"

#include "setup/payload/sha256_sum.h"

namespace qx {

namespace {

constexpr const char* kGroup = "{sha256=";

// Where the digest group begins, within the suffix only: an address may
// itself hold the text (a query, say) before its first "{".
std::size_t GroupStart(const std::string& sourceLine) {
    const std::size_t suffix = sourceLine.find('{');
    if (suffix == std::string::npos) return std::string::npos;
    return sourceLine.find(kGroup, suffix);
}

}  // namespace

WebHash WebSourceHash(const std::string& sourceLine) {
    WebHash hash;
    const std::size_t start = GroupStart(sourceLine);
    if (start == std::string::npos) return hash;
    const std::size_t digits = start + std::char_traits<char>::length(kGroup);
    const std::size_t end = sourceLine.find('}', digits);
    // A group without a closing brace gives an empty digest, as does any text Sha256FromHex
    // returns empty for; the next line turns both into kMalformed.
    hash.digest = end == std::string::npos ? std::string() : Sha256FromHex(sourceLine.substr(digits, end - digits));
    hash.state = hash.digest.empty() ? WebHash::State::kMalformed : WebHash::State::kGiven;
    return hash;
}

std::string WithWebHash(const std::string& sourceLine, const std::string& digest) {
    const std::string group = std::string(kGroup) + Sha256Hex(digest) + "}";
    const std::size_t start = GroupStart(sourceLine);
    if (start == std::string::npos) return sourceLine + group;
    const std::size_t end = sourceLine.find('}', start);
    // An unclosed group loses everything from its start and gets the new group in its place; a
    // line like "u{x}" with no group becomes "u{x}{sha256=...}".
    return sourceLine.substr(0, start) + group + (end == std::string::npos ? "" : sourceLine.substr(end + 1));
}

}  // namespace qx
