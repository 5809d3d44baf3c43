// The hash-filling step of the builder: a file the run downloads is checked
// against the SHA-256 its entry names, and the author names it most easily
// by giving a copy of the file. A plain folder's web\ folder holds such
// copies under the file names of the addresses; the builder writes each
// copy's digest into its entry ("{sha256=...}", setup/engine/web_hash.h) in
// the list it encrypts, and leaves the author's data.inf as it is.
#pragma once
#include <filesystem>
#include <string>

namespace qx {

inline constexpr const char* kWebCopiesFolder = "web";

struct WebHashFill {
    std::string list;  // the list with the digests written
    int filled = 0;    // entries whose digest came from a copy
};

// `list` is the plain data.inf; `copies` the web folder (it may be missing).
// False with a message naming the line when a copy differs from a digest the
// entry already names, or when the digest would make the line longer than
// setup keeps.
bool FillWebHashes(const std::string& list, const std::filesystem::path& copies, WebHashFill* result,
                   std::string* error);

}  // namespace qx
