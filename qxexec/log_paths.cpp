/*
 * Normalises and compares Windows paths taken from the uninstall log. CheckLogPath turns slashes
 * into backslashes and refuses network, relative and placeholder paths. It then rebuilds the path
 * part by part, dropping doubled backslashes and testing each part with PartIsSafe. The comparison
 * helpers pass their inputs through PlainFolder first, so a trailing backslash or a bare drive
 * does not change the answer. All folding touches only ASCII letters.
 */
#include "qxexec/log_paths.h"

namespace qx {

namespace {

constexpr std::size_t kMaxPath = 259;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 name devices whatever extension follows.
bool IsDeviceName(const std::string& part) {
    // Only the text before the first dot counts, with trailing spaces dropped. "com1.log" and "CON
    // .txt" are devices; "com0" and "com10" are not.
    std::string base = FoldCase(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

bool PartIsSafe(const std::string& part) {
    // part is never empty, because CheckLogPath skips backslash runs before cutting one, so back()
    // below always has a character.
    if (part == "." || part == "..") return false;
    // Windows drops trailing dots and spaces, so "a." and "a" are one file.
    if (part.back() == '.' || part.back() == ' ') return false;
    if (IsDeviceName(part)) return false;
    for (char c : part) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Refusing ':' excludes stream names such as "file:data". Bytes below 0x20 are control
        // characters.
        if (u < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '|') return false;
    }
    return true;
}

}  // namespace

std::string FoldCase(std::string s) {
    for (char& c : s) c = Fold(c);
    return s;
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool SamePath(const std::string& a, const std::string& b) { return SameText(PlainFolder(a), PlainFolder(b)); }

PathVerdict CheckLogPath(const std::string& raw, std::string* plain, bool* hadTrailingSlash) {
    std::string s = raw;
    for (char& c : s)
        if (c == '/') c = '\\';
    // This is set from the raw text even when the path is then refused, while *plain is written
    // only on Ok.
    if (hadTrailingSlash) *hadTrailingSlash = !s.empty() && s.back() == '\\';
    // This runs after the slash swap, so "//server/share" is refused here too.
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') return PathVerdict::NetworkOrDevice;
    if (s.find('<') != std::string::npos || s.find('>') != std::string::npos) return PathVerdict::UnexpandedVariable;
    if (s.size() < 3 || !IsLetter(s[0]) || s[1] != ':' || s[2] != '\\') return PathVerdict::NotFull;

    std::string out = s.substr(0, 3);
    std::size_t i = 3;
    while (i < s.size()) {
        while (i < s.size() && s[i] == '\\') ++i;  // doubled backslashes of the writer
        if (i >= s.size()) break;
        const std::size_t end = s.find('\\', i);
        const std::string part = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!PartIsSafe(part)) return PathVerdict::Unsafe;
        // out ends in a backslash only while it is still the root, so the first part is not given
        // a second one.
        if (out.back() != '\\') out += '\\';
        out += part;
        if (end == std::string::npos) break;
        i = end;
    }
    // Length is measured on the rebuilt path, so doubled backslashes in the log do not count
    // against the limit.
    if (out.size() > kMaxPath) return PathVerdict::TooLong;
    if (plain) *plain = out;
    return PathVerdict::Ok;
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
    const std::string p = PlainFolder(path), f = PlainFolder(folder);
    if (f.empty() || p.size() < f.size()) return false;
    if (!SameText(p.substr(0, f.size()), f)) return false;
    if (p.size() == f.size()) return true;
    // The prefix must end at a part boundary. C:\ab is not inside C:\a, while every path on the
    // drive is inside C:\.
    return f.back() == '\\' || p[f.size()] == '\\';
}

bool IsInside(const std::string& path, const std::string& folder) {
    return IsSameOrInside(path, folder) && !SamePath(path, folder);
}

std::string DriveOf(const std::string& path) {
    if (path.size() < 2 || !IsLetter(path[0]) || path[1] != ':') return "";
    std::string d = path.substr(0, 2);
    if (d[0] >= 'a' && d[0] <= 'z') d[0] = static_cast<char>(d[0] - 'a' + 'A');
    return d;
}

int PathDepth(const std::string& path) {
    const std::string p = PlainFolder(path);
    int depth = 0;
    for (std::size_t i = 2; i < p.size(); ++i)
        if (p[i] == '\\' && i + 1 < p.size()) ++depth;
    return depth;
}

std::string ParentOf(const std::string& path) {
    const std::string p = PlainFolder(path);
    const std::size_t slash = p.rfind('\\');
    if (slash == std::string::npos) return "";
    if (slash <= 2) return p.substr(0, 3);  // "C:\"
    return p.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const std::string p = PlainFolder(path);
    const std::size_t slash = p.rfind('\\');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    // The extension keeps its dot and is taken from the file name only, so C:\a.b\c has none.
    return dot == std::string::npos ? std::string() : FoldCase(name.substr(dot));
}

std::string PlainFolder(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    // A bare "C:" is the drive root.
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

}  // namespace qx
