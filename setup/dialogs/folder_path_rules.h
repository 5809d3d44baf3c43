// What the folder picker accepts as a typed folder and how it makes a folder
// that does not exist yet. No windows here: the picker hands its file-system
// questions to a FolderSystem, so the rules are tested natively.
#pragma once
#include <string>
#include <vector>

namespace qx {

// The longest folder path the picker accepts. A folder is made with
// CreateDirectory, whose ANSI form takes at most MAX_PATH - 12 characters with
// the terminating NUL, so a longer path could never be made or filled.
constexpr std::size_t kMaxFolderPathLength = 247;
// The longest single name the usual file systems store.
constexpr std::size_t kMaxFolderNameLength = 255;

// A drive letter, ":" and "\" and then nothing (a drive root) or names joined
// by single backslashes, nothing after the last name. A name is not empty,
// neither begins nor ends with a space, tab or dot, and holds none of
// " * / : < > ? \ | nor a control character; it is not a device name (CON,
// NUL, COM1, ... with or without an extension) and not longer than a file
// system stores. Paths of two characters or fewer, and longer than
// kMaxFolderPathLength, are refused.
bool IsValidFolderForm(const std::string& path);

// "C:\" of a path that has the valid form.
std::string DriveRoot(const std::string& path);

// Every level of a valid path below its drive, outermost first:
// C:\a\b gives C:\a and C:\a\b; a drive root gives none.
std::vector<std::string> FolderLevels(const std::string& path);

// The file-system questions of making a folder.
class FolderSystem {
public:
    virtual ~FolderSystem() = default;
    virtual bool IsFolder(const std::string& path) = 0;
    virtual bool CreateFolder(const std::string& path) = 0;
    // Removes an empty folder; a folder with content stays.
    virtual bool RemoveEmptyFolder(const std::string& path) = 0;
};

struct FolderCreation {
    bool made = false;
    std::string failedLevel;  // the level that could not be made
    std::vector<std::string> madeLevels;  // the levels this call made, outermost first
};

// Makes the missing levels of a valid path one after another. When a level
// cannot be made, the levels this call made are removed again, innermost
// first, so a refused folder leaves nothing half-made behind; folders that
// existed before are never touched.
FolderCreation CreateFolderLevels(const std::string& path, FolderSystem& system);

// The picker's three messages for the path as typed.
std::string InvalidFolderMessage(const std::string& path);
std::string MissingFolderQuestion(const std::string& path);
std::string UncreatableFolderMessage(const std::string& path);

// One of the three messages as the words around the path, so the words can
// be shown in a language file's code page and the path in the system's.
enum class FolderMessage { kInvalid, kMissing, kUncreatable };
struct FolderMessageParts {
    std::string before, after;
};
// The English words, or a language file's text ([DestinationFolder] 22 to
// 24): "<Folder>" stands for the path (a text without it gets the path at
// its end) and "\n" for a line break.
FolderMessageParts FolderMessageWords(FolderMessage which, const std::string& languageText);

}  // namespace qx
