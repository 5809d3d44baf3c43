/*
 * Text rules for registry descriptions, without touching the registry. They map the five root
 * names to RegistryHive and back, split "ROOT\key" paths, and list key levels. They also turn type
 * words, numbers and binary text into stored forms and build the text a value is logged under.
 * Root names match exactly and case-sensitively.
 */
#include "setup/engine/registry_rules.h"

namespace qx {

namespace {

struct RootEntry {
    const char* name;
    RegistryHive root;
};

// One table serves both directions; a name such as "hkey_users" is not found and gives kNone.
constexpr RootEntry kRoots[] = {
    {"HKEY_CLASSES_ROOT", RegistryHive::kClassesRoot},   {"HKEY_CURRENT_USER", RegistryHive::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", RegistryHive::kLocalMachine}, {"HKEY_USERS", RegistryHive::kUsers},
    {"HKEY_CURRENT_CONFIG", RegistryHive::kCurrentConfig},
};

// The same six characters std::isspace accepts in the C locale, independent of the locale in
// force.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

RegistryHive RegistryHiveFromName(const std::string& name) {
    for (const RootEntry& r : kRoots)
        if (name == r.name) return r.root;
    return RegistryHive::kNone;
}

const char* RegistryHiveName(RegistryHive root) {
    for (const RootEntry& r : kRoots)
        if (r.root == root) return r.name;
    return "";
}

RegistryPath SplitRegistryPath(const std::string& path) {
    RegistryPath result;
    // With no backslash, the whole text becomes rootName and keyPath stays empty.
    // "HKEY_CURRENT_USER\Software\X\\" gives "HKEY_CURRENT_USER" and "Software\X". An unknown root
    // keeps its rootName but gets kNone.
    const std::size_t slash = path.find('\\');
    result.rootName = path.substr(0, slash);
    result.root = RegistryHiveFromName(result.rootName);
    if (slash != std::string::npos) result.keyPath = path.substr(slash + 1);
    while (!result.keyPath.empty() && result.keyPath.back() == '\\') result.keyPath.pop_back();
    return result;
}

bool IsUsableRegistryPath(const RegistryPath& path) {
    if (path.root == RegistryHive::kNone || path.keyPath.empty()) return false;
    // "HKEY_CURRENT_USER\\\\" is the root key again.
    return path.keyPath.find_first_not_of('\\') != std::string::npos;
}

std::vector<std::string> RegistryKeyLevels(const std::string& keyPath) {
    std::vector<std::string> levels;
    for (std::size_t i = 1; i < keyPath.size(); ++i)
        if (keyPath[i] == '\\' && keyPath[i - 1] != '\\') levels.push_back(keyPath.substr(0, i));
    std::string whole = keyPath;
    while (!whole.empty() && whole.back() == '\\') whole.pop_back();
    // The whole path is added unless it equals the last prefix: "A\B\" gives "A" and "A\B", not
    // "A\B" twice.
    if (!whole.empty() && (levels.empty() || levels.back() != whole)) levels.push_back(whole);
    return levels;
}

RegistryValueKind RegistryValueKindFromType(const std::string& type) {
    // Either the digit or the English word is accepted, spelt exactly; anything else gives kNone.
    if (type == "0" || type == "String") return RegistryValueKind::kString;
    if (type == "1" || type == "DWORD") return RegistryValueKind::kDword;
    if (type == "2" || type == "Binary") return RegistryValueKind::kBinary;
    return RegistryValueKind::kNone;
}

std::uint32_t DwordFromText(const std::string& data) {
    std::size_t i = 0;
    while (i < data.size() && IsBlank(data[i])) ++i;
    bool negative = false;
    if (i < data.size() && (data[i] == '-' || data[i] == '+')) {
        negative = data[i] == '-';
        ++i;
    }
    const std::uint64_t limit = negative ? 0x80000000ULL : 0xFFFFFFFFULL;
    std::uint64_t value = 0;
    // Parsing stops at the first non-digit: "12abc" gives 12, and "" or "abc" gives 0.
    for (; i < data.size() && data[i] >= '0' && data[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(data[i] - '0');
        // Clamping at every digit keeps value within 64 bits, since at most 0xFFFFFFFF times 10
        // plus 9 is ever reached. "99999999999" gives 0xFFFFFFFF, and "-3000000000" is held at
        // 0x80000000.
        if (value > limit) value = limit;
    }
    const std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    // Negatives come back as two's complement: "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<std::uint32_t>(0u - magnitude) : magnitude;
}

std::vector<unsigned char> BinaryFromText(const std::string& data) {
    std::vector<unsigned char> bytes(data.begin(), data.end());
    // The characters are stored as they are, plus one zero byte: "AB" becomes 'A', 'B', 0.
    bytes.push_back(0);
    return bytes;
}

std::string RegValLogText(const std::string& rootName, const std::string& keyPath, const std::string& valueName) {
    std::string key = keyPath;
    while (!key.empty() && key.back() == '\\') key.pop_back();
    // An empty value name leaves a trailing backslash, as in "HKEY_CURRENT_USER\Software\X\".
    return rootName + "\\" + key + "\\" + valueName;
}

}  // namespace qx
