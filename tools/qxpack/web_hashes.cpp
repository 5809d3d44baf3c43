/*
 * Fills in the SHA-256 digest of each web-sourced entry of a file list, taking the digest from a
 * local copy of the downloaded file. FillWebHashes splits the list with FileListLines and walks it
 * in pairs whose first line is the source. For each web source it finds the copy named after the
 * address's file name, hashes it with DigestOfFile and rewrites the source line with WithWebHash.
 * It stops with a line-numbered message from Fail on an unreadable copy, a clashing given digest
 * or an overlong line; otherwise it joins the lines with CR LF and appends what FileListLines left
 * in rest.
 */
#include "tools/qxpack/web_hashes.h"

#include "setup/base/table_limits.h"
#include "setup/engine/file_list.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/web_hash.h"
#include "setup/payload/sha256_sum.h"

#include <cctype>
#include <fstream>
#include <vector>

namespace qx {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::size_t line, const std::string& text) {
    if (error) *error = "data.inf line " + std::to_string(line) + ": " + text;
    return false;
}

// The copy of that name in the folder, whatever the case of its name (the
// address decides the case, the author's disk may not).
fs::path CopyNamed(const fs::path& copies, const std::string& name) {
    std::error_code ec;
    // An empty result means "no copy", and the caller then leaves the entry as it is.
    if (name.empty() || !fs::is_directory(copies, ec)) return {};
    const auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Iteration errors end the search instead of throwing. The names are compared after lowering
    // each byte with tolower, so "Data.ZIP" on disk matches the name "data.zip".
    for (fs::directory_iterator it(copies, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->is_regular_file(e) && lower(it->path().filename().string()) == lower(name)) return it->path();
    }
    return {};
}

bool DigestOfFile(const fs::path& path, std::string* digest) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    Sha256Sum sum;
    char piece[65536];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) sum.Add(piece, static_cast<std::size_t>(in.gcount()));
    // End of file sets only eof and fail; bad marks a real read error.
    if (in.bad()) return false;
    *digest = sum.Digest();
    return true;
}

}  // namespace

bool FillWebHashes(const std::string& list, const fs::path& copies, WebHashFill* result, std::string* error) {
    std::string rest;
    std::vector<std::string> lines = FileListLines(list.data(), list.size(), &rest);
    result->filled = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string& source = lines[i];
        if (!IsWebSource(source)) continue;
        const fs::path copy = CopyNamed(copies, WebFileName(WebAddress(source)));
        if (copy.empty()) continue;
        std::string digest;
        if (!DigestOfFile(copy, &digest)) return Fail(error, i + 1, "cannot read " + copy.string());
        const WebHash named = WebSourceHash(source);
        // Only a digest the entry already gives is compared; any other state simply receives the
        // copy's digest.
        if (named.state == WebHash::State::kGiven && named.digest != digest)
            return Fail(error, i + 1,
                        "the entry names the SHA-256 " + Sha256Hex(named.digest) + ", but " + copy.string() + " has " +
                            Sha256Hex(digest));
        const std::string filled = WithWebHash(source, digest);
        if (filled.size() > static_cast<std::size_t>(kMaxFileEntryText))
            return Fail(error, i + 1,
                        "with its SHA-256 the source line is longer than " + std::to_string(kMaxFileEntryText) +
                            " characters; setup would refuse the list");
        source = filled;
        ++result->filled;
    }
    result->list.clear();
    // Every line, rewritten or not, ends in CR LF.
    for (const std::string& line : lines) result->list += line + "\r\n";
    result->list += rest;
    return true;
}

}  // namespace qx
