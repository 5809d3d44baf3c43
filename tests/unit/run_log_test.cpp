// The run log's lines, and the reasons it gives a package author for a file
// that was not copied.
#include "setup/base/run_log_text.h"
#include "setup/engine/file_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// CleanLogValue turns each control byte, DEL included, into one blank, so CR LF becomes two
// blanks. Bytes above 0x7F pass through unchanged.
TEST(RunLogText, OneEventStaysOneLineWhateverItsValueHolds) {
    const struct {
        std::string value;
        std::string logged;
    } cases[] = {
        {"C:\\Program Files\\My App\\app.exe", "C:\\Program Files\\My App\\app.exe"},
        {"two\r\nlines", "two  lines"},
        {"tab\there", "tab here"},
        {std::string("nul\0inside", 10), "nul inside"},
        {"escape\x1b[2J", "escape [2J"},
        {"delete\x7f", "delete "},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // bytes above 0x7f are text
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanLogValue(c.value), c.logged) << c.logged;
}

// The time fields are zero-padded and the milliseconds take three digits, so 4 becomes .004. A
// blank and the message follow, and the message is cleaned the same way, newline to blank.
TEST(RunLogText, EachLineStartsWithItsTime) {
    EXPECT_EQ(FormatLogLine(LogTime{2026, 12, 3, 1, 2, 3, 4}, "file a -> b: installed"),
              "2026-12-03 01:02:03.004 file a -> b: installed");
    EXPECT_EQ(FormatLogLine(LogTime{2026, 1, 31, 23, 59, 59, 999}, "exit\ncode 3"),
              "2026-01-31 23:59:59.999 exit code 3");
}

// Feature states for the cases: "Help" gives 255, "Program Files" gives 0, and any other name
// gives -1.
int Lookup(const std::string& name) { return name == "Help" ? 255 : name == "Program Files" ? 0 : -1; }

// Each row sets an entry's flags, system bits and feature plus the facts of the run, then checks
// the action and the reason text the author would read.
TEST(RunLogText, AFileNotCopiedSaysWhy) {
    const struct {
        int flags;
        int osBits;
        const char* feature;
        const char* destination;
        bool exists;
        bool minimal;
        bool cancelled;
        EntryAction action;
        const char* why;
    } cases[] = {
        {0, 0, "", "C:\\App\\a.exe", false, false, false, EntryAction::kCopy, "installed"},
        {0, 0, "", "C:\\App\\cache\\rcsemptyfolder", false, false, false, EntryAction::kNext,
         "only its folder is made"},
        {0, 0, "", "C:\\App\\a.exe", false, false, true, EntryAction::kStop, "the installation was cancelled"},
        {0, 2, "", "C:\\App\\a.exe", false, false, false, EntryAction::kNext,
         "its system bits (2) leave out this system (VIS)"},
        {32, 0, "", "C:\\App\\a.cfg", true, false, false, EntryAction::kRecord,
         "the file exists and the entry keeps an existing file"},
        {32, 0, "", "C:\\App\\a.cfg", false, false, false, EntryAction::kCopy, "installed"},
        {0, 0, "Help", "C:\\App\\h.txt", false, false, false, EntryAction::kRecord,
         "its feature \"Help\" is not chosen"},
        {0, 0, "Program Files", "C:\\App\\a.exe", false, true, false, EntryAction::kRecord,
         "its feature \"Program Files\" is not part of the Minimal set-up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FileEntry e;
        e.flags = c.flags;
        e.osBits = c.osBits;
        e.feature = c.feature;
        EntryFacts facts;
        facts.destination = c.destination;
        facts.osName = "VIS";
        facts.cancelled = c.cancelled;
        facts.minimal = c.minimal;
        facts.minimalFeatureList = "Tools";
        // destinationExists and featureState are passed as callables rather than values.
        facts.destinationExists = [&] { return c.exists; };
        facts.featureState = Lookup;
        const EntryDecision d = DecideEntryWithReason(e, facts);
        EXPECT_EQ(d.action, c.action);
        // DecideEntryWithReason must reach the same action as DecideEntry, so the reason never
        // describes a different decision.
        EXPECT_EQ(d.action, DecideEntry(e, facts)) << "one decision";
        // EntrySkipText turns the reason into the message, filling in the system bits, the system
        // name and the feature name.
        EXPECT_EQ(EntrySkipText(d.why, e, "VIS"), c.why);
    }
}

}  // namespace
}  // namespace qx
