// The digest a web entry of the file list may carry, and the whole-file
// SHA-256 it is compared with.
#include "setup/engine/web_hash.h"
#include "setup/engine/file_rules.h"
#include "setup/payload/sha256_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace qx {
namespace {

// The digest of "abc" as 64 lowercase hex digits; the tests below check it against
// Sha256Of("abc"), so every later case that fills in HASH depends on it.
const std::string kAbcHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Sha256Sum, KnownDigestsIncludingNoBytesAndPiecesThatCrossBlocks) {
    // Sha256Of returns the raw digest and Sha256Hex writes it as lowercase hex; even no bytes at
    // all yield a full 64-digit digest.
    EXPECT_EQ(Sha256Hex(Sha256Of("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex(Sha256Of("abc")), kAbcHex);
    const std::string million(1000000, 'a');
    EXPECT_EQ(Sha256Hex(Sha256Of(million)), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Fed in uneven pieces, as a download comes, the digest is the same.
    Sha256Sum sum;
    for (std::size_t at = 0; at < million.size();) {
        // Each piece is 1 + at % 977 bytes. At offsets 0, 1, 3, 7 … the pieces are 1, 2, 4, 8 …
        // bytes, and at offset 1023 the piece is 47 bytes, so pieces start and end at shifting
        // points inside the hash blocks; the last piece is clipped to what remains.
        const std::size_t piece = std::min<std::size_t>(1 + at % 977, million.size() - at);
        sum.Add(million.data() + at, piece);
        at += piece;
    }
    // Digest() after the streamed pieces must equal the one-shot result above, so Add keeps
    // partial blocks between calls.
    EXPECT_EQ(Sha256Hex(sum.Digest()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Sum, HexRoundTripsAndRefusesAnythingButSixtyFourDigits) {
    EXPECT_EQ(Sha256FromHex(kAbcHex), Sha256Of("abc"));
    std::string upper = kAbcHex;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Sha256FromHex(upper), Sha256Of("abc"));
    // Sha256FromHex accepts either case and returns the raw digest; each input here returns an
    // empty string: no digits, 63 digits, 65 digits, a non-hex first digit, a leading space, and a
    // brace in the 64th place.
    for (const std::string& bad : {std::string(), kAbcHex.substr(1), kAbcHex + "0", "g" + kAbcHex.substr(1),
                                   " " + kAbcHex.substr(1), kAbcHex.substr(0, 63) + "}"})
        EXPECT_EQ(Sha256FromHex(bad), "") << bad;
}

// One line of the file list, the state WebSourceHash must report for it, and the address
// WebAddress must return; HASH in either text is replaced by kAbcHex before use.
struct HashCase {
    const char* sourceLine;
    WebHash::State state;
    const char* address;  // what setup fetches
};

class WebHashes : public ::testing::TestWithParam<HashCase> {};

TEST_P(WebHashes, AreReadFromTheSuffixOnly) {
    const HashCase c = GetParam();
    // Only the first HASH is replaced, so the table stays short and a 65-digit group can be
    // written as HASH0.
    const auto filled = [](std::string text) {
        const std::size_t mark = text.find("HASH");
        if (mark != std::string::npos) text.replace(mark, 4, kAbcHex);
        return text;
    };
    const std::string line = filled(c.sourceLine);
    const WebHash hash = WebSourceHash(line);
    EXPECT_EQ(hash.state, c.state) << line;
    // The digest field holds the raw bytes only in the kGiven state; kNone and kMalformed leave it
    // empty.
    EXPECT_EQ(hash.digest, c.state == WebHash::State::kGiven ? Sha256Of("abc") : "") << line;
    // Whatever the suffix holds, the address is the text before it.
    EXPECT_EQ(WebAddress(line), filled(c.address));
}

// Groups are brace-enclosed suffixes: their order does not matter, sha256= without braces stays
// part of the address, and even a malformed or unclosed group is cut off the address.
INSTANTIATE_TEST_SUITE_P(
    Lines, WebHashes,
    ::testing::Values(
        // Lists made before the digest: nothing to check.
        HashCase{"http://h/app.exe", WebHash::State::kNone, "http://h/app.exe"},
        HashCase{"http://h/app.exe{Fresh}", WebHash::State::kNone, "http://h/app.exe"},
        HashCase{"http://h/app.exe{sha256=HASH}", WebHash::State::kGiven, "http://h/app.exe"},
        HashCase{"http://h/app.exe{Fresh}{sha256=HASH}", WebHash::State::kGiven, "http://h/app.exe"},
        HashCase{"http://h/app.exe{sha256=HASH}{Fresh}", WebHash::State::kGiven, "http://h/app.exe"},
        // The text in the address itself is no digest group.
        HashCase{"http://h/x?{sha256=HASH}", WebHash::State::kGiven, "http://h/x?"},
        HashCase{"http://h/sha256=HASH", WebHash::State::kNone, "http://h/sha256=HASH"},
        // A group that names no digest can match no download.
        HashCase{"http://h/app.exe{sha256=}", WebHash::State::kMalformed, "http://h/app.exe"},
        HashCase{"http://h/app.exe{sha256=HASH", WebHash::State::kMalformed, "http://h/app.exe"},
        HashCase{"http://h/app.exe{sha256=HASH0}", WebHash::State::kMalformed, "http://h/app.exe"},
        HashCase{"http://h/app.exe{sha256=md5:HASH}", WebHash::State::kMalformed, "http://h/app.exe"}));

// An existing sha256 group is replaced where it stands, even a malformed one such as {sha256=00},
// so {Fresh} keeps its place after it; without one, the group is appended after all the others.
TEST(WithWebHash, AddsOrReplacesTheGroupAndKeepsTheRest) {
    const std::string digest = Sha256Of("abc");
    const std::string group = "{sha256=" + kAbcHex + "}";
    EXPECT_EQ(WithWebHash("http://h/a.exe", digest), "http://h/a.exe" + group);
    EXPECT_EQ(WithWebHash("http://h/a.exe{Fresh}", digest), "http://h/a.exe{Fresh}" + group);
    EXPECT_EQ(WithWebHash("http://h/a.exe{sha256=00}{Fresh}", digest), "http://h/a.exe" + group + "{Fresh}");
    // Round trip: what WithWebHash writes is read back as the same digest and the bare address.
    const std::string filled = WithWebHash("http://h/a.exe{Fresh}", digest);
    EXPECT_EQ(WebSourceHash(filled).digest, digest);
    EXPECT_EQ(WebAddress(filled), "http://h/a.exe");
}

}  // namespace
}  // namespace qx
