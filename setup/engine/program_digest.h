// The digest of the running setup.exe, which the uninstall entry keeps so
// that Modify starts only the program that installed. Hashing the program
// takes as long as a small installation's files, so it is worked out beside
// the run, on a thread of its own, from the run's start.
#pragma once

#include <string>

namespace qx {

// Starts the work; a second call does nothing.
void StartDigestOfThisProgram();
// The digest in lower-case hexadecimal, waiting for the work if it is not
// done (and doing it here when it was never started); empty when the
// program cannot be read.
std::string DigestOfThisProgram();

}  // namespace qx
