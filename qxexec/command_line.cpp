#include "qxexec/command_line.h"

namespace qx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string ArgumentsOf(const std::string& commandLine) {
    std::size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i < commandLine.size() && commandLine[i] == '"') {
        const std::size_t close = commandLine.find('"', i + 1);
        i = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
    }
    return Trim(commandLine.substr(i));
}

MaintenanceCommand ParseMaintenanceCommand(const std::string& arguments) {
    MaintenanceCommand command;
    const std::string args = Trim(arguments);
    std::size_t end;
    std::string sw;
    if (!args.empty() && args[0] == '"') {
        end = args.find('"', 1);
        if (end == std::string::npos) return command;
        sw = args.substr(1, end - 1);
        ++end;
    } else {
        end = 0;
        while (end < args.size() && !IsBlank(args[end])) ++end;
        sw = args.substr(0, end);
    }
    if (sw.size() != 2 || (sw[0] != '/' && sw[0] != '-')) return command;
    Action action = Action::None;
    switch (sw[1]) {
    case 'R': case 'r': action = Action::Remove; break;
    case 'S': case 's': action = Action::Silent; break;
    case 'M': case 'm': action = Action::Modify; break;
    default: return command;
    }
    if (end < args.size() && !IsBlank(args[end])) return command;  // "/Rx"
    std::string code = Trim(args.substr(end));
    if (code.size() >= 2 && code.front() == '"' && code.back() == '"') code = Trim(code.substr(1, code.size() - 2));
    if (code.empty() || code.find('"') != std::string::npos) return command;
    command.action = action;
    command.productCode = code;
    return command;
}

}  // namespace qx
