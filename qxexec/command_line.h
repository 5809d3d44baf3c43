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

// "/LOG=<file>" before the action or after the code (quoted or not, the
// switch case-blind), taken out of the arguments: the file and the rest.
// A file that is not a full path without control characters, quotes or
// wildcards makes the line unusable.
struct LogSwitch {
    std::string logFile;  // empty: no log asked for
    std::string rest;     // the arguments without the switch
    bool unusable = false;
};
LogSwitch TakeLogSwitch(const std::string& arguments);

}  // namespace qx
