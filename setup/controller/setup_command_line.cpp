/*
 * Reads setup's own switches out of the text Windows passes and checks the paths they carry.
 * ArgumentsAfterProgram drops the program name; ParseSetupCommandLine then walks what is left,
 * cutting one argument at a time with ScanArgument and filling a SetupCommandLine with /S, /?,
 * /LOG= and /D=. The first argument it cannot use is kept in rejected, and later switches are
 * still read. /D= ends the walk because its folder takes the rest of the line. IsFullPathArgument
 * decides whether a log file or folder can be used.
 */
#include "setup/controller/setup_command_line.h"

#include <cctype>

namespace qx {

namespace {

// True when `text` starts with `prefix`, letters compared case-blind.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    // A text shorter than the prefix fails as soon as it runs out; an empty prefix always matches.
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Moves `at` to the blank that ends the argument, or to the end of the line, and returns the
// argument with its quotes dropped.
std::string NextArgument(const std::string& line, std::size_t& at) {
    std::string arg;
    at = ScanArgument(line, at, &arg);
    return arg;
}

// The rest of the line after "/D=": blanks kept, the blanks around it and
// one pair of quotes around it (or around the whole switch) removed.
std::string FolderOfRest(std::string rest, bool switchQuoted) {
    rest = TrimArgumentBlanks(rest);
    // When the switch itself was quoted, the caller has already skipped the opening quote, so only
    // the closing one is left: "/D=C:\a b" gives rest C:\a b" and then C:\a b.
    if (switchQuoted || (rest.size() >= 2 && rest.front() == '"')) {
        if (!rest.empty() && rest.front() == '"') rest.erase(0, 1);
        if (!rest.empty() && rest.back() == '"') rest.pop_back();
        rest = TrimArgumentBlanks(rest);
    }
    return rest;
}

}  // namespace

// Examples: C:\x and \\server\share pass; \\?\C:\x and \\.\pipe fail on their third character; C:x
// and an empty path match neither form; C:\a:b fails the colon search, and a network path fails on
// any colon.
bool IsFullPathArgument(const std::string& path) {
    for (char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|')
            return false;
    }
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                       path[2] == '\\';
    const bool network = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' && path[2] != '?' &&
                         path[2] != '.';
    if (!drive && !network) return false;
    // Only the drive's own colon.
    return path.find(':', 2) == std::string::npos;
}

// A quoted name is skipped up to its closing quote, so "C:\a b\setup.exe" /S gives /S; an unclosed
// quote leaves nothing.
std::string ArgumentsAfterProgram(const std::string& commandLine) {
    std::size_t i = 0;
    while (i < commandLine.size() && IsArgumentBlank(commandLine[i])) ++i;
    if (i < commandLine.size() && commandLine[i] == '"') {
        const std::size_t close = commandLine.find('"', i + 1);
        i = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !IsArgumentBlank(commandLine[i])) ++i;
    }
    return TrimArgumentBlanks(commandLine.substr(i));
}

SetupCommandLine ParseSetupCommandLine(const std::string& arguments) {
    SetupCommandLine result;
    std::size_t at = 0;
    for (;;) {
        while (at < arguments.size() && IsArgumentBlank(arguments[at])) ++at;
        if (at >= arguments.size()) break;
        const std::size_t start = at;
        // A switch may open with a quote, so /D= is looked for after it as well; "/D=C:\a b" is
        // recognised.
        const bool quoted = arguments[at] == '"';
        const std::string unquoted = quoted ? arguments.substr(at + 1) : arguments.substr(at);
        if (StartsWithNoCase(unquoted, "/D=")) {
            // The folder may hold blanks, so it is the last switch and takes
            // the rest of the line.
            result.installDir = FolderOfRest(unquoted.substr(3), quoted);
            if (!IsFullPathArgument(result.installDir)) {
                // The whole rest of the line is shown, because the bad folder may hold blanks.
                result.rejected = TrimArgumentBlanks(arguments.substr(start));
                result.installDir.clear();
            }
            break;
        }
        const std::string arg = NextArgument(arguments, at);
        // Only the two-character form counts; /silent is rejected.
        if (arg.size() == 2 && arg[0] == '/' && (arg[1] == 's' || arg[1] == 'S')) {
            result.silent = true;
        } else if (arg == "/?") {
            result.usage = true;
        } else if (StartsWithNoCase(arg, "/LOG=") && IsFullPathArgument(arg.substr(5))) {
            result.logFile = arg.substr(5);
        } else if (result.rejected.empty()) {
            // An argument that was only a pair of quotes is empty, so the message names it as ""
            // rather than showing nothing.
            result.rejected = arg.empty() ? std::string("\"\"") : arg;
        }
    }
    return result;
}

const char* SetupUsageText() {
    return "setup [/S] [/LOG=<file>] [/D=<folder>]\r\n\r\n"
           "/S\tinstall without any window; the exit code tells how it went\r\n"
           "/LOG=<file>\twrite what the installation decided and did to this file\r\n"
           "/D=<folder>\tinstall into this folder; it comes last and may hold blanks\r\n"
           "/?\tshow this text\r\n\r\n"
           "Files and folders are full paths (C:\\... or \\\\server\\share\\...).\r\n"
           "Exit codes: 0 installed, 1 cancelled, 2 refused or a wrong command line,\r\n"
           "3 failed, 3010 installed but the computer must restart.";
}

bool IsArgumentBlank(char c) { return c == ' ' || c == '\t'; }

// A text made only of blanks gives an empty string.
std::string TrimArgumentBlanks(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsArgumentBlank(s[b])) ++b;
    while (e > b && IsArgumentBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Quotes toggle wherever they stand and are never copied, so a"b c"d reads as one argument, ab cd.
std::size_t ScanArgument(const std::string& line, std::size_t at, std::string* text) {
    bool quoted = false;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsArgumentBlank(c)) break;
        *text += c;
    }
    return at;
}

}  // namespace qx
