// The maintenance program's command line over any text: the log switch taken
// out or not, the rest read for an action and a code.
#include "qxexec/command_line.h"
#include "setup/controller/setup_command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const std::string line(reinterpret_cast<const char*>(data), size);
    const LogSwitch log = TakeLogSwitch(ArgumentsOf(line));
    if (!log.logFile.empty() && (log.unusable || !IsFullPathArgument(log.logFile))) std::abort();
    const MaintenanceCommand command = ParseMaintenanceCommand(log.rest);
    if (command.action != Action::None && command.productCode.empty()) std::abort();
    return 0;
}
