/*
 * Turns the texts that name a code page into the number setup converts language-file texts from. A
 * declared value counts only when it is a plain decimal from the ANSI list. Failing that, the
 * language named by the file's base name is looked up in a fixed table, without regard to case.
 * Failing both, the caller's package default is returned, and a result of 0 leaves the texts to
 * the system's code page.
 */
#include "setup/base/code_page.h"

#include <cctype>

namespace qx {

namespace {

// The single-byte and double-byte ANSI code pages of Windows.
constexpr unsigned kAnsiCodePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

struct LanguageCodePage {
    const char* name;
    unsigned codePage;
};

// The languages setup can pick by itself, and their ANSI code pages.
constexpr LanguageCodePage kLanguages[] = {
    {"English", 1252}, {"Portuguese", 1252}, {"Croatian", 1250}, {"Danish", 1252},
    {"Dutch", 1252},   {"German", 1252},     {"Italian", 1252},  {"Polish", 1250},
    {"Serbian", 1250}, {"Spanish", 1252},    {"Swedish", 1252},  {"Turkish", 1254},
};

// Whole-text, case-insensitive match: the loop stops at the shorter text, and the final test
// requires both to end together, so "Pole" does not match "Polish".
bool SameLetters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

unsigned TextCodePage(const std::string& value) {
    std::size_t begin = value.find_first_not_of(" \t");
    std::size_t end = value.find_last_not_of(" \t");
    // A value that is empty or holds only blanks and tabs names no code page.
    if (begin == std::string::npos) return 0;
    const std::string digits = value.substr(begin, end - begin + 1);
    // Refusing more than five digits before the loop keeps n from overflowing; "01250" still reads
    // as 1250, while "+1250" fails on the sign.
    if (digits.empty() || digits.size() > 5) return 0;
    unsigned n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    // Only numbers on the list are returned: "437" is a valid decimal but gives 0.
    for (unsigned known : kAnsiCodePages)
        if (n == known) return n;
    return 0;
}

unsigned CodePageOfLanguage(const std::string& languageName) {
    for (const auto& l : kLanguages)
        if (SameLetters(languageName, l.name)) return l.codePage;
    return 0;
}

std::string LanguageNameOfFile(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // The folder part is split off first, so only the last extension of the file name goes:
    // "a.b.lan" gives "a.b".
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

unsigned LanguageFileCodePage(const std::string& declared, const std::string& path, unsigned packageDefault) {
    if (unsigned own = TextCodePage(declared)) return own;
    if (unsigned byName = CodePageOfLanguage(LanguageNameOfFile(path))) return byName;
    return packageDefault;
}

std::string InstalledLanguageName(const std::string& languageFile, const std::string& packageLanguage) {
    const std::string name = LanguageNameOfFile(languageFile);
    // The package's own language.lan carries no language in its name, so the package's language is
    // recorded in its place.
    if (SameLetters(name, "language")) return packageLanguage;
    return name;
}

}  // namespace qx
