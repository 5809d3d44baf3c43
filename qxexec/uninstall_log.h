// The uninstall log as the maintenance program reads it: one "KEY=value"
// line per change, ended by CR LF, in the order the installation made them.
//
// A log is taken whole or not at all. Anything that the installation's log
// writer cannot have produced (an unknown key, a line without "=", a control
// character, a line end other than CR LF, a last line without its CR LF, a
// missing or repeated TOTALFILE head) makes the whole log damaged, and a
// damaged log removes nothing: a file that is not a complete log is no
// authority for deleting anything.
#pragma once
#include <string>
#include <vector>

namespace qx {

enum class LogKey {
    TotalFile,   // TOTALFILE: number of file-list entries
    Dir,         // DIR: a folder made sure of for the product
    File,        // FILE: a file (or, for the companion tools, a folder) of the product
    FileKept,    // FILEKEPT: a file the run names but did not write (kept, not chosen, copy ignored)
    Run3rd,      // RUN3RD: the product's own uninstall program (file name or web address)
    Run3rdCmd,   // RUN3RDCMD: its command line
    RemoveAll,   // REMOVEALL: "Yes"
    RegKey,      // REGKEY: a registry key made sure of
    RegVal,      // REGVAL: a registry value written (key and value name run together)
    RemKey,      // REMKEY: a file-type or extension key under HKEY_CLASSES_ROOT
    NtService,   // NTSERVICE: a service installed
    Shortcut,    // SHORTCUT: a shortcut file made
};

// The key as the log writes it ("TOTALFILE", "DIR", ...).
const char* LogKeyName(LogKey key);

struct LogLine {
    LogKey key = LogKey::TotalFile;
    std::string value;
    int line = 0;  // 1-based line number in the file
};

enum class LogProblem {
    None,
    Missing,        // no log file (set by the caller that looked for it)
    Unreadable,     // the file is there but could not be read (set by the caller)
    Empty,          // zero bytes
    TooLarge,       // more bytes than any installation writes
    TooManyLines,
    LineTooLong,
    ControlCharacter,  // NUL or another control character: not a text file
    BadLineEnd,        // a CR without LF or an LF without CR
    Truncated,         // the last line has no CR LF
    NoEquals,          // a line without "="
    UnknownKey,
    NoTotalFirst,      // the first line is not TOTALFILE
    RepeatedTotal,
    BadTotal,          // TOTALFILE is not a decimal number
    BadRemoveAll,      // REMOVEALL other than "Yes"
    StrayRun3rdCmd,    // RUN3RDCMD not right after a RUN3RD line
};

struct UninstallLog {
    std::vector<LogLine> lines;  // in file order
    LogProblem problem = LogProblem::None;
    int problemLine = 0;  // 1-based; 0 when the problem is the file as a whole
    bool Damaged() const { return problem != LogProblem::None; }
};

// Reads the bytes of a log. On a problem the result holds no lines.
UninstallLog ParseUninstallLog(const std::string& bytes);

// A short English description of a problem, for the message that says why
// nothing was removed (the message itself may come from a language file).
const char* LogProblemText(LogProblem problem);

}  // namespace qx
