/*
 * Builds a PlainFiles picture of a package folder from disk. LoadPlainFolder first lists the
 * folders at the top, then the regular files at the top and in payload, theme, languages and web,
 * and lists SupportFiles recursively. It then reads into texts the scripts, the .lcd files and the
 * .lan files that the checks parse. Folders are found without regard to case, but the keys of
 * files and texts always use the fixed lower-case names. A directory error ends a listing early
 * instead of throwing, so a missing or unreadable folder just gives empty lists.
 */
#include "tools/qxpack/lint_input.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace qx::lint {

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which bytes above 0x7F can have.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension must be passed in lower case. The name must be strictly longer than it, so
// "Setup.LAN" matches ".lan" but a file named just ".lan" does not.
bool EndsWith(const std::string& name, const std::string& extension) {
    const std::string lower = Lower(name);
    return lower.size() > extension.size() && lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0;
}

std::string ReadWhole(const fs::path& path) {
    // Binary mode keeps CR LF as it is on disk. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Regular files of a folder (recursive: with their paths below it).
std::vector<std::string> FileNames(const fs::path& folder, bool recursive) {
    std::vector<std::string> names;
    // The outer error_code stops the walk at the first iteration error. Each entry gets its own
    // code, so a failed status check on one entry only skips that entry.
    std::error_code ec;
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e;
            // generic_string gives forward slashes below the folder, for example "sub/x.exe".
            if (it->is_regular_file(e)) names.push_back(fs::relative(it->path(), folder, e).generic_string());
        }
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e;
            if (it->is_regular_file(e)) names.push_back(it->path().filename().string());
        }
    }
    // Sorting makes the lists independent of the order in which the directory is enumerated.
    std::sort(names.begin(), names.end());
    return names;
}

// The actual name of a folder at the top, found without regard to case.
std::string FolderNamed(const PlainFiles& plain, const std::string& name) {
    // When two folders differ only in case, the first in sorted order wins.
    for (const auto& f : plain.folders)
        if (Lower(f) == Lower(name)) return f;
    return std::string();
}

}  // namespace

const std::string& PlainFiles::Text(const std::string& path) const {
    // The static empty value lets callers keep the returned reference even for a path that has no
    // text.
    static const std::string kEmpty;
    auto it = texts.find(path);
    return it == texts.end() ? kEmpty : it->second;
}

const std::vector<std::string>& PlainFiles::FilesIn(const std::string& folder) const {
    static const std::vector<std::string> kNone;
    auto it = files.find(folder);
    return it == files.end() ? kNone : it->second;
}

bool PlainFiles::HasFolder(const std::string& name) const { return !FolderNamed(*this, name).empty(); }

PlainFiles LoadPlainFolder(const fs::path& folder) {
    PlainFiles plain;
    plain.folder = folder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->is_directory(e)) plain.folders.push_back(it->path().filename().string());
    }
    std::sort(plain.folders.begin(), plain.folders.end());
    plain.files[""] = FileNames(folder, false);
    // The folders keep the names setup and the builder look for; on a
    // case-sensitive disk they are found whatever their case.
    for (const char* name : {"payload", "theme", "languages", "web"})
        if (std::string actual = FolderNamed(plain, name); !actual.empty())
            plain.files[name] = FileNames(folder / actual, false);
    // Only SupportFiles is listed with its subfolders.
    if (std::string actual = FolderNamed(plain, "SupportFiles"); !actual.empty())
        plain.files["SupportFiles"] = FileNames(folder / actual, true);

    // The scripts by the exact names the builder takes them under.
    for (const auto& name : plain.files[""])
        if (name == "setup.inf" || name == "data.inf" || EndsWith(name, ".lan"))
            plain.texts[name] = ReadWhole(folder / name);
    const std::string theme = FolderNamed(plain, "theme");
    for (const auto& name : plain.FilesIn("theme"))
        if (EndsWith(name, ".lcd")) plain.texts["theme/" + name] = ReadWhole(folder / theme / name);
    const std::string languages = FolderNamed(plain, "languages");
    for (const auto& name : plain.FilesIn("languages"))
        if (EndsWith(name, ".lan")) plain.texts["languages/" + name] = ReadWhole(folder / languages / name);
    return plain;
}

}  // namespace qx::lint
