/*
 * Splits the maintenance program's arguments. TakeLogSwitch lifts an optional /LOG= switch from
 * the first or last argument, and ParseMaintenanceCommand reads a line as a one-letter switch
 * followed by a product code. Both trim blanks first and use the setup command-line helpers for
 * scanning and blank tests.
 */
#include "qxexec/command_line.h"

#include "setup/controller/setup_command_line.h"

#include <cctype>

namespace qx {

std::string ArgumentsOf(const std::string& commandLine) { return ArgumentsAfterProgram(commandLine); }

namespace {

bool IsLogSwitch(const std::string& text) {
    // At least the five characters of "/LOG=" are needed, so "/LOG=" alone passes with an empty
    // file name, which is left to the full-path test.
    if (text.size() < 5 || text[0] != '/') return false;
    const char* word = "LOG=";
    for (int i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(text[static_cast<std::size_t>(i) + 1])) != word[i]) return false;
    return true;
}

}  // namespace

LogSwitch TakeLogSwitch(const std::string& arguments) {
    LogSwitch result;
    const std::string args = TrimArgumentBlanks(arguments);
    result.rest = args;
    // The first argument, then the last one.
    std::string first;
    const std::size_t firstEnd = ScanArgument(args, 0, &first);
    // Walks back from the end over non-blank characters. In "/S X /LOG=C:\a.log" lastStart lands
    // on the slash of "/LOG".
    std::size_t lastStart = args.size();
    while (lastStart > 0 && !IsArgumentBlank(args[lastStart - 1])) --lastStart;
    // A quoted last argument with blanks inside starts at its opening quote.
    if (lastStart < args.size() && args.back() == '"') {
        // For /LOG="C:\My Logs\a.log" the search from the second-last character finds the quote
        // after "=", and the walk back reaches the "/", so the blank inside the quotes does not
        // split the switch.
        const std::size_t open = args.rfind('"', args.size() - 2);
        if (open != std::string::npos && args.size() >= 2) {
            std::size_t s = open;
            while (s > 0 && !IsArgumentBlank(args[s - 1])) --s;
            lastStart = s;
        }
    }
    std::string last;
    ScanArgument(args, lastStart, &last);
    if (IsLogSwitch(first)) {
        result.logFile = first.substr(5);
        result.rest = TrimArgumentBlanks(args.substr(firstEnd));
    } else if (lastStart > 0 && IsLogSwitch(last)) {
        result.logFile = last.substr(5);
        result.rest = TrimArgumentBlanks(args.substr(0, lastStart));
    } else {
        return result;
    }
    // A switch whose file fails the check is still cut from rest, but logFile is emptied and
    // unusable is set for the caller.
    if (!IsFullPathArgument(result.logFile)) {
        result.unusable = true;
        result.logFile.clear();
    }
    return result;
}

// Every refusal returns the default command, with action None and an empty code. "/S" {A} and /r
// "{A}" both give the code {A}, while a missing code or one holding a quote gives None.
MaintenanceCommand ParseMaintenanceCommand(const std::string& arguments) {
    MaintenanceCommand command;
    const std::string args = TrimArgumentBlanks(arguments);
    std::size_t end;
    std::string sw;
    if (!args.empty() && args[0] == '"') {
        end = args.find('"', 1);
        if (end == std::string::npos) return command;
        sw = args.substr(1, end - 1);
        ++end;
    } else {
        end = 0;
        while (end < args.size() && !IsArgumentBlank(args[end])) ++end;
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
    if (end < args.size() && !IsArgumentBlank(args[end])) return command;  // "/Rx"
    std::string code = TrimArgumentBlanks(args.substr(end));
    // Only one pair of quotes that encloses the whole code is stripped, and blanks just inside it
    // are trimmed.
    if (code.size() >= 2 && code.front() == '"' && code.back() == '"') code = TrimArgumentBlanks(code.substr(1, code.size() - 2));
    if (code.empty() || code.find('"') != std::string::npos) return command;
    command.action = action;
    command.productCode = code;
    return command;
}

}  // namespace qx
