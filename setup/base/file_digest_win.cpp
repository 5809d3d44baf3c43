/*
 * Hashes a whole file through a handle that lets others only read it, so the digest covers the
 * same bytes the caller goes on to use. The file is opened with OpenForDigest and hashed with
 * DigestOfOpenFile.
 */
#include "setup/base/file_digest_win.h"

#include "setup/payload/sha256_sum.h"

#include <vector>

namespace qx {

HANDLE OpenForDigest(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

std::string DigestOfOpenFile(HANDLE file) {
    LARGE_INTEGER start{};
    // Rewinding first makes the digest cover the whole file even when the handle was read before;
    // an invalid handle or a failed seek gives the empty text.
    if (file == INVALID_HANDLE_VALUE || !SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return std::string();
    Sha256Sum sum;
    std::vector<char> piece(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) return std::string();
        // A successful read of zero bytes marks the end of the file.
        if (got == 0) break;
        sum.Add(piece.data(), got);
    }
    return sum.Digest();
}

}  // namespace qx
