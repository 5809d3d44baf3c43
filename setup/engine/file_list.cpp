/*
 * Reads the CR-delimited file list into entries, one for each pair of a source line and an
 * attribute line. The whole list is refused when it passes a size, length or count limit, or when
 * leftover text shows LF line ends. FileListLines splits the bytes, ParseAttributeLine fills each
 * entry's folder, numeric fields and feature, and ParseFileList checks each entry before it keeps
 * it. FillDirectoryTable then adds the entries' folders to a DirectoryTable, using a hash set of
 * the texts already present. DestinationText and PayloadPath build an entry's target text and the
 * path of its extracted copy.
 */
#include "setup/engine/file_list.h"

#include "setup/base/key_value_reader.h"
#include "setup/base/table_limits.h"
#include "setup/base/text_replace.h"

#include <cstring>
#include <unordered_set>

namespace qx {

namespace {

constexpr const char* kDestinationPrefix = "Destination Computer\\";

// index is zero-based and the message counts from one, so index 0 reads "entry 1 of the file list
// ...".
std::string EntryProblem(std::size_t index, const std::string& what) {
    return "entry " + std::to_string(index + 1) + " of the file list " + what;
}

bool TooLong(const std::string& text) { return text.size() > static_cast<std::size_t>(kMaxFileEntryText); }

// Every refusal carries an empty entries vector, so a caller never sees part of a list that
// failed.
FileList Refused(FileListStatus status, std::string problem) {
    FileList list;
    list.status = status;
    list.problem = std::move(problem);
    return list;
}

}  // namespace

void ParseAttributeLine(const std::string& line, FileEntry& entry) {
    const std::size_t bar = line.find('|');
    // find returns the first bar, so any later bar stays in the feature. With no bar the feature
    // is empty, and substr(0, npos) below keeps the whole line as the head.
    entry.feature = bar == std::string::npos ? std::string() : line.substr(bar + 1);
    const std::string head = line.substr(0, bar);
    // A, B and C end at the first three stars; D is the rest of the head.
    std::string fields[4];
    std::size_t start = 0;
    int stars = 0;
    // With fewer than three stars the later fields stay empty, and any stars after the third
    // remain in D. Example: "Destination Computer\App*5*0*7|Core" gives folder "Destination
    // Computer\App", flags 5, osBits 0, number 7 and feature "Core".
    for (; stars < 3; ++stars) {
        const std::size_t star = head.find('*', start);
        if (star == std::string::npos) break;
        fields[stars] = head.substr(start, star - start);
        start = star + 1;
    }
    fields[stars] = head.substr(start);
    entry.folder = fields[0];
    entry.flags = LeadingNumber(fields[1]);
    entry.osBits = LeadingNumber(fields[2]);
    entry.number = LeadingNumber(fields[3]);
}

std::vector<std::string> FileListLines(const char* data, std::size_t size, std::string* rest) {
    std::vector<std::string> lines;
    // A null pointer reads as empty. A NUL byte cuts the data at that point, so nothing after it
    // is split or left in rest.
    if (!data) size = 0;
    if (const void* nul = size ? std::memchr(data, '\0', size) : nullptr)
        size = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
    std::size_t pos = 0;
    while (pos < size) {
        const void* cr = std::memchr(data + pos, '\r', size - pos);
        if (!cr) break;
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        lines.emplace_back(data + pos, end - pos);
        pos = end + 1;
        // Only an LF directly after a CR is skipped, and a lone LF stays inside the line text.
        // Example: "a\r\nb\rc" gives the lines "a" and "b" with rest "c".
        if (pos < size && data[pos] == '\n') ++pos;
    }
    if (rest) rest->assign(data ? data + pos : "", size - pos);
    return lines;
}

FileList ParseFileList(const char* data, std::size_t size) {
    if (size > static_cast<std::size_t>(kMaxFileListBytes))
        return Refused(FileListStatus::kTooLarge, "the file list is larger than the installer can read");
    std::string rest;
    const std::vector<std::string> lines = FileListLines(data, size, &rest);
    FileList list;
    // Pairs of lines; a source line left without its attribute line at the
    // end is ignored.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        FileEntry entry;
        entry.sourceLine = lines[i];
        const std::size_t slash = entry.sourceLine.rfind('\\');
        // When there is no backslash, the whole source line is the file name.
        entry.fileName = slash == std::string::npos ? entry.sourceLine : entry.sourceLine.substr(slash + 1);
        ParseAttributeLine(lines[i + 1], entry);
        const std::size_t index = list.entries.size();
        if (TooLong(entry.sourceLine) || TooLong(entry.fileName))
            return Refused(FileListStatus::kFieldTooLong, EntryProblem(index, "has a source path longer than " +
                                                                                  std::to_string(kMaxFileEntryText) +
                                                                                  " characters"));
        if (TooLong(entry.folder))
            return Refused(FileListStatus::kFieldTooLong,
                           EntryProblem(index, "has a destination folder longer than " +
                                                   std::to_string(kMaxFileEntryText) + " characters"));
        if (TooLong(entry.feature))
            return Refused(FileListStatus::kFieldTooLong, EntryProblem(index, "has a feature name longer than " +
                                                                                  std::to_string(kMaxFileEntryText) +
                                                                                  " characters"));
        // This runs after the length checks and before the push, so the first entry past the limit
        // refuses the list instead of being dropped.
        if (index >= static_cast<std::size_t>(kMaxFileListEntries))
            return Refused(FileListStatus::kTooManyEntries,
                           "the file list has more than " + std::to_string(kMaxFileListEntries) + " files");
        list.entries.push_back(std::move(entry));
    }
    // The final line without CR is ignored; but a rest that holds line feeds
    // is a list written with other line ends, not a stray tail.
    if (rest.find('\n') != std::string::npos)
        return Refused(FileListStatus::kBadLineEnds, "the file list's lines do not end in CR LF");
    return list;
}

