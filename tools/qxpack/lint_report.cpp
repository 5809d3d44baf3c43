/*
 * Keeps the checker's findings in one vector and counts them by severity. It sorts them with
 * setup.inf first, then data.inf, then the other files by name and line. Each finding prints as a
 * compiler-style line. Only two severities exist, so warnings are counted as total minus errors.
 */
#include "tools/qxpack/lint_report.h"

#include <algorithm>

namespace qx::lint {

void Report::Add(const std::string& file, int line, Severity severity, const std::string& text) {
    // A negative line is clamped to 0, so -3 is reported like a problem with the whole file.
    findings_.push_back({file, line < 0 ? 0 : line, severity, text});
}

void Report::Error(const std::string& file, int line, const std::string& text) {
    Add(file, line, Severity::Error, text);
}

void Report::Warning(const std::string& file, int line, const std::string& text) {
    Add(file, line, Severity::Warning, text);
}

int Report::Errors() const {
    return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}

void Report::MakeWarningsErrors() {
    for (auto& f : findings_) f.severity = Severity::Error;
}

// After MakeWarningsErrors this is 0, since every finding is then an error.
int Report::Warnings() const { return static_cast<int>(findings_.size()) - Errors(); }

void Report::Sort() {
    // The script and the file list first, as a reader of the package starts there.
    auto rank = [](const std::string& file) { return file == "setup.inf" ? 0 : file == "data.inf" ? 1 : 2; };
    // stable_sort keeps findings for the same file and line in the order they were added. Example:
    // setup.inf:40 sorts before data.inf:2, which sorts before a.txt:1.
    std::stable_sort(findings_.begin(), findings_.end(), [&](const Finding& a, const Finding& b) {
        if (rank(a.file) != rank(b.file)) return rank(a.file) < rank(b.file);
        if (a.file != b.file) return a.file < b.file;
        return a.line < b.line;
    });
}

std::string FormatFinding(const Finding& f, const std::string& folder) {
    // A folder given the Windows way gets the file the same way.
    const char separator = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
    std::string out = folder;
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += separator;
    for (char ch : f.file) out += ch == '/' ? separator : ch;
    if (f.line > 0) out += ":" + std::to_string(f.line);
    out += f.severity == Severity::Error ? ": error: " : ": warning: ";
    return out + f.text;
}

}  // namespace qx::lint
