#include "qxexec/uninstall_log.h"

#include "setup/base/table_limits.h"

namespace qx {

namespace {

struct KeyName {
    LogKey key;
    const char* name;
};

constexpr KeyName kKeys[] = {
    {LogKey::TotalFile, "TOTALFILE"}, {LogKey::Dir, "DIR"},         {LogKey::File, "FILE"},
    {LogKey::Run3rd, "RUN3RD"},       {LogKey::Run3rdCmd, "RUN3RDCMD"}, {LogKey::RemoveAll, "REMOVEALL"},
    {LogKey::RegKey, "REGKEY"},       {LogKey::RegVal, "REGVAL"},   {LogKey::RemKey, "REMKEY"},
    {LogKey::NtService, "NTSERVICE"}, {LogKey::Shortcut, "SHORTCUT"},   {LogKey::FileKept, "FILEKEPT"},
};

// Keys are compared exactly: the writer only ever writes them in capitals.
bool FindKey(const std::string& text, LogKey* key) {
    for (const auto& k : kKeys)
        if (text == k.name) {
            *key = k.key;
            return true;
        }
    return false;
}

bool IsDecimal(const std::string& s) {
    // Nine digits keep the number inside an int; no file list comes near it.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

UninstallLog Fail(LogProblem problem, int line) {
    UninstallLog log;
    log.problem = problem;
    log.problemLine = line;
    return log;
}

}  // namespace

const char* LogKeyName(LogKey key) {
    for (const auto& k : kKeys)
        if (k.key == key) return k.name;
    return "?";
}

UninstallLog ParseUninstallLog(const std::string& bytes) {
    if (bytes.empty()) return Fail(LogProblem::Empty, 0);
    if (static_cast<long long>(bytes.size()) > kMaxUninstallLogBytes) return Fail(LogProblem::TooLarge, 0);

    UninstallLog log;
    std::size_t start = 0;
    int number = 0;
    bool afterRun3rd = false;
    while (start < bytes.size()) {
        ++number;
        if (number > kMaxUninstallLogLines) return Fail(LogProblem::TooManyLines, number);
        // Find this line's end, checking every byte on the way.
        std::size_t end = start;
        for (;; ++end) {
            if (end >= bytes.size()) return Fail(LogProblem::Truncated, number);
            const unsigned char c = static_cast<unsigned char>(bytes[end]);
            if (c == '\r') {
                if (end + 1 >= bytes.size()) return Fail(LogProblem::Truncated, number);
                if (bytes[end + 1] != '\n') return Fail(LogProblem::BadLineEnd, number);
                break;
            }
            if (c == '\n') return Fail(LogProblem::BadLineEnd, number);
            // A tab can be part of a registry value name; nothing else below
            // a space (nor DEL) is written by the installation.
            if ((c < 0x20 && c != '\t') || c == 0x7F) return Fail(LogProblem::ControlCharacter, number);
            if (end - start >= static_cast<std::size_t>(kMaxUninstallLogLine))
                return Fail(LogProblem::LineTooLong, number);
        }
        const std::string text = bytes.substr(start, end - start);
        start = end + 2;

        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) return Fail(LogProblem::NoEquals, number);
        LogLine line;
        if (!FindKey(text.substr(0, equals), &line.key)) return Fail(LogProblem::UnknownKey, number);
        line.value = text.substr(equals + 1);
        line.line = number;

        // Every run deletes the old log and begins the new one with the
        // number of file-list entries; a log that does not is not one.
        if (number == 1 && line.key != LogKey::TotalFile) return Fail(LogProblem::NoTotalFirst, number);
        if (line.key == LogKey::TotalFile) {
            if (number != 1) return Fail(LogProblem::RepeatedTotal, number);
            if (!IsDecimal(line.value)) return Fail(LogProblem::BadTotal, number);
        }
        if (line.key == LogKey::RemoveAll && line.value != "Yes") return Fail(LogProblem::BadRemoveAll, number);
        // The command line is written right after its program, in one go.
        if (line.key == LogKey::Run3rdCmd && !afterRun3rd) return Fail(LogProblem::StrayRun3rdCmd, number);
        afterRun3rd = line.key == LogKey::Run3rd;
        log.lines.push_back(std::move(line));
    }
    return log;
}

const char* LogProblemText(LogProblem problem) {
    switch (problem) {
    case LogProblem::None: return "no problem";
    case LogProblem::Missing: return "the file is missing";
    case LogProblem::Unreadable: return "the file cannot be read";
    case LogProblem::Empty: return "the file is empty";
    case LogProblem::TooLarge: return "the file is far larger than any installation writes";
    case LogProblem::TooManyLines: return "more lines than any installation writes";
    case LogProblem::LineTooLong: return "a line is far longer than any installation writes";
    case LogProblem::ControlCharacter: return "a line holds binary data";
    case LogProblem::BadLineEnd: return "a line does not end with CR LF";
    case LogProblem::Truncated: return "the last line is cut short";
    case LogProblem::NoEquals: return "a line has no \"=\"";
    case LogProblem::UnknownKey: return "a line has an unknown key";
    case LogProblem::NoTotalFirst: return "the first line is not TOTALFILE";
    case LogProblem::RepeatedTotal: return "TOTALFILE appears again";
    case LogProblem::BadTotal: return "TOTALFILE is not a number";
    case LogProblem::BadRemoveAll: return "REMOVEALL is not \"Yes\"";
    case LogProblem::StrayRun3rdCmd: return "RUN3RDCMD does not follow RUN3RD";
    }
    return "unknown problem";
}

}  // namespace qx
