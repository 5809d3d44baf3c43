// The SHA-256 a web entry of the file list may carry. The source line of a
// download may end in a suffix from its first "{" on, which setup has always
// dropped from the address; a group "{sha256=<64 hexadecimal digits>}" in
// that suffix names the digest the downloaded bytes must have. Lists made
// before it simply lack the group, and setups made before it drop it with
// the rest of the suffix.
#pragma once
#include <string>

namespace qx {

struct WebHash {
    enum class State {
        kNone,       // no "{sha256=" group: the download is not checked
        kGiven,      // digest holds the 32 bytes
        kMalformed,  // a group that is no 64-digit digest: no download can match
    };
    State state = State::kNone;
    std::string digest;
};

WebHash WebSourceHash(const std::string& sourceLine);

// The source line with its digest group set to the given 32 bytes: an
// existing group is replaced, otherwise the group is added at the end.
std::string WithWebHash(const std::string& sourceLine, const std::string& digest);

}  // namespace qx
