// The maintenance program's command line, its texts from the language file
// and the summary it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "qxexec/command_line.h"
#include "qxexec/qxexec_texts.h"
#include "setup/base/ini_text.h"

namespace {

using qx::Action;

// Each row gives a raw argument string, the action ParseMaintenanceCommand must find and the
// product code it must keep; every row expecting Action::None also expects an empty code, so a
// refused line never carries a leftover code.
TEST(QxexecCommandLine, SwitchesAndCodes) {
    struct Case {
        const char* args;
        Action action;
        const char* code;
    } cases[] = {
        {"/R {6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}", Action::Remove, "{6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}"},
        {"/M {A}", Action::Modify, "{A}"},
        {"/S {A}", Action::Silent, "{A}"},
        // The upgrade quotes the switch.
        {"\"/S\" {A}", Action::Silent, "{A}"},
        {"/s   {A}  ", Action::Silent, "{A}"},
        {"-R {A}", Action::Remove, "{A}"},
        // The uninstall entry does not quote the code: the rest of the line is the code.
        {"/R My Product 2", Action::Remove, "My Product 2"},
        {"/R \"My Product 2\"", Action::Remove, "My Product 2"},
        {"/R", Action::None, ""},
        {"/R   ", Action::None, ""},
        {"", Action::None, ""},
        {"/X {A}", Action::None, ""},
        {"/RS {A}", Action::None, ""},
        {"R {A}", Action::None, ""},
        {"\"/S {A}", Action::None, ""},
        {"/R \"a\"b\"", Action::None, ""},
        {"{A}", Action::None, ""},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the argument text to any failure, so among many rows the failing one
        // can be told apart.
        SCOPED_TRACE(c.args);
        // The rows show the rules: the switch letter is read in either case, may start with "-",
        // may be quoted, and surrounding spaces are dropped; the rest of the line is the code
        // unless it is wholly quoted; a two-letter switch, a missing code, an unclosed quote or a
        // quote inside the code gives Action::None.
        const auto command = qx::ParseMaintenanceCommand(c.args);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.productCode, c.code);
    }
}

