// Keeps the package guide honest: every setup-script key docs/setup-script.md
// documents is a key the checker knows, every key the checker knows is
// documented, and every key of the checker's table is one setup's sources
// read.
//
// "Read" is decided from the sources: a file under setup/ that names the
// section (its name as a string literal) must also name the key: "a1" for a
// fixed key, "A", 'A' or "A%i" for the numbered keys A<n>, a computed number for
// <n>, <i><j> and the all-digit keys; a count read through SectionTotal for
// TOTAL. Keys the format carries but setup takes nothing from are marked so in
// the table and are not looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qxpack/lint_script_keys.h"

namespace fs = std::filesystem;

namespace {

using qx::lint::DisplayPattern;
using qx::lint::Reader;
using qx::lint::ScriptSections;

const fs::path kSource = QX_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using KeyPairs = std::set<std::pair<std::string, std::string>>;

// The key tables of the guide: under a heading "## [SECTION] ...", the rows
// of a table whose first header cell is "key"; every `quoted` text of a row's
// first cell is a key.
KeyPairs DocumentedKeys(const std::string& markdown, std::set<std::string>* sections) {
    KeyPairs keys;
    std::istringstream in(markdown);
    std::string section;
    bool keyTable = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("## [", 0) == 0) {
            section = line.substr(4, line.find(']') - 4);
            sections->insert(section);
            keyTable = false;
            continue;
        }
        if (line.rfind("#", 0) == 0) {
            section.clear();
            continue;
        }
        if (line.rfind("|", 0) != 0) {
            keyTable = false;
            continue;
        }
        const std::string first = line.substr(1, line.find('|', 1) - 1);
        if (first.find_first_not_of(' ') == std::string::npos) continue;
        const std::string trimmed = first.substr(first.find_first_not_of(' '), first.find_last_not_of(' ') -
                                                                                  first.find_first_not_of(' ') + 1);
        if (trimmed == "key") {
            keyTable = !section.empty();
            continue;
        }
        if (!keyTable || trimmed.rfind("---", 0) == 0) continue;
        for (std::size_t at = first.find('`'); at != std::string::npos; at = first.find('`', at + 1)) {
            const std::size_t end = first.find('`', at + 1);
            if (end == std::string::npos) break;
            keys.insert({section, first.substr(at + 1, end - at - 1)});
            at = end;
        }
    }
    return keys;
}

KeyPairs TableKeys() {
    KeyPairs keys;
    for (const auto& s : ScriptSections())
        for (const auto& k : s.keys) keys.insert({s.name, DisplayPattern(k.pattern)});
    return keys;
}

struct Sources {
    std::vector<std::pair<std::string, std::string>> files;  // path, text
};

Sources SetupSources() {
    Sources s;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "setup")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            s.files.emplace_back(entry.path().string(), ReadText(entry.path()));
    }
    return s;
}

bool Names(const std::string& text, const std::string& literal) { return text.find("\"" + literal + "\"") != std::string::npos; }
// A one-letter prefix may be a character literal ('B' + number).
bool NamesPrefix(const std::string& text, const std::string& prefix) {
    return Names(text, prefix) || (prefix.size() == 1 && text.find("'" + prefix + "'") != std::string::npos);
}

// Whether a file that names the section also names the key as it is read.
bool CodeReads(const Sources& sources, const std::string& section, const std::string& pattern) {
    const std::size_t at = pattern.find("%i");
    const std::string prefix = at == std::string::npos ? pattern : pattern.substr(0, at);
    const bool computed = at != std::string::npos && prefix.empty();
    const bool digits = !pattern.empty() && pattern.find_first_not_of("0123456789") == std::string::npos;
    for (const auto& [path, text] : sources.files) {
        if (!Names(text, section)) continue;
        if (at == std::string::npos && Names(text, pattern)) return true;
        // The system-changes sections take their count through the one clamp.
        if (pattern == "TOTAL" && text.find("SectionTotal(") != std::string::npos) return true;
        if (at != std::string::npos && !computed && (NamesPrefix(text, prefix) || Names(text, pattern))) return true;
        // Keys made of numbers are formed from a counter.
        if ((computed || digits) && text.find("std::to_string(") != std::string::npos) return true;
    }
    return false;
}

const std::string& Guide() {
    static const std::string text = ReadText(kSource / "docs" / "setup-script.md");
    return text;
}

TEST(PackageGuide, DocumentsEveryKeyTheCheckerKnowsAndNoOther) {
    std::set<std::string> sections;
    const KeyPairs documented = DocumentedKeys(Guide(), &sections);
    const KeyPairs known = TableKeys();
    // The guide was found and read: every section, and a key table in each.
    ASSERT_GE(documented.size(), 150u);
    ASSERT_EQ(sections.size(), ScriptSections().size());
    for (const auto& s : ScriptSections()) EXPECT_TRUE(sections.count(s.name)) << "no ## [" << s.name << "] heading";
    for (const auto& [section, key] : documented)
        EXPECT_TRUE(known.count({section, key})) << "the guide documents [" << section << "] " << key
                                                 << ", which the checker does not know";
    for (const auto& [section, key] : known)
        EXPECT_TRUE(documented.count({section, key})) << "[" << section << "] " << key << " is not documented";
}

TEST(PackageGuide, EveryKeyTheCheckerKnowsIsReadBySetup) {
    const Sources sources = SetupSources();
    ASSERT_GT(sources.files.size(), 100u);
    int read = 0;
    for (const auto& s : ScriptSections())
        for (const auto& k : s.keys) {
            if (k.reader == Reader::Unused) continue;
            const bool found = CodeReads(sources, s.name, k.pattern);
            EXPECT_TRUE(found) << "[" << s.name << "] " << DisplayPattern(k.pattern)
                               << " is documented and checked, but no source under setup/ reads it";
            read += found;
        }
    EXPECT_GE(read, 150);
}

TEST(PackageGuide, TheSourceCheckCanFail) {
    const Sources sources = SetupSources();
    // Keys nobody reads are not found, whatever section they are put in...
    EXPECT_FALSE(CodeReads(sources, "APPINFO", "a99"));
    EXPECT_FALSE(CodeReads(sources, "DIALOGLIST", "CT15"));
    EXPECT_FALSE(CodeReads(sources, "CONDITIONS", "Z%i"));
    EXPECT_FALSE(CodeReads(sources, "NOSUCHSECTION", "TOTAL"));
    // ...while keys read today are.
    EXPECT_TRUE(CodeReads(sources, "APPINFO", "a1"));
    EXPECT_TRUE(CodeReads(sources, "DIALOGLIST", "W%i"));
    EXPECT_TRUE(CodeReads(sources, "CONDITIONS", "%i%i"));
}

TEST(PackageGuide, TableReaderFindsKeysOnlyInKeyTables) {
    std::set<std::string> sections;
    const KeyPairs keys = DocumentedKeys(
        "## [ONE] first\n\n| key | value |\n|---|---|\n| `a`, `b<n>` | x `not` |\n\n"
        "| marker | value |\n|---|---|\n| `<Nope>` | y |\n\n# Other\n| key | value |\n| `c` | z |\n",
        &sections);
    EXPECT_EQ(keys, (KeyPairs{{"ONE", "a"}, {"ONE", "b<n>"}}));
    EXPECT_EQ(sections, (std::set<std::string>{"ONE"}));
}

}  // namespace
