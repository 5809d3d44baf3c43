/*
 * Path helpers that only look at text and never touch the file system. Letter case is compared in
 * ASCII only.
 */
#include "setup/engine/path_parts.h"

namespace qx {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string PathFileName(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutTrailingBackslash(const std::string& text) {
    // Only one backslash is removed: "C:\a\\" gives "C:\a\".
    if (!text.empty() && text.back() == '\\') return text.substr(0, text.size() - 1);
    return text;
}

std::string EndWithBackslash(const std::string& text) {
    if (text.empty() || text.back() == '\\') return text;
    return text + "\\";
}

bool IsAbsolutePath(const std::string& path) {
    // A drive path needs a letter, a colon and a backslash, so "C:" and "C:a" are not absolute.
    if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':' && path[2] == '\\')
        return true;
    // "\\server" passes, "\\\x" fails, and "\\" alone fails because the size must exceed 2.
    return path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty()) return false;
    // This stays false until some character other than a dot or a blank appears, so ".." and " . "
    // are rejected.
    bool meaningful = false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Codes below 32 cover tab, carriage return and line feed.
        if (u < 32) return false;
        switch (c) {
        case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return false;
        case '.': case ' ':
            break;
        default:
            meaningful = true;
        }
    }
    return meaningful;
}

bool SamePathText(const std::string& a, const std::string& b) {
    // Bytes at or above 128 must match exactly, since Lower folds only A to Z.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace qx