// TakeLogSwitch takes a /LOG= switch off the start or end of the arguments: logFile gets the path
// without quotes, and rest gets what remains, trimmed; quotes may wrap the whole switch or only
// the path.
TEST(QxexecCommandLine, TheLogSwitchComesFirstOrLast) {
    struct Case {
        const char* args;
        const char* logFile;
        const char* rest;
        // When unusable is true, logFile stays empty but rest still has the switch removed, as the
        // three rows after the comment show for a relative path, an empty path and a control
        // character.
        bool unusable;
    } cases[] = {
        {"/S {A}", "", "/S {A}", false},
        {"/LOG=C:\\r.log /S {A}", "C:\\r.log", "/S {A}", false},
        {"/S {A} /LOG=C:\\r.log", "C:\\r.log", "/S {A}", false},
        {"/s {A} /log=C:\\r.log  ", "C:\\r.log", "/s {A}", false},
        {"\"/LOG=C:\\my logs\\r.log\" /S {A}", "C:\\my logs\\r.log", "/S {A}", false},
        {"/S {A} \"/LOG=C:\\my logs\\r.log\"", "C:\\my logs\\r.log", "/S {A}", false},
        {"/S {A} /LOG=\"C:\\my logs\\r.log\"", "C:\\my logs\\r.log", "/S {A}", false},
        {"/R My Product 2 /LOG=C:\\r.log", "C:\\r.log", "/R My Product 2", false},
        // Not a full path, or nothing at all: the line is unusable.
        {"/LOG=r.log /S {A}", "", "/S {A}", true},
        {"/S {A} /LOG=", "", "/S {A}", true},
        {"/S {A} /LOG=C:\\a\x01.log", "", "/S {A}", true},
        // Only first or last: in the middle it is part of the code.
        {"/S /LOG=C:\\r.log {A}", "", "/S /LOG=C:\\r.log {A}", false},
        {"/LOGX=C:\\r.log /S {A}", "", "/LOGX=C:\\r.log /S {A}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Each row checks the three results together, so a found-but-unusable switch cannot pass
        // as no switch at all.
        const qx::LogSwitch log = qx::TakeLogSwitch(c.args);
        EXPECT_EQ(log.logFile, c.logFile);
        EXPECT_EQ(log.rest, c.rest);
        EXPECT_EQ(log.unusable, c.unusable);
    }
    // The switch taken out, the rest reads as before.
    const auto command = qx::ParseMaintenanceCommand(qx::TakeLogSwitch("/S {A} /LOG=C:\\r.log").rest);
    // The rest field is passed straight to ParseMaintenanceCommand, so removing a trailing switch
    // must leave "/S {A}" with no stray spaces that would change the parse.
    EXPECT_EQ(command.action, Action::Silent);
    EXPECT_EQ(command.productCode, "{A}");
}

TEST(QxexecCommandLine, TheProgramPartIsCutOff) {
    // ArgumentsOf drops the program part of a full command line, quoted or not, together with the
    // spaces after it.
    EXPECT_EQ(qx::ArgumentsOf("qxexec.exe /R {A}"), "/R {A}");
    EXPECT_EQ(qx::ArgumentsOf("\"C:\\Program Files\\x\\qxexec.exe\" \"/S\" {A}"), "\"/S\" {A}");
    // Leading spaces before the program are skipped, and a line with only the program gives an
    // empty string.
    EXPECT_EQ(qx::ArgumentsOf("  C:\\windows\\qxexec.exe"), "");
    // An opening quote that is never closed gives no arguments at all, not the text after the
    // quote.
    EXPECT_EQ(qx::ArgumentsOf("\"unterminated"), "");
}

TEST(QxexecTexts, EnglishWithoutALanguageFile) {
    // With a null language file every text comes from the built-in English, and the product name
    // and code given here are filled into it.
    const qx::MaintenanceTexts texts(nullptr, "Trombela", "{A}");
    EXPECT_EQ(texts.Get(qx::TextId::Caption), "Trombela Maintenance");
    // The product code given to the constructor is filled in without being passed to Get.
    EXPECT_EQ(texts.Get(qx::TextId::NoProduct), "No product with the code {A} is installed on this computer.");
    // Get's second argument maps marker names to values; Line, Problem and LogFile fill the
    // English LogDamaged text, whose paragraphs are joined by two CR LF pairs.
    EXPECT_EQ(texts.Get(qx::TextId::LogDamaged, {{"Line", "3"}, {"Problem", "x"}, {"LogFile", "C:\\u.log"}}),
              "Nothing was removed: the record of what the installation of Trombela changed is damaged "
              "(line 3: x).\r\n\r\nC:\\u.log");
    // ReasonText puts its second argument, here an error number, into the reason's words.
    EXPECT_EQ(texts.ReasonText(qx::Reason::Failed, "5"), "could not be removed (error 5)");
    // Without a product name the code stands in.
    EXPECT_EQ(qx::MaintenanceTexts(nullptr, "", "{A}").Get(qx::TextId::Caption), "{A} Maintenance");
}

TEST(QxexecTexts, TheLanguageFilesSectionWins) {
    // The escaped bytes pass through Get unchanged, as the expected results hold the same bytes,
    // so no text conversion happens at this step.
    const qx::IniText lan(
        "[InstallWelcome]\r\n0=Anuluj\r\n"
        "[Maintenance]\r\nCaption=[ProductName] - konserwacja\r\nDone=x}Usuni\xEAto [ProductName].\r\n"
        "Partly=\r\nConfirmRemove=Usun\xB9\xE6 [ProductName]?\\nNa pewno?\r\n"
        "ReasonInUseAtRestart=w u\xBFyciu\r\nItem=<What>: <Reason>\r\n");
    const qx::MaintenanceTexts texts(&lan, "Trombela", "{A}");
    // [ProductName] in a language value is replaced with the product name passed to the
    // constructor.
    EXPECT_EQ(texts.Get(qx::TextId::Caption), "Trombela - konserwacja");
    // Done's value starts with "x}"; the text up to and including that "}" is dropped, leaving
    // only what follows it.
    EXPECT_EQ(texts.Get(qx::TextId::Done), "Usuni\xEAto Trombela.");
    // The two characters backslash and n in the file's value become a CR LF pair in the result.
    EXPECT_EQ(texts.Get(qx::TextId::ConfirmRemove), "Usun\xB9\xE6 Trombela?\r\nNa pewno?");
    // An empty value counts as missing.
    EXPECT_EQ(texts.Get(qx::TextId::Partly), "Trombela was removed, except for the items listed below.");
    // ReasonText with an empty detail returns the language file's reason value as it stands.
    EXPECT_EQ(texts.ReasonText(qx::Reason::InUseAtRestart, ""), "w u\xBFyciu");
}

TEST(QxexecTexts, ValuesAreNotReadForMarkersAgain) {
    const qx::MaintenanceTexts texts(nullptr, "A <What> product", "{A}");
    // Values are put in as plain text: "<Reason>" given for What stays in the output and is not
    // then replaced by "r"; the English Item text joins the two with " - ".
    EXPECT_EQ(texts.Get(qx::TextId::Item, {{"What", "<Reason>"}, {"Reason", "r"}}), "<Reason> - r");
    // A product name holding a marker is not expanded either; it is shown as given.
    EXPECT_EQ(texts.Get(qx::TextId::Done), "A <What> product was removed from this computer.");
}

// All three tables' keys go into one set, because the Polish check below reads them all from the
// same section, so a key used twice would fail; every TextTable entry must also have English
// words.
TEST(QxexecTexts, EveryKeyIsDistinctAndEveryReasonHasAText) {
    std::set<std::string> keys;
    for (const auto& e : qx::TextTable()) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
        EXPECT_STRNE(e.english, "") << e.key;
    }
    for (const auto& e : qx::ReasonTable()) EXPECT_TRUE(keys.insert(e.key).second) << e.key;
    for (const auto& e : qx::ProblemTable()) EXPECT_TRUE(keys.insert(e.key).second) << e.key;
    const qx::MaintenanceTexts texts(nullptr, "P", "C");
    // Walks each Reason value from 1 up to UninstallerFailed and needs a non-empty text for each,
    // which relies on the values in that range having no gaps.
    for (int r = 1; r <= static_cast<int>(qx::Reason::UninstallerFailed); ++r)
        EXPECT_NE(texts.ReasonText(static_cast<qx::Reason>(r), "d"), "") << r;
    // Every problem a log can have has its own key.
    for (int p = 1; p <= static_cast<int>(qx::LogProblem::StrayRun3rdCmd); ++p) {
        const auto problem = static_cast<qx::LogProblem>(p);
        EXPECT_EQ(std::count_if(qx::ProblemTable().begin(), qx::ProblemTable().end(),
                                [problem](const qx::ProblemEntry& e) { return e.problem == problem; }),
                  1)
            << p;
    }
}

