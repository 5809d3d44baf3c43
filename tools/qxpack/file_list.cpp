#include "tools/qxpack/file_list.h"

namespace qx {

namespace {

bool Fail(std::string* error, int line, const std::string& message) {
    if (error) *error = "data.inf line " + std::to_string(line) + ": " + message;
    return false;
}

// setup writes the payload under this name and finds it again by it, so it
// must survive as one file name: no folder or drive part, nothing Windows
// refuses or drops.
bool UsableFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    for (unsigned char c : name)
        if (c < 0x20 || std::string("/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos) return false;
    return true;
}

}  // namespace

std::string PayloadName(const FileListEntry& entry) {
    return "F" + std::to_string(entry.index) + "_" + entry.fileName;
}

bool ReadFileList(const std::string& input, std::vector<FileListEntry>* entries, std::string* error) {
    entries->clear();
    const std::string text = input.substr(0, input.find('\0'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (;;) {
        std::size_t cr = text.find('\r', at);
        if (cr == std::string::npos) break;
        lines.push_back(text.substr(at, cr - at));
        at = cr + 1;
        if (at < text.size()) ++at;  // the LF, whatever it is
    }
    const std::string rest = text.substr(at);
    if (rest.find('\n') != std::string::npos)
        return Fail(error, static_cast<int>(lines.size()) + 1,
                    "lines end with LF alone; setup reads lines ended by CR LF, so it would see none of them");
    if (rest.find_first_not_of(" \t") != std::string::npos)
        return Fail(error, static_cast<int>(lines.size()) + 1,
                    "the last line has no CR LF at its end; setup would ignore it");
    if (lines.size() % 2 != 0)
        return Fail(error, static_cast<int>(lines.size()),
                    "a source line without its attribute line (the list is made of pairs of lines)");
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const int line = static_cast<int>(i) + 1;
        const std::string& source = lines[i];
        const std::string& attributes = lines[i + 1];
        if (source.empty()) return Fail(error, line, "empty source line");
        if (source.find('\n') != std::string::npos || attributes.find('\n') != std::string::npos)
            return Fail(error, line, "a line break inside an entry (a lone LF)");
        if (source.size() > kFileListFieldChars)
            return Fail(error, line, "the source line is longer than " + std::to_string(kFileListFieldChars) +
                                         " characters; setup would cut it");
        FileListEntry e;
        e.index = static_cast<int>(i / 2);
        e.line = line;
        e.sourceLine = source;
        std::size_t slash = source.rfind('\\');
        e.fileName = slash == std::string::npos ? source : source.substr(slash + 1);
        std::size_t star = attributes.find('*');
        if (star == std::string::npos)
            return Fail(error, line + 1, "the attribute line has no \"*\" (expected destination*flags*systems*n|feature)");
        e.destination = attributes.substr(0, star);
        e.attributes = attributes;
        std::size_t bar = attributes.find('|');
        e.feature = bar == std::string::npos ? std::string() : attributes.substr(bar + 1);
        if (e.destination.size() > kFileListFieldChars || e.feature.size() > kFileListFieldChars)
            return Fail(error, line + 1, "a field of the attribute line is longer than " +
                                             std::to_string(kFileListFieldChars) + " characters; setup would cut it");
        e.emptyFolder = e.destination.find("rcsemptyfolder") != std::string::npos;
        e.download = source.find("http://") != std::string::npos || source.find("ftp://") != std::string::npos;
        if (e.NeedsPayload() && !UsableFileName(e.fileName))
            return Fail(error, line, "the source line's file name \"" + e.fileName +
                                         "\" is not a name a file can have on Windows");
        entries->push_back(e);
    }
    return true;
}

}  // namespace qx
