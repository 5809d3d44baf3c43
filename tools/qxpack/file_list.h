// The file list (data.inf) as the builder needs it: which payload file each
// entry takes and under which name setup looks for it. The list is read with
// setup's own reader (setup/engine/file_list.h); where setup would silently
// drop, cut or misread something, the builder refuses the list with a message
// that names the line instead.
#pragma once
#include "setup/base/table_limits.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qx {

// The longest source line, destination or feature name setup keeps whole.
constexpr std::size_t kFileListFieldChars = static_cast<std::size_t>(kMaxFileEntryText);

struct FileListEntry {
    int index = 0;           // position in the list, from 0
    int line = 0;            // line number of the source line, from 1
    std::string sourceLine;  // a full path on the authoring machine, or a URL
    std::string fileName;    // the source line's text after its last backslash
    std::string destination; // field A of the attribute line
    std::string attributes;  // the whole attribute line, A*B*C*D|E
    std::string feature;     // field E: everything after the first "|"
    // Entries that need no payload file: a folder-only entry, or a file that
    // setup downloads at installation time.
    bool emptyFolder = false;
    bool download = false;
    bool NeedsPayload() const { return !emptyFolder && !download; }
};

// Reads the whole list; false with a message naming the line on the first
// fault.
bool ReadFileList(const std::string& text, std::vector<FileListEntry>* entries, std::string* error);

// The name under which setup looks for an entry's payload: "F<index>_<name>".
std::string PayloadName(const FileListEntry& entry);

}  // namespace qx
