// Hostile library files: the export check reads only inside the bytes it is
// given (the sanitizers watch) and answers the same for the same bytes.
#include <cstdint>
#include <cstdlib>

#include "qxexec/library_exports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool first = qx::LibraryExports(data, size, "DllUnregisterServer");
    if (qx::LibraryExports(data, size, "DllUnregisterServer") != first) std::abort();
    qx::LibraryExports(data, size, "D");
    return 0;
}
