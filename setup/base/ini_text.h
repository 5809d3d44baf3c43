// An INI text held in memory, read with the same rules as the profile API:
// section and key names compare case-insensitively, values are trimmed of
// surrounding blanks and of one pair of enclosing quotes. It also keeps where
// each value stands and what the profile rules pass over, so the package
// checker can name the line of a problem.
#pragma once
#include "setup/base/key_value_reader.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qx {

class IniText : public KeyValueReader {
public:
    IniText() = default;
    explicit IniText(const std::string& text);
    static IniText FromFile(const std::string& path, bool* ok = nullptr);

    std::string Read(const std::string& section, const std::string& key,
                     std::size_t buffer = kValueBuffer) const override;
    std::vector<std::string> Keys(const std::string& section) const override;
    bool HasSection(const std::string& section) const;

    // Line (from 1) of the entry Read returns, or of the section's first
    // header; 0 when there is none.
    int LineOf(const std::string& section, const std::string& key) const;
    int SectionLine(const std::string& section) const;
    // Names of the sections in file order, each once.
    std::vector<std::string> Sections() const;

    // What the reading rules pass over: a line that is neither a section
    // header, a comment nor key=value; a key before any section; a key written
    // again in its section (the first one counts); a section header written
    // again.
    struct Note {
        enum Kind { NotUnderstood, OutsideSection, RepeatedKey, RepeatedSection };
        Kind kind;
        int line;
        int firstLine;  // of the entry or section that counts, for repeats
        std::string section, key;
    };
    const std::vector<Note>& Notes() const { return notes_; }

private:
    struct Entry {
        std::string key, value;
        int line;
    };
    struct Section {
        std::string name;
        int line;
        std::vector<Entry> entries;
    };
    const Section* Find(const std::string& section) const;
    const Entry* FindEntry(const std::string& section, const std::string& key) const;
    std::vector<Section> sections_;
    std::vector<Note> notes_;
};

}  // namespace qx
