/*
 * Judges registry and environment entries from the uninstall log before the undo plan acts on
 * them. SplitRegistryPath turns the log's "ROOT\key" text into a root and a key. The protection
 * tests compare the lower-cased key against fixed lists of Windows keys, classes and variables.
 * RegValReadings lists every way a key-plus-value text could be split. EditEnvironmentValue
 * removes only the list parts that lie in the product's folders, and decides whether to delete the
 * variable, rewrite it or leave it alone.
 */
#include "qxexec/registry_paths.h"

#include "qxexec/log_paths.h"

namespace qx {

namespace {

struct RootName {
    RegRoot root;
    const char* name;
};

// The names must match exactly, in upper case, for SplitRegistryPath to accept a root.
constexpr RootName kRoots[] = {
    {RegRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},   {RegRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {RegRoot::LocalMachine, "HKEY_LOCAL_MACHINE"}, {RegRoot::Users, "HKEY_USERS"},
    {RegRoot::CurrentConfig, "HKEY_CURRENT_CONFIG"},
};

// Keys of Windows below HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER (the same
// names serve both) that stay even when empty.
constexpr const char* kProtectedMachineKeys[] = {
    "software\\microsoft",
    "software\\microsoft\\windows",
    "software\\microsoft\\windows\\currentversion",
    "software\\microsoft\\windows\\currentversion\\run",
    "software\\microsoft\\windows\\currentversion\\runonce",
    "software\\microsoft\\windows\\currentversion\\runonceex",
    "software\\microsoft\\windows\\currentversion\\runservices",
    "software\\microsoft\\windows\\currentversion\\runservicesonce",
    "software\\microsoft\\windows\\currentversion\\uninstall",
    "software\\microsoft\\windows\\currentversion\\app paths",
    "software\\microsoft\\windows\\currentversion\\explorer",
    "software\\microsoft\\windows\\currentversion\\explorer\\shell folders",
    "software\\microsoft\\windows\\currentversion\\explorer\\user shell folders",
    "software\\microsoft\\windows\\currentversion\\shell extensions",
    "software\\microsoft\\windows\\currentversion\\shell extensions\\approved",
    "software\\microsoft\\windows\\currentversion\\shareddlls",
    "software\\microsoft\\windows\\currentversion\\policies",
    "software\\microsoft\\windows nt",
    "software\\microsoft\\windows nt\\currentversion",
    "software\\microsoft\\windows nt\\currentversion\\fonts",
    "software\\microsoft\\windows nt\\currentversion\\winlogon",
    "software\\classes",
    "software\\wow6432node",
    "software\\policies",
    "system\\currentcontrolset",
    "system\\currentcontrolset\\control",
    "system\\currentcontrolset\\control\\session manager",
    "system\\currentcontrolset\\control\\session manager\\environment",
    "system\\currentcontrolset\\services",
    "control panel\\desktop",
};

// Types and extensions of HKEY_CLASSES_ROOT that the shell cannot do without.
constexpr const char* kProtectedClasses[] = {
    "*", "clsid", "interface", "typelib", "appid", "applications", "directory", "drive", "folder",
    "allfilesystemobjects", "systemfileassociations", "mime", "mime\\database", "unknown", "protocols",
    "exefile", "lnkfile", "piffile", "batfile", "cmdfile", "comfile", "dllfile", "scrfile", "regfile",
    "inifile", "txtfile", "htmlfile", "urlfile", "internetshortcut",
    ".exe", ".lnk", ".pif", ".bat", ".cmd", ".com", ".dll", ".scr", ".reg", ".ini", ".txt", ".htm", ".html",
    ".url", ".sys", ".cpl", ".msi",
};

// Types whose commands start every program: a value the product wrote
// below them is never deleted.
constexpr const char* kProgramClasses[] = {
    "exefile", "lnkfile", "piffile", "batfile", "cmdfile", "comfile", "dllfile", "scrfile", "regfile",
    ".exe", ".lnk", ".pif", ".bat", ".cmd", ".com", ".dll", ".scr", ".reg",
};

// Keys whose own values hold the system's settings: a value the product
// wrote there replaced one Windows needs, and deleting it would be worse.
constexpr const char* kProtectedValueKeys[] = {
    "software\\microsoft\\windows\\currentversion",
    "software\\microsoft\\windows\\currentversion\\explorer\\shell folders",
    "software\\microsoft\\windows\\currentversion\\explorer\\user shell folders",
    "software\\microsoft\\windows nt\\currentversion",
    "software\\microsoft\\windows nt\\currentversion\\winlogon",
    "system\\currentcontrolset\\control",
    "system\\currentcontrolset\\control\\session manager",
};

constexpr const char* kWindowsVariables[] = {
    "path", "pathext", "temp", "tmp", "include", "lib", "libpath", "classpath", "psmodulepath", "windir",
    "systemroot", "systemdrive", "comspec", "os", "userprofile", "allusersprofile", "homedrive", "homepath",
    "appdata", "localappdata", "programdata", "programfiles", "programfiles(x86)", "commonprogramfiles",
    "commonprogramfiles(x86)", "public", "username", "userdomain", "computername", "number_of_processors",
    "processor_architecture", "processor_identifier", "processor_level", "processor_revision", "driverdata",
    "prompt", "winbootdir",
};

// An exact comparison, so callers pass text already put through FoldCase, and the lists hold lower
// case only.
template <std::size_t N>
bool InList(const char* const (&list)[N], const std::string& folded) {
    for (const char* item : list)
        if (folded == item) return true;
    return false;
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// A list part as a folder: surrounding quotes and blanks off.
std::string PartAsPath(const std::string& part) {
    // Blanks are trimmed before the quotes are removed, so ` "C:\A B" ` gives C:\A B.
    std::string p = Trim(part);
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
    return p;
}

// A part that CheckLogPath does not accept, such as one it finds unplain, never counts as inside,
// so it stays in the variable.
bool InsideAny(const std::string& part, const std::vector<std::string>& folders) {
    std::string plain;
    if (CheckLogPath(PartAsPath(part), &plain) != PathVerdict::Ok) return false;
    for (const auto& f : folders)
        if (IsSameOrInside(plain, f)) return true;
    return false;
}

}  // namespace

const char* RegRootName(RegRoot root) {
    for (const auto& r : kRoots)
        if (r.root == root) return r.name;
    return "?";
}

// The text needs a root name, a backslash and a key. "HKEY_CURRENT_USER\Software\Foo\" gives
// CurrentUser, key "Software\Foo" and trailing true, while "HKEY_LOCAL_MACHINE\" fails because its
// key is empty.
bool SplitRegistryPath(const std::string& text, RegRoot* root, std::string* key, bool* trailing) {
    const std::size_t slash = text.find('\\');
    if (slash == std::string::npos) return false;
    const std::string name = text.substr(0, slash);
    bool found = false;
    for (const auto& r : kRoots)
        if (name == r.name) {
            *root = r.root;
            found = true;
        }
    if (!found) return false;
    std::string rest = text.substr(slash + 1);
    if (trailing) *trailing = !rest.empty() && rest.back() == '\\';
    if (!rest.empty() && rest.back() == '\\') rest.pop_back();
    // An empty segment, whether at the start or as a doubled backslash, makes the text unusable as
    // a key.
    if (rest.empty() || rest.front() == '\\' || rest.find("\\\\") != std::string::npos) return false;
    *key = rest;
    return true;
}

// The depth is the number of backslash-separated parts. For example, "Software\Foo" has depth 2.
int KeyDepth(const std::string& key) {
    if (key.empty()) return 0;
    int depth = 1;
    for (char c : key)
        if (c == '\\') ++depth;
    return depth;
}

bool IsProtectedKey(RegRoot root, const std::string& key) {
    const std::string k = FoldCase(key);
    switch (root) {
    case RegRoot::ClassesRoot:
        // Under HKEY_CLASSES_ROOT only the empty key and the listed names themselves are
        // protected. "clsid" is, but "clsid\{...}" is not.
        return KeyDepth(key) < 1 || InList(kProtectedClasses, k);
    // Depth below 3 protects the account key and its first level, such as "S-1-5-18\Software".
    // Deeper keys are then checked without their account part.
    case RegRoot::Users:
        // HKEY_USERS\<account>\<first level> mirrors the current user's root.
        return KeyDepth(key) < 3 ||
               InList(kProtectedMachineKeys, k.substr(k.find('\\') + 1));
    case RegRoot::CurrentUser:
    case RegRoot::LocalMachine:
    case RegRoot::CurrentConfig:
        // Depth below 2 protects each first-level key, such as "Software" or "System".
        return KeyDepth(key) < 2 || InList(kProtectedMachineKeys, k);
    }
    // A root not named above is treated as protected.
    return true;
}

bool IsProtectedValueKey(RegRoot root, const std::string& key) {
    const std::string k = FoldCase(key);
    if (root == RegRoot::Users) {
        const std::size_t slash = k.find('\\');
        // The account key itself, with no slash, counts as protected. Otherwise the account part
        // is dropped before the list is checked.
        return slash == std::string::npos || InList(kProtectedValueKeys, k.substr(slash + 1));
    }
    // Only the first part is compared, so "exefile\shell\open\command" is protected through
    // "exefile".
    if (root == RegRoot::ClassesRoot) return InList(kProgramClasses, k.substr(0, k.find('\\')));
    return InList(kProtectedValueKeys, k);
}

std::vector<ValueReading> RegValReadings(const std::string& keyAndName, bool trailing) {
    std::vector<ValueReading> readings;
    if (keyAndName.empty()) return readings;
    if (trailing) {
        // "key\" + "": the default value of the key.
        readings.push_back({keyAndName, ""});
        return readings;
    }
    // "Software\Foo\Bar" gives, in order, ("Software\Foo", "Bar"), ("Software\Foo\Ba", "r"),
    // ("Software\Foo\B", "ar") and finally ("Software\Foo\Bar", ""). The loop stops before i
    // reaches 0, so every split leaves at least one character in the key's last part.
    const std::size_t slash = keyAndName.rfind('\\');
    const std::string parent = slash == std::string::npos ? std::string() : keyAndName.substr(0, slash);
    const std::string last = slash == std::string::npos ? keyAndName : keyAndName.substr(slash + 1);
    if (!parent.empty()) readings.push_back({parent, last});
    // The script's key had no trailing backslash: its last part and the value
    // name ran together.
    for (std::size_t i = last.empty() ? 0 : last.size() - 1; i >= 1; --i) {
        const std::string key = parent.empty() ? last.substr(0, i) : parent + "\\" + last.substr(0, i);
        readings.push_back({key, last.substr(i)});
    }
    // The last reading takes the whole text as a key and reads its default value.
    readings.push_back({keyAndName, ""});
    return readings;
}

bool IsEnvironmentKey(RegRoot root, const std::string& key) {
    const std::string k = FoldCase(key);
    if (root == RegRoot::CurrentUser) return k == "environment";
    if (root == RegRoot::LocalMachine) return k == "system\\currentcontrolset\\control\\session manager\\environment";
    return false;
}

bool IsWindowsVariable(const std::string& name) {
    const std::string n = FoldCase(name);
    // "processor_" is 10 characters, so any name that begins with it counts as a variable of
    // Windows.
    return InList(kWindowsVariables, n) || n.compare(0, 10, "processor_") == 0;
}

EnvironmentEdit EditEnvironmentValue(const std::string& name, const std::string& value,
                                     const std::vector<std::string>& productFolders) {
    EnvironmentEdit edit;
    const bool windows = IsWindowsVariable(name);
    // A variable that is not one of Windows' and holds a single value is taken as the product's
    // own and deleted whole, without looking at its folders.
    if (!windows && value.find(';') == std::string::npos) {
        edit.action = EnvironmentEdit::Delete;
        return edit;
    }
    std::vector<std::string> kept;
    bool removed = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = value.find(';', start);
        const std::string part = value.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        // Blank parts are always kept, so empty entries such as a trailing ';' survive a rewrite.
        if (!Trim(part).empty() && InsideAny(part, productFolders))
            removed = true;
        else
            kept.push_back(part);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    // Nothing lay in the product's folders. Both outcomes leave the value alone; the two actions
    // only tell a variable of Windows from one the product may not own.
    if (!removed) {
        edit.action = windows ? EnvironmentEdit::LeaveShared : EnvironmentEdit::LeaveNoPart;
        return edit;
    }
    bool anything = false;
    for (const auto& k : kept)
        if (!Trim(k).empty()) anything = true;
    // Every product part is gone and only blanks remain, so the variable is deleted rather than
    // written back as bare semicolons.
    if (!anything) {
        edit.action = EnvironmentEdit::Delete;
        return edit;
    }
    // Example: with product folder C:\Prog\Foo, "C:\Windows;C:\Prog\Foo\bin;" keeps "C:\Windows"
    // and "", and is written as "C:\Windows;".
    edit.action = EnvironmentEdit::Write;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i) edit.value += ';';
        edit.value += kept[i];
    }
    return edit;
}

}  // namespace qx
