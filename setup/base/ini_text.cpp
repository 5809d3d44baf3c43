/*
 * Parses INI text once into sections and entries in file order, recording the line of each and a
 * note for every line the profile rules skip. Lookups then run over those vectors
 * case-insensitively. The first header and the first key of a name count, and later repeats only
 * add notes. FromFile reads the bytes, cuts them at the first NUL and hands them to the same
 * parser.
 */
#include "setup/base/ini_text.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>

namespace qx {

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Blanks and tabs go from both ends, and a CR also goes from the end, so a CR LF file split by
// getline loses the CR left on each line.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

}  // namespace

// Leading blanks and one sign are skipped, then digits are read up to the first other character: "
// -12px" gives -12, and text without digits gives 0. Clamping at INT_MAX while reading turns
// "99999999999" into INT_MAX and its negative into -INT_MAX.
int LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) value = INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

IniText::IniText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Section* current = nullptr;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        // After trimming, blank lines and lines that start with ';' are comments.
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            std::size_t close = t.find(']');
            // Without a closing ']' the rest of the line is the name: "[Setup" names Setup.
            std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // current is reset at every header, so a pointer into sections_ never outlives a
            // push_back that could move the sections.
            current = nullptr;
            for (auto& s : sections_)
                if (SameNoCase(s.name, name)) current = &s;
            // A repeated header, in any letter case, points current at the first section, so its
            // keys join the section that counts, and a note records both lines.
            if (current) {
                notes_.push_back({Note::RepeatedSection, number, current->line, current->name, ""});
            } else {
                sections_.push_back(Section{name, number, {}});
                current = &sections_.back();
            }
            continue;
        }
        std::size_t eq = t.find('=');
        if (eq == std::string::npos) {
            // A line without '=' is noted under the current section's name, or under no name
            // before the first header.
            notes_.push_back({Note::NotUnderstood, number, 0, current ? current->name : "", ""});
            continue;
        }
        std::string key = Trim(t.substr(0, eq));
        if (!current) {
            // A key before any header is noted and dropped.
            notes_.push_back({Note::OutsideSection, number, 0, "", key});
            continue;
        }
        std::string value = Trim(t.substr(eq + 1));
        // Only a matching pair of quotes is removed: "\"a b\"" gives a b, while a lone or
        // mismatched quote stays.
        if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                  (value.front() == '\'' && value.back() == '\'')))
            value = value.substr(1, value.size() - 2);
        const Entry* first = nullptr;
        for (const auto& e : current->entries) {
            if (SameNoCase(e.key, key)) {  // the profile API returns the first
                first = &e;
                break;
            }
        }
        // A later key of the same name, in any case, is dropped and noted with the line of the
        // first one, which is the entry Read returns.
        if (first)
            notes_.push_back({Note::RepeatedKey, number, first->line, current->name, key});
        else
            current->entries.push_back(Entry{key, value, number});
    }
}

IniText IniText::FromFile(const std::string& path, bool* ok) {
    std::ifstream f(path, std::ios::binary);
    // ok reports only whether the file could be opened.
    if (ok) *ok = static_cast<bool>(f);
    if (!f) return IniText();
    std::ostringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    // Decrypted scripts end in zero fill; the profile API stops at the first NUL.
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return IniText(text);
}

const IniText::Section* IniText::Find(const std::string& section) const {
    for (const auto& s : sections_)
        if (SameNoCase(s.name, section)) return &s;
    return nullptr;
}

bool IniText::HasSection(const std::string& section) const { return Find(section) != nullptr; }

const IniText::Entry* IniText::FindEntry(const std::string& section, const std::string& key) const {
    const Section* s = Find(section);
    if (!s) return nullptr;
    for (const auto& e : s->entries)
        if (SameNoCase(e.key, key)) return &e;
    return nullptr;
}

std::string IniText::Read(const std::string& section, const std::string& key, std::size_t buffer) const {
    const Entry* e = FindEntry(section, key);
    // Read acts like a fixed buffer with room for a closing NUL: at most buffer-1 characters come
    // back, so a buffer of 4 gives "abc" of "abcdef", and a buffer of 0 gives nothing.
    if (!e || buffer == 0) return std::string();
    std::string v = e->value;
    if (v.size() > buffer - 1) v.resize(buffer - 1);
    return v;
}

std::vector<std::string> IniText::Keys(const std::string& section) const {
    std::vector<std::string> keys;
    if (const Section* s = Find(section))
        for (const auto& e : s->entries) keys.push_back(e.key);
    return keys;
}

int IniText::LineOf(const std::string& section, const std::string& key) const {
    const Entry* e = FindEntry(section, key);
    return e ? e->line : 0;
}

int IniText::SectionLine(const std::string& section) const {
    const Section* s = Find(section);
    return s ? s->line : 0;
}

std::vector<std::string> IniText::Sections() const {
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

}  // namespace qx
