// setup's command line over any text: whatever it is given, what it accepts
// is a full path without control characters, and a rejected line names what
// it rejected.
#include "setup/controller/setup_command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const std::string line(reinterpret_cast<const char*>(data), size);
    for (const std::string& arguments : {line, ArgumentsAfterProgram(line)}) {
        const SetupCommandLine parsed = ParseSetupCommandLine(arguments);
        if (!parsed.installDir.empty() && parsed.Valid() && !IsFullPathArgument(parsed.installDir)) std::abort();
        if (!parsed.logFile.empty() && !IsFullPathArgument(parsed.logFile)) std::abort();
        if (parsed.rejected.empty() != parsed.Valid()) std::abort();
    }
    return 0;
}
