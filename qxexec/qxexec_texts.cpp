/*
 * Turns the maintenance program's message ids, removal reasons and log problems into display text.
 * Each table pairs an id with a language-file key and an English default. Get, ReasonText and
 * ProblemText find the entry, Lookup reads and normalises the translation (falling back to
 * English), and Fill, which Get and ReasonText apply, substitutes the placeholders. The summary
 * functions walk an UndoOutcome's items and build the dialog's headline, its grouped list, and the
 * per-item lines of the /LOG file from these texts.
 */
#include "qxexec/qxexec_texts.h"

#include "setup/base/code_page.h"

namespace qx {

namespace {

// Replaces every occurrence, scanning left to right without rescanning inserted text. An empty
// `from` would match at every position without advancing, so it is refused. Example: "a\nb" with a
// literal backslash-n becomes "a", CR LF, "b".
void ReplaceAll(std::string* text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::string out;
    std::size_t start = 0;
    for (std::size_t p; (p = text->find(from, start)) != std::string::npos; start = p + from.size())
        out.append(*text, start, p - start).append(to);
    out.append(*text, start, std::string::npos);
    *text = std::move(out);
}

}  // namespace

// Built on the first call and kept for the program's life. Lookups scan it linearly, and an id
// with no entry gives Get an empty string.
const std::vector<TextEntry>& TextTable() {
    static const std::vector<TextEntry> table = {
        {TextId::Caption, "Caption", "<ProductName> Maintenance"},
        {TextId::ConfirmRemove, "ConfirmRemove",
         "Do you want to remove <ProductName> from this computer?\r\n\r\n"
         "Everything its installation recorded is removed. Files it did not install stay where they are."},
        {TextId::Progress, "Progress", "Removing <ProductName>..."},
        {TextId::ProgressUninstaller, "ProgressUninstaller", "Waiting for the uninstall program of <ProductName>..."},
        {TextId::Done, "Done", "<ProductName> was removed from this computer."},
        {TextId::Partly, "Partly", "<ProductName> was removed, except for the items listed below."},
        {TextId::RestartNote, "RestartNote",
         "Some files are in use. They will be removed when the computer restarts."},
        {TextId::LeftHeading, "LeftHeading", "Left on this computer:"},
        {TextId::RestartHeading, "RestartHeading", "Removed when the computer restarts:"},
        {TextId::RefusedHeading, "RefusedHeading", "Lines of the installation record that were not followed:"},
        {TextId::Item, "Item", "<What> - <Reason>"},
        {TextId::LineItem, "LineItem", "line <Line>: <What> - <Reason>"},
        {TextId::LogMissing, "LogMissing",
         "Nothing was removed: the record of what the installation of <ProductName> changed is missing.\r\n\r\n"
         "<LogFile>"},
        {TextId::LogDamaged, "LogDamaged",
         "Nothing was removed: the record of what the installation of <ProductName> changed is damaged "
         "(line <Line>: <Problem>).\r\n\r\n<LogFile>"},
        {TextId::NoProduct, "NoProduct", "No product with the code <ProductCode> is installed on this computer."},
        {TextId::Busy, "Busy", "<ProductName> is being changed by another maintenance window already."},
        {TextId::Choose, "Choose", "What do you want to do with <ProductName>?"},
        {TextId::ModifyButton, "ModifyButton", "&Modify"},
        {TextId::ModifyText, "ModifyText", "Run the setup of <ProductName> again to change what is installed."},
        {TextId::ModifyGone, "ModifyGone",
         "The setup cannot run again: the folder it was installed from (<InstallSource>) is not there any more."},
        {TextId::ModifyFailed, "ModifyFailed", "The setup in <InstallSource> could not be started."},
        {TextId::ModifyUnproven, "ModifyUnproven",
         "The setup in <InstallSource> is not the one <ProductName> was installed with, so it is not started."},
        {TextId::RemoveButton, "RemoveButton", "&Remove"},
        {TextId::RemoveText, "RemoveText", "Remove <ProductName> from this computer."},
        {TextId::CancelButton, "CancelButton", "Cancel"},
        {TextId::OkButton, "OkButton", "OK"},
    };
    return table;
}

const std::vector<ReasonEntry>& ReasonTable() {
    static const std::vector<ReasonEntry> table = {
        {Reason::None, "ReasonNone", ""},
        {Reason::OtherDrive, "ReasonOtherDrive", "on another drive than the installation"},
        {Reason::NotFullPath, "ReasonNotFullPath", "not a full path"},
        {Reason::UnexpandedVariable, "ReasonUnexpandedVariable", "holds a path variable that was never replaced"},
        {Reason::UnsafePath, "ReasonUnsafePath", "not a plain local path"},
        {Reason::NotAShortcut, "ReasonNotAShortcut", "not a shortcut file"},
        {Reason::NotRegistryPath, "ReasonNotRegistryPath", "not a registry key"},
        {Reason::ProtectedKey, "ReasonProtectedKey", "a registry entry that Windows depends on"},
        {Reason::MaintenanceProgram, "ReasonMaintenanceProgram",
         "the maintenance program that every installed product uses"},
        {Reason::SettingsFile, "ReasonSettingsFile",
         "a settings file of Windows; the product's entries in it were not recorded"},
        {Reason::BadName, "ReasonBadName", "not a plain name"},
        {Reason::UninstallerIsWebAddress, "ReasonUninstallerIsWebAddress",
         "the product's uninstall program is a web address; nothing was started"},
        {Reason::InUseAtRestart, "ReasonInUseAtRestart", "in use; removed when the computer restarts"},
        {Reason::FolderAtRestart, "ReasonFolderAtRestart", "removed when the computer restarts, after the files in it"},
        {Reason::InUseNotScheduled, "ReasonInUseNotScheduled",
         "in use, and its removal at restart could not be arranged"},
        {Reason::AccessDenied, "ReasonAccessDenied", "access denied (an administrator can remove it)"},
        {Reason::Failed, "ReasonFailed", "could not be removed (error <Detail>)"},
        {Reason::FolderNotEmpty, "ReasonFolderNotEmpty", "still holds files the product did not install: <Detail>"},
        {Reason::SharedFile, "ReasonSharedFile", "shared with other programs"},
        {Reason::WindowsFile, "ReasonWindowsFile", "a file of Windows"},
        {Reason::FontOfOthers, "ReasonFontOfOthers", "a font that Windows or another program uses (<Detail>)"},
        {Reason::KeyNotEmpty, "ReasonKeyNotEmpty", "still holds entries the product did not write: <Detail>"},
        {Reason::AmbiguousValue, "ReasonAmbiguousValue", "the key and the value name cannot be told apart"},
        {Reason::VariableNotOwned, "ReasonVariableNotOwned",
         "none of its parts lies in the product's folders; its earlier value was not recorded"},
        {Reason::VariableOfWindows, "ReasonVariableOfWindows",
         "a variable that Windows uses, with no part in the product's folders"},
        {Reason::ExtensionChanged, "ReasonExtensionChanged", "now belongs to another file type (<Detail>)"},
        {Reason::ExtensionKept, "ReasonExtensionKept",
         "holds entries the product did not write; its earlier file type was not recorded"},
        {Reason::TypeNotOwned, "ReasonTypeNotOwned", "holds entries the product did not write"},
        {Reason::ServiceNotOwned, "ReasonServiceNotOwned", "now runs a program that is not the product's (<Detail>)"},
        {Reason::ServiceStillRunning, "ReasonServiceStillRunning",
         "could not be stopped; it goes when it stops, at the latest at restart"},
        {Reason::UnregisterFailed, "ReasonUnregisterFailed", "its registration could not be undone (<Detail>)"},
        {Reason::Linked, "ReasonLinked", "a link stands where the installation wrote; nothing it leads to was touched"},
        {Reason::UninstallerMissing, "ReasonUninstallerMissing", "the product's uninstall program is missing"},
        {Reason::UninstallerNotStarted, "ReasonUninstallerNotStarted",
         "the product's uninstall program could not be started (error <Detail>)"},
        {Reason::UninstallerTimedOut, "ReasonUninstallerTimedOut",
         "the product's uninstall program did not end in time"},
        {Reason::UninstallerFailed, "ReasonUninstallerFailed",
         "the product's uninstall program reported a failure (exit code <Detail>)"},
    };
    return table;
}

const std::vector<ProblemEntry>& ProblemTable() {
    static const std::vector<ProblemEntry> table = {
        {LogProblem::Missing, "ProblemMissing"},
        {LogProblem::Unreadable, "ProblemUnreadable"},
        {LogProblem::Empty, "ProblemEmpty"},
        {LogProblem::TooLarge, "ProblemTooLarge"},
        {LogProblem::TooManyLines, "ProblemTooManyLines"},
        {LogProblem::LineTooLong, "ProblemLineTooLong"},
        {LogProblem::ControlCharacter, "ProblemControlCharacter"},
        {LogProblem::BadLineEnd, "ProblemBadLineEnd"},
        {LogProblem::Truncated, "ProblemTruncated"},
        {LogProblem::NoEquals, "ProblemNoEquals"},
        {LogProblem::UnknownKey, "ProblemUnknownKey"},
        {LogProblem::NoTotalFirst, "ProblemNoTotalFirst"},
        {LogProblem::RepeatedTotal, "ProblemRepeatedTotal"},
        {LogProblem::BadTotal, "ProblemBadTotal"},
        {LogProblem::BadRemoveAll, "ProblemBadRemoveAll"},
        {LogProblem::StrayRun3rdCmd, "ProblemStrayRun3rdCmd"},
    };
    return table;
}

MaintenanceTexts::MaintenanceTexts(const KeyValueReader* language, std::string productName, std::string productCode,
                                   unsigned codePage)
    : language_(language),
      productName_(std::move(productName)),
      productCode_(std::move(productCode)),
      codePage_(codePage) {}

// With no language file, there is nothing to declare a code page, so the system's (0) is used. The
// recorded language name becomes the file name, such as "Polish.lan", and an empty name passes an
// empty file name.
unsigned MaintenanceCodePage(const KeyValueReader* language, const std::string& languageName) {
    if (!language) return 0;
    return LanguageFileCodePage(language->Read("LANGUAGE", "CodePage"),
                                languageName.empty() ? std::string() : languageName + ".lan", 0);
}

std::string MaintenanceTexts::Lookup(const char* key, const char* english) const {
    // A null reader gives an empty text, and so the English default, for every key.
    std::string text = language_ ? language_->Read(kTextSection, key, 1024) : std::string();
    const std::size_t brace = text.find('}');
    // Only the text after the first '}' counts. For example, "{x}Entfernen" gives "Entfernen". A
    // value that is only "{...}" becomes empty and falls back to English.
    if (brace != std::string::npos) text = text.substr(brace + 1);
    if (text.empty()) return english;
    // Every square bracket becomes an angle bracket, so "[ProductName]" works as a placeholder and
    // a translation cannot show a literal square bracket.
    for (char& c : text) {
        if (c == '[') c = '<';
        if (c == ']') c = '>';
    }
    // An INI value is one line; "\n" written in it stands for a line break.
    ReplaceAll(&text, "\\n", "\r\n");
    return text;
}

std::string MaintenanceTexts::Fill(std::string text, const Placeholders& more) const {
    // Values go in last and are not looked at again, so a product name that
    // holds "<What>" stays as it is.
    std::vector<std::pair<std::string, std::string>> all = more;
    // The caller's placeholders come first and win over these two. A product without a display
    // name is shown by its code.
    all.push_back({"ProductName", productName_.empty() ? productCode_ : productName_});
    all.push_back({"ProductCode", productCode_});
    std::string out;
    // Copies text one character at a time. At each '<' the markers are tried in list order, and
    // the first match is replaced and skipped whole. An unknown marker such as "<Foo>" is copied
    // literally. Example: "<What> - <Reason>" with What "C:\a" and Reason "not a shortcut file"
    // gives "C:\a - not a shortcut file".
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '<') {
            for (const auto& p : all) {
                const std::string marker = "<" + p.first + ">";
                if (text.compare(i, marker.size(), marker) == 0) {
                    out += p.second;
                    i += marker.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

std::string MaintenanceTexts::Get(TextId id, const Placeholders& more) const {
    // The translation is looked up first and filled after, so translated texts may use the same
    // placeholders as the English ones.
    for (const auto& e : TextTable())
        if (e.id == id) return Fill(Lookup(e.key, e.english), more);
    return std::string();
}

std::string MaintenanceTexts::ReasonText(Reason reason, const std::string& detail) const {
    // Only <Detail> is offered here. In "could not be removed (error <Detail>)", a detail of "5"
    // gives "could not be removed (error 5)".
    for (const auto& e : ReasonTable())
        if (e.reason == reason) return Fill(Lookup(e.key, e.english), {{"Detail", detail}});
    return std::string();
}

std::string MaintenanceTexts::ProblemText(LogProblem problem) const {
    // Filled in as it stands: the description has no placeholders of its own,
    // and the message it goes into is filled after it.
    for (const auto& e : ProblemTable())
        if (e.problem == problem) return Lookup(e.key, LogProblemText(problem));
    // A problem with no table entry still gets its English description rather than an empty
    // string.
    return LogProblemText(problem);
}

const char* UsageText() {
    return "Usage:\r\n"
           "  qxexec /R <product code>   remove the product\r\n"
           "  qxexec /S <product code>   remove it without any window; exit code 0 done, 1 partly done,\r\n"
           "                             2 no such product, 3 its record is missing or damaged, 4 busy,\r\n"
           "                             6 the log asked for cannot be written\r\n"
           "  qxexec /M <product code>   modify or remove it\r\n"
           "  /LOG=<file> first or last: write what was removed and what was kept, and why";
}

std::string SummaryHeadline(const UndoOutcome& outcome, const MaintenanceTexts& texts) {
    // The headline is Done only when nothing was left and nothing was refused. Items waiting for a
    // restart still count as removed for this choice.
    std::string text = texts.Get(outcome.Count(Outcome::Left) + outcome.Count(Outcome::Refused) == 0 ? TextId::Done
                                                                                                     : TextId::Partly);
    // The restart note is appended to either headline, separated by one space.
    if (outcome.Count(Outcome::AtRestart) > 0) text += " " + texts.Get(TextId::RestartNote);
    return text;
}

std::string SummaryList(const UndoOutcome& outcome, const MaintenanceTexts& texts) {
    std::string list;
    auto section = [&](Outcome which, TextId heading) {
        std::string lines;
        for (const auto& item : outcome.items) {
            if (item.outcome != which) continue;
            const Placeholders p = {{"What", item.what},
                                    {"Reason", texts.ReasonText(item.reason, item.detail)},
                                    {"Line", std::to_string(item.line)}};
            // The "line N:" form is used only for refused items that carry a log line number. Left
            // and restart items always use the plain form.
            lines += "  " + texts.Get(item.line > 0 && which == Outcome::Refused ? TextId::LineItem : TextId::Item, p) +
                     "\r\n";
        }
        // An outcome with no items gives no heading at all. Non-empty sections are separated by
        // one blank line.
        if (lines.empty()) return;
        if (!list.empty()) list += "\r\n";
        list += texts.Get(heading) + "\r\n" + lines;
    };
    // Sections always appear in this order: left, then restart, then refused, whatever the order
    // of the items.
    section(Outcome::Left, TextId::LeftHeading);
    section(Outcome::AtRestart, TextId::RestartHeading);
    section(Outcome::Refused, TextId::RefusedHeading);
    return list;
}

std::vector<std::string> RemovalLogLines(const UndoOutcome& outcome, const MaintenanceTexts& texts) {
    std::vector<std::string> lines;
    // Every item gets a line, whatever its outcome, including removed and already-gone ones that
    // the dialog's list leaves out.
    for (const auto& item : outcome.items) {
        std::string line;
        switch (item.outcome) {
        case Outcome::Removed: line = "removed: "; break;
        case Outcome::AlreadyGone: line = "already gone: "; break;
        case Outcome::AtRestart: line = "removed at the next restart: "; break;
        case Outcome::Left: line = "kept: "; break;
        case Outcome::Refused: line = "not followed: "; break;
        case Outcome::Skipped: line = "nothing to undo: "; break;
        }
        line += item.what;
        if (item.reason != Reason::None) line += " (" + texts.ReasonText(item.reason, item.detail) + ")";
        if (item.line > 0) line += " [log line " + std::to_string(item.line) + "]";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace qx
