// The uninstall log reader: what the installation writes is read line by
// line; anything it cannot have written makes the whole log damaged.
#include <gtest/gtest.h>

#include "qxexec/uninstall_log.h"
#include "setup/base/table_limits.h"

namespace {

using qx::LogKey;
using qx::LogProblem;

TEST(UninstallLog, ReadsEveryKeyInFileOrder) {
    // Every line ends in CR LF, because a bare LF or CR is damage (see the damage cases). A DIR
    // with a trailing backslash and an empty REGVAL value are both valid lines.
    const std::string text =
        "TOTALFILE=3\r\n"
        "DIR=C:\\Program Files\\Maker\\App\\\r\n"
        "DIR=C:\\Program Files\\Maker\\App\r\n"
        "RUN3RD=undo.exe\r\n"
        "RUN3RDCMD=/quiet /x=1\r\n"
        "REMOVEALL=Yes\r\n"
        "FILE=C:\\Program Files\\Maker\\App\\app.exe\r\n"
        "SHORTCUT=C:\\Users\\Public\\Desktop\\App.lnk\r\n"
        "REGKEY=HKEY_LOCAL_MACHINE\\Software\\Maker\r\n"
        "REGVAL=HKEY_LOCAL_MACHINE\\Software\\Maker\\Path\r\n"
        "REMKEY=HKEY_CLASSES_ROOT\\App.Document\r\n"
        "NTSERVICE=AppService\r\n"
        "REGVAL=\r\n";
    const qx::UninstallLog log = qx::ParseUninstallLog(text);
    // The failure message shows the problem text and its line, so a refused log says why it was
    // refused.
    ASSERT_FALSE(log.Damaged()) << qx::LogProblemText(log.problem) << " at " << log.problemLine;
    ASSERT_EQ(log.lines.size(), 13u);
    // Keys come back in file order. Repeated keys such as the two DIR and the two REGVAL lines
    // stay as separate entries, not merged ones.
    const LogKey keys[] = {LogKey::TotalFile, LogKey::Dir,    LogKey::Dir,    LogKey::Run3rd,   LogKey::Run3rdCmd,
                           LogKey::RemoveAll, LogKey::File,   LogKey::Shortcut, LogKey::RegKey, LogKey::RegVal,
                           LogKey::RemKey,    LogKey::NtService, LogKey::RegVal};
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(log.lines[i].key, keys[i]) << i;
        // Line numbers are 1-based and count every line, including TOTALFILE.
        EXPECT_EQ(log.lines[i].line, static_cast<int>(i) + 1);
    }
    // The value is kept exactly as written, with no trimming of the trailing backslash.
    EXPECT_EQ(log.lines[1].value, "C:\\Program Files\\Maker\\App\\");
    // The value is everything after the first "=".
    EXPECT_EQ(log.lines[4].value, "/quiet /x=1");
    EXPECT_EQ(log.lines[12].value, "");
}

// Files the run named but did not write have a line of their own; every
// earlier log, without it, reads as it always did.
TEST(UninstallLog, KeptFilesAreALineOfTheirOwn) {
    const qx::UninstallLog log = qx::ParseUninstallLog(
        "TOTALFILE=2\r\nFILE=C:\\App\\app.exe\r\nFILEKEPT=C:\\App\\user.cfg\r\n");
    ASSERT_FALSE(log.Damaged()) << qx::LogProblemText(log.problem);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[1].key, LogKey::File);
    EXPECT_EQ(log.lines[2].key, LogKey::FileKept);
    EXPECT_EQ(log.lines[2].value, "C:\\App\\user.cfg");
    // LogKeyName gives back the exact uppercase text the key is written with.
    EXPECT_STREQ(qx::LogKeyName(LogKey::FileKept), "FILEKEPT");
    // Keys stay exact.
    EXPECT_EQ(qx::ParseUninstallLog("TOTALFILE=1\r\nFileKept=C:\\a\r\n").problem, LogProblem::UnknownKey);
}

