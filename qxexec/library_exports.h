// Whether a program library names a function among its exports, read from
// the file's bytes without loading it. The log does not say which files
// the installation registered; a library that exports DllUnregisterServer
// can undo its own registration, and only such libraries are asked to.
// Loading an unknown file to look would run its start-up code in the
// maintenance program itself.
#pragma once
#include <cstddef>
#include <string>

namespace qx {

// True when bytes hold a 32- or 64-bit PE library (the DLL flag set) whose
// export name table lists the name exactly. Every offset and count is
// checked against the bytes given; anything out of bounds gives false.
bool LibraryExports(const unsigned char* bytes, std::size_t size, const std::string& name);

}  // namespace qx