// What is wrong with the log: the language file's words where it has them
// (with the "}" rule), else the English ones; they go into LogDamaged
// as they stand.
TEST(QxexecTexts, TheLogsProblemIsDescribedInTheLanguageElseInEnglish) {
    // The file gives one problem a "}" prefix, one an empty value, leaves one out and gives one a
    // marker, so each path ProblemText can take is covered.
    const qx::IniText language(
        "[Maintenance]\n"
        "LogDamaged=Zapis jest uszkodzony (wiersz <Line>: <Problem>).\n"
        "ProblemNoEquals={x}w wierszu brak znaku \x84=\x94\n"
        "ProblemEmpty=\n"
        "ProblemTruncated=urwany <ProductName>\n");
    // The extra argument is the same value MaintenanceCodePage gives for the demo's Polish file
    // below.
    const qx::MaintenanceTexts texts(&language, "App", "{A}", 1250);
    struct Case {
        qx::LogProblem problem;
        const char* text;
    } const cases[] = {
        {qx::LogProblem::NoEquals, "w wierszu brak znaku \x84=\x94"},
        {qx::LogProblem::Empty, "the file is empty"},
        {qx::LogProblem::BadTotal, "TOTALFILE is not a number"},
        {qx::LogProblem::Truncated, "urwany <ProductName>"},
    };
    for (const Case& c : cases) EXPECT_EQ(texts.ProblemText(c.problem), c.text) << static_cast<int>(c.problem);
    // ProblemText does not fill markers, so "<ProductName>" survives in Truncated, and once it is
    // put into LogDamaged as a value it is not read for markers again.
    EXPECT_EQ(texts.Get(qx::TextId::LogDamaged,
                        {{"Line", "12"}, {"Problem", texts.ProblemText(qx::LogProblem::Truncated)}}),
              "Zapis jest uszkodzony (wiersz 12: urwany <ProductName>).");
    const qx::MaintenanceTexts english(nullptr, "App", "{A}");
    // Without a language file the same problem gets its English words, quotes included.
    EXPECT_EQ(english.ProblemText(qx::LogProblem::NoEquals), "a line has no \"=\"");
}

