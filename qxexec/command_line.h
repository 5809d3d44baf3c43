// The maintenance program's command line: "/R <code>", "/S <code>" or
// "/M <code>". The uninstall entry writes the code without quotes, and an
// upgrade quotes the switch ("/S"), so the switch may be quoted and the
// code is the rest of the line, quotes around it removed.
#pragma once
#include <string>

namespace qx {

enum class Action { None, Remove, Silent, Modify };

struct MaintenanceCommand {
    Action action = Action::None;
    std::string productCode;
};

// The arguments after the program's name (GetCommandLine with the program
// part cut off by ArgumentsOf).
MaintenanceCommand ParseMaintenanceCommand(const std::string& arguments);

// What follows the program name in a whole command line as Windows gives it.
std::string ArgumentsOf(const std::string& commandLine);

}  // namespace qx
