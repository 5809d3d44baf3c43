// The file list (data.inf): pairs of CR LF lines, a source line and an
// attribute line "A*B*C*D|E" per payload file. The one reader of the format,
// used by the engine, the package builder (tools/qxpack/file_list.h adds its
// stricter checks), the tests and the fuzzers.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qx {

struct FileEntry {
    std::string fileName;    // the source line after its last backslash
    std::string sourceLine;  // full path on the authoring machine, or a URL
    std::string folder;      // A: destination folder, "Destination Computer\..."
    std::string feature;     // E: everything after the first "|"
    int flags = 0;           // B: file-flag bits
    int osBits = 0;          // C: operating-system bits
    int number = 0;          // D: carried, not used by installation
};

enum class FileListStatus {
    kOk,
    kTooLarge,        // more bytes than kMaxFileListBytes
    kFieldTooLong,    // a text longer than kMaxFileEntryText
    kTooManyEntries,  // more than kMaxFileListEntries pairs
    kBadLineEnds,     // text left over after the last CR that holds line feeds
};

struct FileList {
    FileListStatus status = FileListStatus::kOk;
    // For the user when the status is not kOk: which entry and why.
    std::string problem;
    std::vector<FileEntry> entries;
};

// The list's lines as setup reads them: up to the first NUL byte, each line
// ends at its CR and only an LF right after the CR is skipped. `rest` (when
// given) receives the text after the last CR, which setup ignores.
std::vector<std::string> FileListLines(const char* data, std::size_t size, std::string* rest);

// Reads the list up to its end or its first NUL byte. A line ends at its CR;
// an LF right after the CR is skipped. A final line without CR is ignored, and
// so is a source line left without its attribute line at the end. A list
// beyond the limits of setup/base/table_limits.h comes back with no entries
// and a status saying why.
FileList ParseFileList(const char* data, std::size_t size);
inline FileList ParseFileList(const std::string& text) { return ParseFileList(text.data(), text.size()); }

// The attribute line's five fields.
void ParseAttributeLine(const std::string& line, FileEntry& entry);

// The directory table: distinct folder texts (compared case-sensitively) in
// the order first added, at most kMaxDirectories of them.
class DirectoryTable {
public:
    // True when the text is in the table afterwards; false when it is new and
    // the table is full.
    bool Add(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }
    int Count() const { return static_cast<int>(paths_.size()); }
    void Clear() { paths_.clear(); }

private:
    std::vector<std::string> paths_;
};

// Adds each entry's folder with one trailing backslash dropped, in list order.
// False when the folders do not fit; problem then says so.
bool FillDirectoryTable(const std::vector<FileEntry>& entries, DirectoryTable& table, std::string* problem);

// The destination before expansion: the folder with every
// "Destination Computer\" removed, a backslash, and the file name.
std::string DestinationText(const FileEntry& entry);

// Where the extracted copy of entry `index` lies: "%sF%i_%s".
std::string PayloadPath(const std::string& sourceFolder, int index, const std::string& fileName);

}  // namespace qx