TEST(QxexecTexts, SummaryListsWhatWasLeftWaitsOrWasNotFollowed) {
    qx::UndoOutcome o;
    // Each item is path, outcome, reason, detail and installation-record line number; they are
    // given out of order to show the summary sorts them.
    o.items = {
        {"Z:\\x.txt", qx::Outcome::Refused, qx::Reason::OtherDrive, "", 7},
        {"C:\\App\\a.exe", qx::Outcome::Removed, qx::Reason::None, "", 3},
        {"C:\\App\\b.dll", qx::Outcome::AtRestart, qx::Reason::InUseAtRestart, "", 4},
        {"C:\\App", qx::Outcome::Left, qx::Reason::FolderNotEmpty, "notes.txt", 2},
        {"C:\\App\\gone", qx::Outcome::AlreadyGone, qx::Reason::None, "", 5},
    };
    const qx::MaintenanceTexts texts(nullptr, "App", "{A}");
    // With an AtRestart item present, the headline adds the in-use sentence to the Partly text.
    EXPECT_EQ(qx::SummaryHeadline(o, texts),
              "App was removed, except for the items listed below. Some files are in use. They will be removed "
              "when the computer restarts.");
    // The list groups items in a fixed order, first Left, then AtRestart, then Refused with its
    // record line, each under a heading and separated by an empty line; Removed and AlreadyGone
    // items are not listed.
    EXPECT_EQ(qx::SummaryList(o, texts),
              "Left on this computer:\r\n"
              "  C:\\App - still holds files the product did not install: notes.txt\r\n"
              "\r\n"
              "Removed when the computer restarts:\r\n"
              "  C:\\App\\b.dll - in use; removed when the computer restarts\r\n"
              "\r\n"
              "Lines of the installation record that were not followed:\r\n"
              "  line 7: Z:\\x.txt - on another drive than the installation\r\n");
    qx::UndoOutcome clean;
    clean.items = {{"C:\\App", qx::Outcome::Removed, qx::Reason::None, "", 2}};
    // A run where everything was removed gets the Done text and an empty list.
    EXPECT_EQ(qx::SummaryHeadline(clean, texts), "App was removed from this computer.");
    EXPECT_EQ(qx::SummaryList(clean, texts), "");
    // The clean run gives kExitDone, while o, with items left, waiting or refused, gives
    // kExitPartly.
    EXPECT_EQ(qx::ExitCodeFor(clean), qx::kExitDone);
    EXPECT_EQ(qx::ExitCodeFor(o), qx::kExitPartly);
}

