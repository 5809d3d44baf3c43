/*
 * Checks typed folder paths name by name, splits a path into its levels, and makes the missing
 * levels through a FolderSystem, rolling back on failure. The message functions wrap a path in
 * English or language-file words. DriveRoot, FolderLevels and CreateFolderLevels read fixed
 * positions after the drive, so a path should pass IsValidFolderForm first.
 */
#include "setup/dialogs/folder_path_rules.h"

#include <cctype>

namespace qx {

namespace {

bool IsBlankOrDot(char c) { return c == ' ' || c == '\t' || c == '.'; }

bool IsForbiddenCharacter(char c) {
    // Bytes 0x80 and above pass, since the test is on the unsigned value.
    if (static_cast<unsigned char>(c) < 0x20) return true;
    switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
        return true;
    default:
        return false;
    }
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The system opens a device, not a folder, for these names, whatever
// extension follows them.
bool IsDeviceName(const std::string& name) {
    // The stem is everything before the first dot, upper-cased. "nul.txt" gives "NUL" and is
    // refused; "com10" has five letters and passes; "COM0" fails the digit test.
    const std::string stem = Upper(name.substr(0, name.find('.')));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0))
        return stem[3] >= '1' && stem[3] <= '9';
    return false;
}

bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxFolderNameLength) return false;
    if (IsBlankOrDot(name.front()) || IsBlankOrDot(name.back())) return false;
    for (char c : name)
        if (IsForbiddenCharacter(c)) return false;
    return !IsDeviceName(name);
}

std::string WithPath(const FolderMessageParts& words, const std::string& path) {
    return words.before + path + words.after;
}

}  // namespace

bool IsValidFolderForm(const std::string& path) {
    if (path.size() <= 2 || path.size() > kMaxFolderPathLength) return false;
    const char drive = path[0];
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return false;
    if (path[1] != ':' || path[2] != '\\') return false;
    std::size_t start = 3;
    if (start == path.size()) return true;  // a drive root
    for (;;) {
        const std::size_t end = path.find('\\', start);
        // Each name runs from start to the next backslash, so "C:\a\\b" yields an empty name
        // between the two backslashes, which IsValidName refuses.
        const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!IsValidName(name)) return false;
        if (end == std::string::npos) return true;
        start = end + 1;  // a trailing backslash leaves an empty last name
    }
}

std::string DriveRoot(const std::string& path) { return path.substr(0, 3); }

std::vector<std::string> FolderLevels(const std::string& path) {
    std::vector<std::string> levels;
    // Example: "C:\a\b" has a backslash at 4, giving "C:\a", and then the whole path is added.
    // "C:\" finds no backslash from 3 and is not longer than 3, so it gives none.
    for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        levels.push_back(path.substr(0, at));
    if (path.size() > 3) levels.push_back(path);
    return levels;
}

FolderCreation CreateFolderLevels(const std::string& path, FolderSystem& system) {
    std::vector<std::string> madeHere;
    for (const std::string& level : FolderLevels(path)) {
        // Success is judged by asking again after CreateFolder, not by its return value. Levels
        // that already exist are skipped, so they are never recorded for removal.
        if (system.IsFolder(level)) continue;
        system.CreateFolder(level);
        if (system.IsFolder(level)) {
            madeHere.push_back(level);
            continue;
        }
        for (auto it = madeHere.rbegin(); it != madeHere.rend(); ++it) system.RemoveEmptyFolder(*it);
        // On failure madeLevels is left empty, because the levels made here have just been
        // removed.
        return FolderCreation{false, level};
    }
    return FolderCreation{true, std::string(), madeHere};
}

FolderMessageParts FolderMessageWords(FolderMessage which, const std::string& languageText) {
    if (languageText.empty()) {
        switch (which) {
            case FolderMessage::kInvalid: return {"The folder:\n\n", "\n\nis invalid. Please reenter."};
            case FolderMessage::kMissing:
                return {"The folder:\n\n", "\n\ndoes not exist. Do you want the folder to be created?"};
            case FolderMessage::kUncreatable: return {"The folder:\n\n", "\n\ncan not be created. Please double check."};
        }
    }
    std::string text;
    // The two characters backslash and n become a line break; a lone backslash is kept.
    for (std::size_t i = 0; i < languageText.size(); ++i) {
        if (languageText[i] == '\\' && i + 1 < languageText.size() && languageText[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += languageText[i];
        }
    }
    static const std::string kMarker = "<Folder>";
    const std::size_t at = text.find(kMarker);
    // Example: "Folder <Folder> is bad" splits into "Folder " and " is bad"; only the first marker
    // is used.
    if (at == std::string::npos) return {text + "\n\n", ""};
    return {text.substr(0, at), text.substr(at + kMarker.size())};
}

std::string InvalidFolderMessage(const std::string& path) {
    // These three always use the English words.
    return WithPath(FolderMessageWords(FolderMessage::kInvalid, ""), path);
}

std::string MissingFolderQuestion(const std::string& path) {
    return WithPath(FolderMessageWords(FolderMessage::kMissing, ""), path);
}

std::string UncreatableFolderMessage(const std::string& path) {
    return WithPath(FolderMessageWords(FolderMessage::kUncreatable, ""), path);
}

}  // namespace qx
