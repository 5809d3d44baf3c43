// The SHA-256 of a whole file through an open handle, so the caller can keep
// the file from being changed between the check and its use (the handle is
// opened without write or delete sharing).
#pragma once
#include <windows.h>

#include <string>

namespace qx {

// Opens the file for reading, others may only read it too; an invalid handle
// when it cannot be opened.
HANDLE OpenForDigest(const std::string& path);
// The 32 bytes, read from the start of the file; empty when a read fails.
std::string DigestOfOpenFile(HANDLE file);

}  // namespace qx