TEST(QxexecTexts, TheRunLogSaysWhatBecameOfEveryItemAndWhy) {
    qx::UndoOutcome o;
    o.items = {
        {"C:\\App\\a.exe", qx::Outcome::Removed, qx::Reason::None, "", 3},
        {"C:\\App\\b.dll", qx::Outcome::AtRestart, qx::Reason::InUseAtRestart, "", 4},
        {"C:\\App", qx::Outcome::Left, qx::Reason::FolderNotEmpty, "notes.txt", 2},
        {"Z:\\x.txt", qx::Outcome::Refused, qx::Reason::OtherDrive, "", 7},
        {"C:\\App\\gone", qx::Outcome::AlreadyGone, qx::Reason::None, "", 5},
        {"HKLM\\Software", qx::Outcome::Skipped, qx::Reason::None, "", 0},
    };
    const qx::MaintenanceTexts texts(nullptr, "App", "{A}");
    EXPECT_EQ(qx::RemovalLogLines(o, texts),
              (std::vector<std::string>{
                  "removed: C:\\App\\a.exe [log line 3]",
                  "removed at the next restart: C:\\App\\b.dll (in use; removed when the computer restarts) [log line 4]",
                  "kept: C:\\App (still holds files the product did not install: notes.txt) [log line 2]",
                  "not followed: Z:\\x.txt (on another drive than the installation) [log line 7]",
                  "already gone: C:\\App\\gone [log line 5]",
                  "nothing to undo: HKLM\\Software",
              }));
}

// The demo's Polish file speaks for the maintenance program throughout:
// every text and reason the program shows has a Polish text there, and the
// file's code page is found from its declaration or from the language the
// installation recorded.
TEST(QxexecTexts, TheDemosPolishFileHasEveryText) {
    // FromFile reports through read whether the file was read; the ASSERT stops here, so the key
    // checks never run against empty text.
    bool read = false;
    // QX_SOURCE_DIR gives the source root that the demo file's path is joined to.
    const qx::IniText polish = qx::IniText::FromFile(std::string(QX_SOURCE_DIR) + "/demo/package/languages/Polish.lan", &read);
    ASSERT_TRUE(read);
    // Reads of at most 1024 characters; an empty result means the key is missing or blank, and Get
    // treats both as missing.
    for (const auto& e : qx::TextTable()) EXPECT_FALSE(polish.Read(qx::kTextSection, e.key, 1024).empty()) << e.key;
    for (const auto& e : qx::ReasonTable()) {
        // Reason::None is skipped; every other reason must have a value in the file.
        if (e.reason != qx::Reason::None) {
            EXPECT_FALSE(polish.Read(qx::kTextSection, e.key, 1024).empty()) << e.key;
        }
    }
    for (const auto& e : qx::ProblemTable()) EXPECT_FALSE(polish.Read(qx::kTextSection, e.key, 1024).empty()) << e.key;
    // With no recorded language, the value comes from the file's own declaration.
    EXPECT_EQ(qx::MaintenanceCodePage(&polish, ""), 1250u);
    // A file without a declaration: the recorded language's, else the system's.
    const qx::IniText undeclared("[Maintenance]\nCaption=x\n");
    // A file without a declaration takes the recorded language's value.
    EXPECT_EQ(qx::MaintenanceCodePage(&undeclared, "Polish"), 1250u);
    EXPECT_EQ(qx::MaintenanceCodePage(&undeclared, "Turkish"), 1254u);
    // With no declaration and no recorded language the result is 0, and a null file gives 0 even
    // when a language is recorded.
    EXPECT_EQ(qx::MaintenanceCodePage(&undeclared, ""), 0u);
    EXPECT_EQ(qx::MaintenanceCodePage(nullptr, "Polish"), 0u);
}

}  // namespace
