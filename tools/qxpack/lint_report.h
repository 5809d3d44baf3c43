// What the package checker found: one finding per problem, each with the
// file of the plain package it is in (relative, with forward slashes) and the
// line (from 1; 0 when the problem is the file as a whole).
#pragma once
#include <string>
#include <vector>

namespace qx::lint {

enum class Severity { Warning, Error };

struct Finding {
    std::string file;
    int line = 0;
    Severity severity = Severity::Error;
    std::string text;
};

class Report {
public:
    void Error(const std::string& file, int line, const std::string& text);
    void Warning(const std::string& file, int line, const std::string& text);
    void Add(const std::string& file, int line, Severity severity, const std::string& text);

    const std::vector<Finding>& Findings() const { return findings_; }
    int Errors() const;
    int Warnings() const;
    // Findings in file order, then line order (stable for one line).
    void Sort();
    // --strict: every warning counts as an error.
    void MakeWarningsErrors();

private:
    std::vector<Finding> findings_;
};

// "folder/file:line: error: text" ("folder/file: error: text" for line 0).
// folder is put in front as given; empty leaves the relative name.
std::string FormatFinding(const Finding& finding, const std::string& folder = std::string());

}  // namespace qx::lint
