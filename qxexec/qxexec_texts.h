// The maintenance program's texts. Each comes from the section
// [Maintenance] of the language file that the registration copied into the
// installer folder, under the key named in the table (qxexec_texts.cpp);
// a missing or empty key gives the English text. Values follow the language
// files' rules: only the text after a first "}" counts, and "[Name]" may be
// written for "<Name>". Placeholders: <ProductName>, <ProductCode> and, where
// a text says so, <LogFile>, <Line>, <Problem>, <InstallSource>, <What>,
// <Reason>, <Detail>.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "qxexec/uninstall_log.h"
#include "qxexec/undo_outcome.h"
#include "setup/base/key_value_reader.h"

namespace qx {

inline constexpr const char* kTextSection = "Maintenance";

enum class TextId {
    Caption,
    ConfirmRemove,
    Progress,
    ProgressUninstaller,
    Done,
    Partly,
    RestartNote,
    LeftHeading,
    RestartHeading,
    RefusedHeading,
    Item,
    LineItem,
    LogMissing,
    LogDamaged,
    NoProduct,
    Busy,
    Choose,
    ModifyButton,
    ModifyText,
    ModifyGone,
    ModifyFailed,
    ModifyUnproven,
    RemoveButton,
    RemoveText,
    CancelButton,
    OkButton,
};

struct TextEntry {
    TextId id;
    const char* key;
    const char* english;
};
const std::vector<TextEntry>& TextTable();

struct ReasonEntry {
    Reason reason;
    const char* key;
    const char* english;
};
const std::vector<ReasonEntry>& ReasonTable();

// What is wrong with a damaged or missing log (<Problem> in LogDamaged), under
// "Problem<Name>"; the English text is LogProblemText's.
struct ProblemEntry {
    LogProblem problem;
    const char* key;
};
const std::vector<ProblemEntry>& ProblemTable();

using Placeholders = std::vector<std::pair<std::string, std::string>>;

class MaintenanceTexts {
public:
    // language may be null (no language file): English throughout.
    // codePage is the one the language file is written in (0: the system's).
    MaintenanceTexts(const KeyValueReader* language, std::string productName, std::string productCode,
                     unsigned codePage = 0);
    std::string Get(TextId id, const Placeholders& more = {}) const;
    // The code page the texts are shown from. The placeholders' values (the
    // product's name, paths) are taken to be in it too: an installation
    // writes them in its own language's code page or in ASCII.
    unsigned CodePage() const { return codePage_; }
    std::string ReasonText(Reason reason, const std::string& detail) const;
    std::string ProblemText(LogProblem problem) const;

private:
    std::string Lookup(const char* key, const char* english) const;
    std::string Fill(std::string text, const Placeholders& more) const;

    const KeyValueReader* language_;
    std::string productName_, productCode_;
    unsigned codePage_ = 0;
};

// The code page of the installer folder's language file: its own
// declaration ([LANGUAGE] CodePage), else that of the language the
// installation recorded (the uninstall entry's SetupLanguage value, "Polish"),
// else 0, the system's, as for installations that recorded none.
unsigned MaintenanceCodePage(const KeyValueReader* language, const std::string& languageName);

// The usage text for a command line that names no action or no code; it is
// shown before any product (and so any language file) is known.
const char* UsageText();

// The summary of a removal: one line that says how it went, and the list of
// what was left, what waits for a restart and which lines were not followed.
std::string SummaryHeadline(const UndoOutcome& outcome, const MaintenanceTexts& texts);
std::string SummaryList(const UndoOutcome& outcome, const MaintenanceTexts& texts);

// The removal as the log a deployment tool asks for (/LOG=) tells it: one
// line for everything the uninstall log listed, what became of it and why.
std::vector<std::string> RemovalLogLines(const UndoOutcome& outcome, const MaintenanceTexts& texts);

}  // namespace qx
