#include "setup/controller/command_line_rules.h"

namespace qx {

std::string CommandLineFor(const std::string& program, const std::string& parameters) {
    std::string line = "\"" + program + "\"";
    if (parameters.empty()) return line;
    if (parameters[0] != ' ' && parameters[0] != '\t') line += ' ';
    return line + parameters;
}

}  // namespace qx
