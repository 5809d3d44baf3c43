// The splash's sound, played asynchronously by the system's sound API. The
// multimedia library is not among the libraries every process has, so it is
// loaded from the system folder on first use rather than imported.
#pragma once
#include <functional>
#include <string>

namespace qx {

// Starts the wave file playing (once, or over and over) and returns at
// once; false when the library, the function or the file is missing.
bool PlaySoundFile(const std::string& path, bool loop);

// Who plays the splash's sound; tests put a recorder in its place.
using SoundPlayer = std::function<bool(const std::string& path, bool loop)>;

}  // namespace qx