TEST(UninstallLog, AHeadOnlyLogIsALog) {
    // A log holding only TOTALFILE=0 is valid; TOTALFILE alone counts as one line.
    const qx::UninstallLog log = qx::ParseUninstallLog("TOTALFILE=0\r\n");
    ASSERT_FALSE(log.Damaged());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(UninstallLog, AnsiLettersAndTabsAreText) {
    const qx::UninstallLog log = qx::ParseUninstallLog("TOTALFILE=1\r\nFILE=C:\\Pliki\\\xB3\xF3\xBF.txt\r\n"
                                                       "REGVAL=HKEY_CURRENT_USER\\Software\\M\\a\tb\r\n");
    ASSERT_FALSE(log.Damaged());
    EXPECT_EQ(log.lines[1].value, "C:\\Pliki\\\xB3\xF3\xBF.txt");
}

// This is one damage case. The name feeds SCOPED_TRACE, and the expected line is 1-based, or 0 for
// an empty log.
struct DamageCase {
    const char* name;
    std::string text;
    LogProblem problem;
    int line;
};

TEST(UninstallLog, DamageOfEveryKindRefusesTheWholeLog) {
    const std::string head = "TOTALFILE=2\r\nDIR=C:\\App\r\n";
    const DamageCase cases[] = {
        {"empty", "", LogProblem::Empty, 0},
        {"unknown key", head + "FILES=C:\\App\\a\r\n", LogProblem::UnknownKey, 3},
        {"key in lower case", head + "file=C:\\App\\a\r\n", LogProblem::UnknownKey, 3},
        {"key with a blank", head + "FILE =C:\\App\\a\r\n", LogProblem::UnknownKey, 3},
        {"line without =", head + "C:\\App\\a\r\n", LogProblem::NoEquals, 3},
        {"empty line", head + "\r\n", LogProblem::NoEquals, 3},
        {"NUL byte", head + std::string("FILE=C:\\a\0b\r\n", 13), LogProblem::ControlCharacter, 3},
        {"binary junk", head + "\x01\x02\xff\xfe\r\n", LogProblem::ControlCharacter, 3},
        {"DEL byte", head + "FILE=C:\\a\x7f\r\n", LogProblem::ControlCharacter, 3},
        {"escape", "TOTALFILE=1\x1b\r\n", LogProblem::ControlCharacter, 1},
        {"truncated last line", head + "FILE=C:\\App\\a", LogProblem::Truncated, 3},
        {"last line cut after CR", head + "FILE=C:\\App\\a\r", LogProblem::Truncated, 3},
        {"LF line ends", "TOTALFILE=1\nDIR=C:\\App\n", LogProblem::BadLineEnd, 1},
        {"bare LF inside", head + "FILE=a\nb\r\n", LogProblem::BadLineEnd, 3},
        {"bare CR inside", head + "FILE=a\rb\r\n", LogProblem::BadLineEnd, 3},
        {"byte order mark", "\xEF\xBB\xBFTOTALFILE=1\r\n", LogProblem::UnknownKey, 1},
        {"no TOTALFILE first", "DIR=C:\\App\r\nTOTALFILE=1\r\n", LogProblem::NoTotalFirst, 1},
        {"two TOTALFILE", head + "TOTALFILE=2\r\n", LogProblem::RepeatedTotal, 3},
        {"TOTALFILE not a number", "TOTALFILE=two\r\n", LogProblem::BadTotal, 1},
        {"TOTALFILE negative", "TOTALFILE=-1\r\n", LogProblem::BadTotal, 1},
        {"TOTALFILE empty", "TOTALFILE=\r\n", LogProblem::BadTotal, 1},
        {"TOTALFILE too long", "TOTALFILE=1234567890\r\n", LogProblem::BadTotal, 1},
        {"REMOVEALL No", head + "REMOVEALL=No\r\n", LogProblem::BadRemoveAll, 3},
        {"RUN3RDCMD alone", head + "RUN3RDCMD=/x\r\n", LogProblem::StrayRun3rdCmd, 3},
        {"RUN3RDCMD twice", head + "RUN3RD=u.exe\r\nRUN3RDCMD=a\r\nRUN3RDCMD=b\r\n", LogProblem::StrayRun3rdCmd, 5},
        {"line too long", head + "FILE=C:\\" + std::string(qx::kMaxUninstallLogLine, 'a') + "\r\n",
         LogProblem::LineTooLong, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qx::UninstallLog log = qx::ParseUninstallLog(c.text);
        EXPECT_TRUE(log.Damaged());
        EXPECT_EQ(log.problem, c.problem) << qx::LogProblemText(log.problem);
        EXPECT_EQ(log.problemLine, c.line);
        // A single fault anywhere discards every line, including the valid ones before it.
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST(UninstallLog, LimitsOfSizeAndLineCount) {
    std::string many = "TOTALFILE=0\r\n";
    // TOTALFILE plus kMaxUninstallLogLines − 1 DIR lines makes exactly the limit, which is
    // accepted.
    for (int i = 1; i < qx::kMaxUninstallLogLines; ++i) many += "DIR=C:\\a\r\n";
    EXPECT_FALSE(qx::ParseUninstallLog(many).Damaged());
    many += "DIR=C:\\a\r\n";
    const qx::UninstallLog over = qx::ParseUninstallLog(many);
    EXPECT_EQ(over.problem, LogProblem::TooManyLines);
    // One line more is refused, and the reported line is the first one past the limit.
    EXPECT_EQ(over.problemLine, qx::kMaxUninstallLogLines + 1);

    std::string large(static_cast<std::size_t>(qx::kMaxUninstallLogBytes) + 1, 'a');
    // This text has no "=" and no CR LF, yet it is reported as TooLarge, so the size check comes
    // before any line check.
    EXPECT_EQ(qx::ParseUninstallLog(large).problem, LogProblem::TooLarge);
}

TEST(UninstallLog, EveryProblemHasAText) {
    // Every integer from 0 to StrayRun3rdCmd must map to its own text, not to the fallback
    // "unknown problem".
    for (int p = 0; p <= static_cast<int>(LogProblem::StrayRun3rdCmd); ++p)
        EXPECT_STRNE(qx::LogProblemText(static_cast<LogProblem>(p)), "unknown problem") << p;
    EXPECT_STREQ(qx::LogKeyName(LogKey::Run3rdCmd), "RUN3RDCMD");
}

}  // namespace
