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

using Placeholders = std::vector<std::pair<std::string, std::string>>;

class MaintenanceTexts {
public:
    // language may be null (no language file): English throughout.
    MaintenanceTexts(const KeyValueReader* language, std::string productName, std::string productCode);
    std::string Get(TextId id, const Placeholders& more = {}) const;
    std::string ReasonText(Reason reason, const std::string& detail) const;

private:
    std::string Lookup(const char* key, const char* english) const;
    std::string Fill(std::string text, const Placeholders& more) const;

    const KeyValueReader* language_;
    std::string productName_, productCode_;
};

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
