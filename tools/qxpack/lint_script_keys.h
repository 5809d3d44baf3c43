// The setup script's sections and the keys setup reads in each: the checker
// warns about any other key (a misspelt key is read as empty), cuts nothing
// silently (each key's buffer), and the package guide is held against this
// table, which is itself held against setup's sources.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qx::lint {

// How a yes/no value is compared: whole and case-sensitively in both.
enum class Flag {
    None,
    OnOnlyIfYes,  // on only for exactly "Yes"
    OffOnlyIfNo,  // off only for exactly "No", so empty means on
};

// Who reads the key: the controller, pages and probes, or the installation
// engine and the auxiliary windows; or nobody: the format carries the key but
// setup takes nothing from it (it is documented so authors know it is inert).
enum class Reader { Setup, Engine, Unused };

struct ScriptKey {
    // The key as written, or a numbered key: "%i" stands for 0, 1, ... (as
    // "W%i" is W0, W1, ...); "%i%i" is two numbers written one after the other.
    std::string pattern;
    std::size_t buffer;  // the characters read are buffer - 1
    Flag flag = Flag::None;
    Reader reader = Reader::Setup;
    // Numbered keys run from 0 to this count - 1 when the count is fixed;
    // 0 takes the section's count key.
    int fixedCount = 0;
};

struct ScriptSection {
    std::string name;
    std::string countKey;  // "TOTAL", "TOTAL1" or empty
    int limit = 0;         // most entries setup keeps (0: no fixed table)
    std::vector<ScriptKey> keys;
};

const std::vector<ScriptSection>& ScriptSections();
// Case-insensitive, as the profile functions find sections; nullptr if unknown.
const ScriptSection* FindSection(const std::string& name);

// A key of the script matched against a section's keys.
struct KeyMatch {
    const ScriptKey* rule = nullptr;
    int first = -1;   // the number of a numbered key
    int second = -1;  // the second number of a "%i%i" key (several splits may fit)
};
// Every way the key fits the section (several only for "%i%i" keys, or when
// a fixed key also looks numbered). Keys compare without regard to case.
std::vector<KeyMatch> MatchKey(const ScriptSection& section, const std::string& key);

// The text a pattern is written with in the guide and in messages: "W<n>",
// "<i><j>".
std::string DisplayPattern(const std::string& pattern);

}  // namespace qx::lint
