// What the checks of one package share: the inputs, what was read from the
// setup script and the file list once, and where findings go. Internal to the
// checker (lint_*.cpp).
#pragma once
#include <set>
#include <string>
#include <vector>

#include "setup/base/ini_text.h"
#include "setup/probes/conditions.h"
#include "tools/qxpack/build_form.h"
#include "tools/qxpack/file_list.h"
#include "tools/qxpack/lint_input.h"
#include "tools/qxpack/lint_report.h"
#include "tools/qxpack/payload_plan.h"

namespace qx::lint {

inline constexpr const char* kScript = "setup.inf";
inline constexpr const char* kFileList = "data.inf";
// The name setup compares page-entry triggers with before the first page.
inline constexpr const char* kStartPage = "start.lcd";

struct Context {
    Context(const PlainFiles& files, Report& out) : plain(files), report(out) {}

    const PlainFiles& plain;
    Report& report;

    IniText script;
    bool hasScript = false;
    std::vector<FileListEntry> list;
    bool listRead = false;
    PayloadForm form = PayloadForm::Cabinet;
    bool formKnown = false;

    FolderNames payload, top, theme, languages, support;

    // Read once from the script, bounded by the tables setup keeps.
    std::vector<std::string> pages;  // DIALOGLIST W<n>
    std::set<std::string> features;  // SETUPTYPE FeatureName<n>
    std::set<std::string> conditions;
    std::vector<std::string> variables;
    // payload\ files that entries of the file list take (lower case).
    std::set<std::string> taken;
    // Feature names used while SETUPTYPE defines none (reported once each).
    std::set<std::string> loneFeatures;

    // A value as setup reads it (cut to the buffer).
    std::string Read(const std::string& section, const std::string& key) const { return script.Read(section, key); }
    // The line of a script key, or of its section, or 0.
    int Line(const std::string& section, const std::string& key) const;
    void ScriptError(const std::string& section, const std::string& key, const std::string& text);
    void ScriptWarning(const std::string& section, const std::string& key, const std::string& text);
    int Count(const std::string& section, const std::string& countKey = "TOTAL") const;
    // A section's count as setup uses it: never negative, at most limit
    // (when the section has a fixed table).
    int BoundedCount(const std::string& section, const std::string& countKey, int limit) const;

    // The entries worth checking in a list section: its count, bounded by the
    // table setup keeps and by the keys the section holds (a damaged count of
    // millions reads nothing but empty keys).
    int EntryCount(const std::string& section, const std::string& countKey = "TOTAL") const;

    bool IsPage(const std::string& layout) const;
    bool HasThemeFile(const std::string& name) const { return !theme.Find(name).empty(); }
    // A loose file: one that travels under its own name beside the entries.
    bool HasLooseFile(const std::string& name) const;
    // Whether names of this kind must be defined: a feature name is an error
    // only when the package defines features at all.
    bool FeatureKnown(const std::string& name) const { return features.count(name) != 0; }
};

// The checks, each in a file of its own.
void ReadShared(Context& c);          // lint_package.cpp
void ReadFileListOf(Context& c);      // lint_payload.cpp
void CheckScriptKeys(Context& c);     // lint_script.cpp
void CheckReferences(Context& c);     // lint_references.cpp
void CheckEngineSections(Context& c); // lint_references.cpp
void CheckTokens(Context& c);         // lint_tokens.cpp
void CheckFileList(Context& c);       // lint_payload.cpp
void CheckResources(Context& c);      // lint_payload.cpp
void CheckPages(Context& c);          // lint_layouts.cpp
void CheckLanguages(Context& c);      // lint_languages.cpp

// Path-variable markers in a text that setup does not know: neither a token
// of the controller's expansion nor a name of the VARIABLES section.
// allowResourceDir admits <ResourceDir>, known only where resources are named.
std::vector<std::string> UnknownTokens(const Context& c, const std::string& text, bool allowResourceDir = false);

// A feature name used somewhere: an error when SETUPTYPE defines features
// and not this one, a warning when it defines none (then all is installed).
void NeedFeature(Context& c, const std::string& file, int line, const std::string& name, const std::string& where);

std::string Quote(const std::string& text);
bool SameNoCase(const std::string& a, const std::string& b);
std::string Lower(std::string text);

}  // namespace qx::lint