bool DirectoryTable::Add(const std::string& path) {
    for (const std::string& p : paths_)
        if (p == path) return true;
    // A text already present returns true even when the table is full; only a new text can fail.
    if (static_cast<int>(paths_.size()) >= kMaxDirectories) return false;
    paths_.push_back(path);
    return true;
}

bool FillDirectoryTable(const std::vector<FileEntry>& entries, DirectoryTable& table, std::string* problem) {
    // Most entries share a few folders: a set in front of the table keeps the
    // pass linear for long lists.
    std::unordered_set<std::string> seen(table.Paths().begin(), table.Paths().end());
    for (const FileEntry& e : entries) {
        std::string folder = e.folder;
        // Only one trailing backslash is dropped. "App\" and "App" share a row, but "App\\"
        // becomes "App\".
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        if (seen.count(folder)) continue;
        if (!table.Add(folder)) {
            if (problem)
                *problem = "the file list names more than " + std::to_string(kMaxDirectories) + " folders";
            // Folders added before the failure stay in the table.
            return false;
        }
        seen.insert(std::move(folder));
    }
    return true;
}

std::string DestinationText(const FileEntry& entry) {
    std::string folder = entry.folder;
    // Every occurrence is removed, not only a leading one.
    ReplaceAll(folder, kDestinationPrefix, "");
    // Example: folder "Destination Computer\App" becomes "App\", then "App\setup.exe". An empty
    // folder gives "\setup.exe".
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder + entry.fileName;
}

std::string PayloadPath(const std::string& sourceFolder, int index, const std::string& fileName) {
    // No separator is inserted, so the copy lands inside the folder only when sourceFolder ends in
    // a backslash. Example: "C:\tmp\", 3 and "a.dll" give "C:\tmp\F3_a.dll".
    return sourceFolder + "F" + std::to_string(index) + "_" + fileName;
}

}  // namespace qx
