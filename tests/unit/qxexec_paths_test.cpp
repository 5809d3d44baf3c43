// Paths and registry paths from the uninstall log: what is followed, in
// which plain form, and the rules that keep Windows' own keys, values and
// environment variables safe.
#include <gtest/gtest.h>

#include "qxexec/log_paths.h"
#include "qxexec/registry_paths.h"

namespace {

using qx::PathVerdict;

// One expected result of CheckLogPath: the raw log text, its verdict, the plain form for Ok, and
// whether the raw text ended in a separator.
struct PathCase {
    const char* raw;
    PathVerdict verdict;
    const char* plain;  // for Ok
    // For "C:\Program Files\App\" the plain form is "C:\Program Files\App" with trailing true. A
    // drive root keeps its backslash ("C:\") and still reports trailing.
    bool trailing;
};

// Making a path plain collapses doubled backslashes, turns '/' into '\', and leaves bytes above
// 127 as they are. Device names are matched as a whole base name, with or without an extension:
// CON and LPT9 are Unsafe, but COM10 and console.txt are Ok. A part ending in a dot or a space, a
// colon after the drive, wildcards, quotes, pipes, tabs and . or .. parts are all Unsafe. The
// forms "//server" and "\\server" are both network paths.
TEST(QxexecPaths, LogPathsAreCheckedAndMadePlain) {
    const PathCase cases[] = {
        {"C:\\Program Files\\App\\a.exe", PathVerdict::Ok, "C:\\Program Files\\App\\a.exe", false},
        {"C:\\Program Files\\App\\", PathVerdict::Ok, "C:\\Program Files\\App", true},
        {"C:\\Program Files\\App\\\\a.exe", PathVerdict::Ok, "C:\\Program Files\\App\\a.exe", false},
        {"c:/App/a.txt", PathVerdict::Ok, "c:\\App\\a.txt", false},
        {"C:\\", PathVerdict::Ok, "C:\\", true},
        {"C:\\\\", PathVerdict::Ok, "C:\\", true},
        {"D:\\Start Menu\\Programs\\App\\\\App.url", PathVerdict::Ok, "D:\\Start Menu\\Programs\\App\\App.url", false},
        {"C:\\Pliki\\\xB3\xF3\xBF", PathVerdict::Ok, "C:\\Pliki\\\xB3\xF3\xBF", false},
        {"", PathVerdict::NotFull, "", false},
        {"a.exe", PathVerdict::NotFull, "", false},
        {"App\\a.exe", PathVerdict::NotFull, "", false},
        {"\\App\\a.exe", PathVerdict::NotFull, "", false},
        {"C:App\\a.exe", PathVerdict::NotFull, "", false},
        {"C:", PathVerdict::NotFull, "", false},
        {"1:\\a", PathVerdict::NotFull, "", false},
        {"\\\\server\\share\\a.exe", PathVerdict::NetworkOrDevice, "", false},
        {"\\\\?\\C:\\a.exe", PathVerdict::NetworkOrDevice, "", false},
        {"\\\\.\\PhysicalDrive0", PathVerdict::NetworkOrDevice, "", false},
        {"//server/share/a", PathVerdict::NetworkOrDevice, "", false},
        {"<InstallDir>\\a.exe", PathVerdict::UnexpandedVariable, "", false},
        {"C:\\App\\<ProductName>.ini", PathVerdict::UnexpandedVariable, "", false},
        {"C:\\App\\..\\Windows\\win.ini", PathVerdict::Unsafe, "", false},
        {"C:\\App\\..", PathVerdict::Unsafe, "", false},
        {"C:\\App\\.\\a", PathVerdict::Unsafe, "", false},
        {"C:\\App\\a.txt:stream", PathVerdict::Unsafe, "", false},
        {"C:\\App\\*.dll", PathVerdict::Unsafe, "", false},
        {"C:\\App\\a?.dll", PathVerdict::Unsafe, "", false},
        {"C:\\App\\a\"b", PathVerdict::Unsafe, "", false},
        {"C:\\App\\a|b", PathVerdict::Unsafe, "", false},
        {"C:\\App\\NUL", PathVerdict::Unsafe, "", false},
        {"C:\\App\\con.txt", PathVerdict::Unsafe, "", false},
        {"C:\\App\\COM1", PathVerdict::Unsafe, "", false},
        {"C:\\App\\lpt9.log", PathVerdict::Unsafe, "", false},
        {"C:\\App\\COM10", PathVerdict::Ok, "C:\\App\\COM10", false},
        {"C:\\App\\console.txt", PathVerdict::Ok, "C:\\App\\console.txt", false},
        {"C:\\App.\\a", PathVerdict::Unsafe, "", false},
        {"C:\\App \\a", PathVerdict::Unsafe, "", false},
        {"C:\\App\\a\tb", PathVerdict::Unsafe, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        std::string plain;
        bool trailing = false;
        // plain and trailing are outputs. The test reads them only for an Ok verdict, because no
        // other case states a plain form.
        EXPECT_EQ(qx::CheckLogPath(c.raw, &plain, &trailing), c.verdict);
        if (c.verdict == PathVerdict::Ok) {
            // Every entry here has a plain text, but a null one would skip the comparison and
            // still check trailing.
            if (c.plain) {
                EXPECT_EQ(plain, c.plain);
            }
            EXPECT_EQ(trailing, c.trailing);
        }
    }
}

// "C:\" plus 256 letters is 259 characters and is Ok. One more letter makes 260, which gives
// TooLong.
TEST(QxexecPaths, AtMost259Characters) {
    std::string plain;
    EXPECT_EQ(qx::CheckLogPath("C:\\" + std::string(256, 'a'), &plain), PathVerdict::Ok);
    EXPECT_EQ(plain.size(), 259u);
    EXPECT_EQ(qx::CheckLogPath("C:\\" + std::string(257, 'a'), &plain), PathVerdict::TooLong);
    // Doubled backslashes count once.
    EXPECT_EQ(qx::CheckLogPath("C:\\\\" + std::string(256, 'a'), &plain), PathVerdict::Ok);
}

// Containment compares whole parts without regard to ASCII case and ignores a trailing backslash.
// "C:\Apple\a.exe" is not inside "C:\App", a drive root holds everything on its own drive only,
// and IsInside, unlike IsSameOrInside, is false for the folder itself.
TEST(QxexecPaths, Relations) {
    EXPECT_TRUE(qx::IsSameOrInside("C:\\App\\a.exe", "c:\\app"));
    EXPECT_TRUE(qx::IsSameOrInside("C:\\App", "C:\\App\\"));
    EXPECT_FALSE(qx::IsSameOrInside("C:\\Apple\\a.exe", "C:\\App"));
    EXPECT_TRUE(qx::IsSameOrInside("C:\\App\\a", "C:\\"));
    EXPECT_FALSE(qx::IsSameOrInside("D:\\App", "C:\\"));
    EXPECT_TRUE(qx::IsInside("C:\\App\\a", "C:\\App"));
    EXPECT_FALSE(qx::IsInside("C:\\App", "C:\\App"));
    // Letters above 127 are compared as they are.
    EXPECT_FALSE(qx::SamePath("C:\\\xB3", "C:\\\xA3"));
    // DriveOf returns the drive letter in upper case with its colon, or an empty string when the
    // path has no drive.
    EXPECT_EQ(qx::DriveOf("c:\\a"), "C:");
    EXPECT_EQ(qx::DriveOf("\\a"), "");
    // PathDepth counts the parts below the root, and a trailing backslash adds nothing: "C:\a\b\"
    // has depth 2.
    EXPECT_EQ(qx::PathDepth("C:\\"), 0);
    EXPECT_EQ(qx::PathDepth("C:\\a"), 1);
    EXPECT_EQ(qx::PathDepth("C:\\a\\b\\"), 2);
    // The parent of a top-level part is the drive root with its backslash, not a bare "C:".
    EXPECT_EQ(qx::ParentOf("C:\\a\\b"), "C:\\a");
    EXPECT_EQ(qx::ParentOf("C:\\a"), "C:\\");
    EXPECT_EQ(qx::FileNameOf("C:\\a\\b.TTF"), "b.TTF");
    // ExtensionOf returns the dot and the lower-cased letters of the last part only, so a dot in a
    // folder name ("C:\a.b\c") gives an empty extension.
    EXPECT_EQ(qx::ExtensionOf("C:\\a\\b.TTF"), ".ttf");
    EXPECT_EQ(qx::ExtensionOf("C:\\a.b\\c"), "");
    // PlainFolder drops trailing backslashes, but a bare drive becomes its root "C:\", so that the
    // result is still a folder.
    EXPECT_EQ(qx::PlainFolder("C:\\a\\\\"), "C:\\a");
    EXPECT_EQ(qx::PlainFolder("C:"), "C:\\");
}

// SplitRegistryPath accepts only the five full root names, in capitals and as the first part,
// followed by a backslash and a non-empty key. Lower-case or short root names, an empty key, and
// an empty part made by a doubled backslash are all rejected. A trailing backslash is removed from
// the key and reported through trailing.
TEST(QxexecRegistry, RootsAndKeyPaths) {
    struct Case {
        const char* text;
        bool ok;
        qx::RegRoot root;
        const char* key;
        bool trailing;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\Maker", true, qx::RegRoot::LocalMachine, "Software\\Maker", false},
        {"HKEY_CURRENT_USER\\Software\\Maker\\", true, qx::RegRoot::CurrentUser, "Software\\Maker", true},
        {"HKEY_CLASSES_ROOT\\.qxt", true, qx::RegRoot::ClassesRoot, ".qxt", false},
        {"HKEY_USERS\\S-1\\Software\\M", true, qx::RegRoot::Users, "S-1\\Software\\M", false},
        {"HKEY_CURRENT_CONFIG\\Software\\M", true, qx::RegRoot::CurrentConfig, "Software\\M", false},
        {"hkey_local_machine\\Software\\Maker", false, {}, "", false},
        {"HKLM\\Software\\Maker", false, {}, "", false},
        {"HKEY_LOCAL_MACHINE", false, {}, "", false},
        {"HKEY_LOCAL_MACHINE\\", false, {}, "", false},
        {"HKEY_CLASSES_ROOT\\", false, {}, "", false},
        {"HKEY_LOCAL_MACHINE\\\\Software", false, {}, "", false},
        {"HKEY_LOCAL_MACHINE\\Software\\\\Maker", false, {}, "", false},
        {"Software\\HKEY_LOCAL_MACHINE\\x", false, {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        qx::RegRoot root{};
        std::string key;
        bool trailing = false;
        // ASSERT stops the whole test at the first case whose acceptance differs, since root and
        // key mean nothing then.
        ASSERT_EQ(qx::SplitRegistryPath(c.text, &root, &key, &trailing), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(trailing, c.trailing);
    }
}

// Protected keys are matched as whole keys, without regard to case. A listed key protects itself,
// not everything below it: Run\X and CLSID\{1234} are open, while the listed Software\Microsoft is
// protected. Under HKEY_USERS the first part is passed over, so "S-1-5-21\Software" is judged like
// Software. An extension key such as .txt is protected, but the product's .qxt is not.
TEST(QxexecRegistry, ProtectedKeysAndValues) {
    using qx::RegRoot;
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::LocalMachine, "Software"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::CurrentUser, "Environment"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::CurrentUser, "software\\microsoft\\windows\\currentversion\\uninstall"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::ClassesRoot, "CLSID"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::ClassesRoot, "exefile"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::ClassesRoot, ".txt"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::Users, "S-1-5-21\\Software"));
    EXPECT_TRUE(qx::IsProtectedKey(RegRoot::Users, "S-1-5-21\\Software\\Microsoft"));
    EXPECT_FALSE(qx::IsProtectedKey(RegRoot::Users, "S-1-5-21\\Software\\Maker"));
    EXPECT_FALSE(qx::IsProtectedKey(RegRoot::LocalMachine, "Software\\Maker"));
    EXPECT_FALSE(qx::IsProtectedKey(RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\X"));
    EXPECT_FALSE(qx::IsProtectedKey(RegRoot::ClassesRoot, ".qxt"));
    EXPECT_FALSE(qx::IsProtectedKey(RegRoot::ClassesRoot, "CLSID\\{1234}"));

    // Keys whose values must stay form a separate list. The Run key is protected as a key, but its
    // values are not, which lets a product's Run entry be removed.
    EXPECT_TRUE(qx::IsProtectedValueKey(RegRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"));
    EXPECT_TRUE(qx::IsProtectedValueKey(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion"));
    EXPECT_TRUE(qx::IsProtectedValueKey(RegRoot::ClassesRoot, "exefile\\shell\\open\\command"));
    EXPECT_FALSE(qx::IsProtectedValueKey(RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Run"));
    EXPECT_FALSE(qx::IsProtectedValueKey(RegRoot::ClassesRoot, "App.Document"));
}

// A REGVAL line joins key and name, so the reading cannot tell where one ends. The readings are
// tried in this order. First comes the split at the last backslash. Then come splits inside the
// last part, from the longest key to the shortest ("Software\Maker\Pat" with "h" down to
// "Software\Maker\P" with "ath"). Last comes the whole text as a key with its default value.
TEST(QxexecRegistry, ValueReadingsOfAKeyAndNameRunTogether) {
    using R = std::vector<qx::ValueReading>;
    auto readings = qx::RegValReadings("Software\\Maker\\Path", false);
    const R expected = {{"Software\\Maker", "Path"},   {"Software\\Maker\\Pat", "h"}, {"Software\\Maker\\Pa", "th"},
                        {"Software\\Maker\\P", "ath"}, {"Software\\Maker\\Path", ""}};
    ASSERT_EQ(readings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(readings[i].key, expected[i].key) << i;
        EXPECT_EQ(readings[i].name, expected[i].name) << i;
    }
    // "Software\Maker" + "" with the trailing backslash of the script's key.
    readings = qx::RegValReadings("Software\\Maker", true);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].key, "Software\\Maker");
    EXPECT_EQ(readings[0].name, "");
    // One part: the splits inside it and the default value.
    readings = qx::RegValReadings("AB", false);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].key, "A");
    EXPECT_EQ(readings[0].name, "B");
    EXPECT_EQ(readings[1].key, "AB");
    EXPECT_TRUE(qx::RegValReadings("", false).empty());
}

// An expected environment decision for one variable: its name, its current value, the action, and
// the remaining value when the action is Write.
struct EnvCase {
    const char* name;
    const char* value;
    qx::EnvironmentEdit::Action action;
    const char* result;
};

// An entry is the product's when it equals a product folder or lies inside one, matched by whole
// part, with quotes ignored. So "C:\Windows;C:\Program Files\App\bin" is written back as
// "C:\Windows", but D:\Toolset stays. A value that starts with ';' held only the product's part
// when it was appended, so the variable is deleted. An empty entry before the product's part
// survives: "C:\Bin;;D:\Tools" becomes "C:\Bin;". PATH and TEMP with no product entry are
// LeaveShared, while other variables are LeaveNoPart. %SystemRoot% entries are kept unexpanded.
TEST(QxexecEnvironment, OnlyTheProductsPartsGo) {
    const std::vector<std::string> folders = {"C:\\Program Files\\App", "D:\\Tools"};
    using A = qx::EnvironmentEdit;
    const EnvCase cases[] = {
        {"APP_HOME", "C:\\Program Files\\App", A::Delete, ""},
        {"APP_MODE", "fast", A::Delete, ""},
        // Appended to a variable that held C:\Bin.
        {"MYLIST", "C:\\Bin;D:\\Tools", A::Write, "C:\\Bin"},
        {"Path", "C:\\Windows;C:\\Program Files\\App\\bin", A::Write, "C:\\Windows"},
        {"PATH", "C:\\Windows;\"C:\\Program Files\\App\\bin\";C:\\Other", A::Write, "C:\\Windows;C:\\Other"},
        // Appended to a variable that was missing: only the product's part was in it.
        {"MYLIST", ";D:\\Tools", A::Delete, ""},
        {"PATH", ";D:\\Tools\\bin", A::Delete, ""},
        // The old value ended in ";": it comes back as it was.
        {"MYLIST", "C:\\Bin;;D:\\Tools", A::Write, "C:\\Bin;"},
        {"MYLIST", "C:\\Bin;E:\\Other", A::LeaveNoPart, ""},
        {"PATH", "C:\\Windows", A::LeaveShared, ""},
        {"TEMP", "C:\\Temp", A::LeaveShared, ""},
        {"TEMP", "C:\\Program Files\\App\\tmp", A::Delete, ""},
        // A folder whose name only begins like the product's is not the product's.
        {"MYLIST", "C:\\Bin;D:\\Toolset", A::LeaveNoPart, ""},
        {"PATH", "C:\\Windows;%SystemRoot%\\x;D:\\Tools", A::Write, "C:\\Windows;%SystemRoot%\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        const auto edit = qx::EditEnvironmentValue(c.name, c.value, folders);
        EXPECT_EQ(edit.action, c.action);
        // The value is compared only for Write, since the other actions keep or delete the
        // variable as a whole.
        if (c.action == A::Write) {
            EXPECT_EQ(edit.value, c.result);
        }
    }
    // Environment keys are HKEY_CURRENT_USER\Environment in any case and the machine's Session
    // Manager\Environment. "Environment" directly under LocalMachine is not one.
    EXPECT_TRUE(qx::IsEnvironmentKey(qx::RegRoot::CurrentUser, "environment"));
    EXPECT_TRUE(qx::IsEnvironmentKey(qx::RegRoot::LocalMachine,
                                     "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"));
    EXPECT_FALSE(qx::IsEnvironmentKey(qx::RegRoot::LocalMachine, "Environment"));
}

}  // namespace
