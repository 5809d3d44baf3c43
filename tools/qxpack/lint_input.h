// A plain package folder as the checker sees it: the texts of the files it
// reads and the names of the files in the folders that matter. Loaded from
// disk by LoadPlainFolder, or made in memory by tests and the fuzz target.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qx::lint {

struct PlainFiles {
    // Where the folder is (used only to name payload files in messages).
    std::filesystem::path folder;
    // Texts by relative path with forward slashes: "setup.inf", "data.inf",
    // "theme/<name>.lcd", "<name>.lan", "languages/<name>.lan".
    std::map<std::string, std::string> texts;
    // File names by folder: "" (the top), "payload", "theme", "languages",
    // "SupportFiles" (with the paths below it, "sub/x.exe").
    std::map<std::string, std::vector<std::string>> files;
    // Folders at the top ("theme", "languages", "DiskImage1", ...).
    std::vector<std::string> folders;

    bool HasText(const std::string& path) const { return texts.count(path) != 0; }
    const std::string& Text(const std::string& path) const;
    const std::vector<std::string>& FilesIn(const std::string& folder) const;
    // Whole-name comparison without regard to case, as on Windows.
    bool HasFolder(const std::string& name) const;
};

// Reads what the checker needs; a missing folder simply has no files.
PlainFiles LoadPlainFolder(const std::filesystem::path& folder);

}  // namespace qx::lint
