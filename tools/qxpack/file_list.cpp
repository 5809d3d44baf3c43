#include "tools/qxpack/file_list.h"

#include "setup/engine/file_list.h"
#include "setup/engine/file_rules.h"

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

bool ReadFileList(const std::string& text, std::vector<FileListEntry>* entries, std::string* error) {
    entries->clear();
    // What setup would pass over in silence.
    std::string rest;
    const std::vector<std::string> lines = FileListLines(text.data(), text.size(), &rest);
    const int next = static_cast<int>(lines.size()) + 1;
    if (rest.find('\n') != std::string::npos)
        return Fail(error, next, "lines end with LF alone; setup reads lines ended by CR LF, so it would see none of them");
    if (rest.find_first_not_of(" \t") != std::string::npos)
        return Fail(error, next, "the last line has no CR LF at its end; setup would ignore it");
    if (lines.size() % 2 != 0)
        return Fail(error, static_cast<int>(lines.size()),
                    "a source line without its attribute line (the list is made of pairs of lines)");
    // What setup would refuse: its own limits, with its own words.
    const FileList list = ParseFileList(text);
    if (list.status != FileListStatus::kOk) {
        // The refusal names the entry; the author wants the line.
        int line = 0;
        for (std::size_t i = 0; line == 0 && i + 1 < lines.size(); i += 2) {
            FileEntry entry;
            entry.sourceLine = lines[i];
            ParseAttributeLine(lines[i + 1], entry);
            const auto tooLong = [](const std::string& t) { return t.size() > kFileListFieldChars; };
            if (tooLong(entry.sourceLine)) line = static_cast<int>(i) + 1;
            else if (tooLong(entry.folder) || tooLong(entry.feature)) line = static_cast<int>(i) + 2;
        }
        if (list.status == FileListStatus::kFieldTooLong && line > 0)
            return Fail(error, line, list.problem + "; setup would refuse the list");
        if (error) *error = "data.inf: " + list.problem + "; setup would refuse the list";
        return false;
    }
    // What setup would misread.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const FileEntry& read = list.entries[i];
        const int line = static_cast<int>(2 * i) + 1;
        const std::string& attributes = lines[2 * i + 1];
        if (read.sourceLine.empty()) return Fail(error, line, "empty source line");
        if (read.sourceLine.find('\n') != std::string::npos || attributes.find('\n') != std::string::npos)
            return Fail(error, line, "a line break inside an entry (a lone LF)");
        if (attributes.find('*') == std::string::npos)
            return Fail(error, line + 1, "the attribute line has no \"*\" (expected destination*flags*systems*n|feature)");
        FileListEntry e;
        e.index = static_cast<int>(i);
        e.line = line;
        e.sourceLine = read.sourceLine;
        e.fileName = read.fileName;
        e.destination = read.folder;
        // The installer's own tests: a destination that names the empty-folder
        // marker makes a folder only, a web address is downloaded.
        e.emptyFolder = DestinationText(read).find("rcsemptyfolder") != std::string::npos;
        e.download = IsWebSource(read.sourceLine);
        e.attributes = attributes;
        e.feature = read.feature;
        if (e.NeedsPayload() && !UsableFileName(e.fileName))
            return Fail(error, line, "the source line's file name \"" + e.fileName +
                                         "\" is not a name a file can have on Windows");
        entries->push_back(e);
    }
    return true;
}

}  // namespace qx
