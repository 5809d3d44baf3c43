/*
 * Builds a starter plain package folder. Embedded template texts get the product and maker names
 * and a product code filled in, two neutral theme bitmaps are added, and the whole set is written
 * into a new or empty folder. NewPackageFiles does all the text work in memory, into a map from
 * path to bytes, so it can be called with any fixed code. WriteNewPackage draws a fresh code,
 * checks the target folder and writes each entry without overwriting any existing file.
 */
#include "tools/qxpack/new_package.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <system_error>

#include "tools/qxpack/embedded_texts.h"
#include "tools/qxpack/new_package_pictures.h"

#ifndef O_BINARY
// Windows' open needs O_BINARY to keep bytes unchanged; where the flag does not exist it is
// defined as 0, a no-op.
#define O_BINARY 0
#endif

namespace fs = std::filesystem;

namespace qx {

namespace new_package {
const std::vector<EmbeddedText>& EmbeddedTexts();  // made from tools/qxpack/new_package/
}

namespace {

// Only blanks and tabs are stripped; an all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// setup reads script values with the profile rules, which drop surrounding
// blanks, and expands angle and square brackets as path variables: a name
// with those would not come out as written.
bool CheckName(const std::string& name, const char* what, std::string* error) {
    if (name.empty()) {
        if (error) *error = std::string("the ") + what + " name is empty";
        return false;
    }
    if (name.size() > kMaxNewName) {
        if (error) *error = std::string("the ") + what + " name is longer than " + std::to_string(kMaxNewName) + " characters";
        return false;
    }
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7f) {
            if (error) *error = std::string("the ") + what + " name holds a control character";
            return false;
        }
        if (ch == '<' || ch == '>' || ch == '[' || ch == ']') {
            if (error) *error = std::string("the ") + what + " name holds < > [ or ], which setup reads as path variables";
            return false;
        }
    }
    return true;
}

// The name as one folder of the default installation path: without the
// characters Windows refuses in names, and without trailing dots and blanks.
std::string FolderName(const std::string& name) {
    std::string folder;
    for (char ch : name)
        if (std::string("\\/:*?\"|").find(ch) == std::string::npos) folder += ch;
    while (!folder.empty() && (folder.back() == '.' || folder.back() == ' ')) folder.pop_back();
    return Trimmed(folder);
}

// Escapes the three characters RTF treats specially, e.g. a{b} becomes a\{b\}.
std::string RtfText(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\\' || ch == '{' || ch == '}') out += '\\';
        out += ch;
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again and cannot loop.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool WriteExclusive(const fs::path& path, const std::string& bytes, std::string* error) {
    // O_EXCL makes the open fail when the file already exists, so an existing file is never
    // overwritten; write may take fewer bytes than asked, hence the loop until every byte is out.
    const int fd = ::open(path.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0644);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const auto n = ::write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (n <= 0) written = false;
        else done += static_cast<std::size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written && error) *error = "cannot create " + path.string();
    return written;
}

}  // namespace

// Forces the version-4 and variant bits of a random UUID: byte 6 keeps its low nibble under 4
// (0xFF gives 0x4F) and byte 8 keeps its low six bits under binary 10 (0xFF gives 0xBF). The
// braced text is 38 characters plus the terminator, hence 39.
std::string ProductCodeFrom(const unsigned char given[16]) {
    unsigned char b[16];
    for (int i = 0; i < 16; ++i) b[i] = given[i];
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char text[39];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string FreshProductCode() {
    std::random_device source;
    unsigned char bytes[16];
    // Only the low byte of each draw is used, giving 16 random bytes.
    for (auto& b : bytes) b = static_cast<unsigned char>(source() & 0xff);
    return ProductCodeFrom(bytes);
}

bool NewPackageFiles(const std::string& givenName, const std::string& givenMaker, const std::string& productCode,
                     std::map<std::string, std::string>* files, std::string* error) {
    const std::string name = Trimmed(givenName), maker = Trimmed(givenMaker);
    if (!CheckName(name, "product", error) || !CheckName(maker, "maker", error)) return false;
    // A name made only of refused characters, dots or blanks, e.g. "...", passes CheckName but
    // leaves an empty folder name, and is refused here.
    const std::string nameFolder = FolderName(name), makerFolder = FolderName(maker);
    if (nameFolder.empty() || makerFolder.empty()) {
        if (error) *error = "the product and maker names must each keep a character a folder name may hold";
        return false;
    }
    files->clear();
    for (const auto& t : new_package::EmbeddedTexts()) {
        std::string text = t.bytes;
        ReplaceAll(text, "@NAMERTF@", RtfText(name));
        ReplaceAll(text, "@NAMEFOLDER@", nameFolder);
        ReplaceAll(text, "@MAKERFOLDER@", makerFolder);
        ReplaceAll(text, "@NAME@", name);
        ReplaceAll(text, "@MAKER@", maker);
        ReplaceAll(text, "@CODE@", productCode);
        (*files)[t.path] = text;
    }
    (*files)["theme/header.bmp"] = NeutralHeaderBitmap();
    (*files)["theme/side.bmp"] = NeutralSideBitmap();
    return true;
}

bool WriteNewPackage(const fs::path& folder, const std::string& name, const std::string& maker, std::string* error) {
    std::map<std::string, std::string> files;
    if (!NewPackageFiles(name, maker, FreshProductCode(), &files, error)) return false;
    std::error_code ec;
    // An existing empty folder is accepted; a file or a non-empty folder is refused, so nothing of
    // the user's is mixed in or overwritten.
    if (fs::exists(folder, ec) && !(fs::is_directory(folder, ec) && fs::is_empty(folder, ec))) {
        if (error) *error = folder.string() + " already exists and is not an empty folder; name a new one";
        return false;
    }
    for (const auto& [path, bytes] : files) {
        const fs::path target = folder / fs::path(path);
        // Each file's parent folder is created as needed, since template paths such as
        // theme/header.bmp name subfolders.
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            if (error) *error = "cannot create " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
        if (!WriteExclusive(target, bytes, error)) return false;
    }
    return true;
}

}  // namespace qx
