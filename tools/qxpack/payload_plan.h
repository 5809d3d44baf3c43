// Which files of a plain package folder make up the payload, and under which
// names they travel.
//
// A plain package keeps its payload in the folder payload\: the file of
// data.inf entry i, whose source line ends in the file name N, is
// payload\F<i>_<N> when that exists (so two entries may take two different
// files of the same name), else payload\<N>. Entries for empty folders
// ("rcsemptyfolder") and downloads (http:// or ftp:// sources) take none.
// Every other file at the top of payload\ is a loose file: it travels under
// its own name (the licence and read-me texts, resources of page-entry file
// actions). The licence and read-me texts that DIALOGLIST CT0 and CT2 name
// are looked for in payload\ and then in the plain folder itself.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "setup/base/key_value_reader.h"
#include "tools/qxpack/build_form.h"
#include "tools/qxpack/file_list.h"

namespace qx {

inline constexpr const char* kPayloadFolder = "payload";

struct PayloadFile {
    std::filesystem::path source;
    std::string name;  // the name it travels under
    // The entry's attribute bits in a cabinet; -1 takes the source file's
    // read-only, hidden, system and archive bits. Tests set others to see
    // what setup keeps.
    int attributes = -1;
};

struct PayloadPlan {
    // Entry files under the names setup looks for: "F<i>_<N>" in a cabinet or
    // disk image, the plain "<N>" in a split set (which setup unpacks
    // straight into the installation folder).
    std::vector<PayloadFile> entries;
    std::vector<PayloadFile> loose;
    std::vector<std::string> warnings;
};

// The files at the top of a folder, found by name without regard to case as
// Windows would (a plain folder is often copied from there).
class FolderNames {
public:
    FolderNames() = default;
    explicit FolderNames(std::vector<std::string> names);
    // The regular files of the folder; none when it is missing.
    static FolderNames Of(const std::filesystem::path& folder);
    // The actual name of the file, or empty.
    std::string Find(const std::string& name) const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;  // sorted
    std::multimap<std::string, std::string> byLower_;
};

// The payload\ file an entry takes (its actual name), or empty when missing.
std::string FindEntryPayload(const FolderNames& payload, const FileListEntry& entry);

// form must be resolved (not FromScript). False with a message naming the
// entry and the file looked for when a payload file is missing.
bool PlanPayload(const std::filesystem::path& plainFolder, const std::vector<FileListEntry>& list, PayloadForm form,
                 const KeyValueReader& setupScript, PayloadPlan* plan, std::string* error);
// The same over the names of payload\ and of the plain folder's top, so the
// package checker can plan without reading the disk.
bool PlanPayload(const std::filesystem::path& plainFolder, const FolderNames& payloadFiles,
                 const FolderNames& topFiles, const std::vector<FileListEntry>& list, PayloadForm form,
                 const KeyValueReader& setupScript, PayloadPlan* plan, std::string* error);

}  // namespace qx
