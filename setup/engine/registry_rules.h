// The rules of the registry sections (REGISTRYKEYS, REGISTRY) without the
// registry itself: root names, how a script path splits into root and key,
// the value types and how their data texts become bytes, and the text of a
// REGVAL line. Pure, so every case is tabled natively.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

enum class RegistryHive { kNone, kClassesRoot, kCurrentUser, kLocalMachine, kUsers, kCurrentConfig };

// The five root names exactly as scripts write them (upper case,
// case-sensitive); anything else is kNone.
RegistryHive RegistryHiveFromName(const std::string& name);
// The root's name; empty for kNone.
const char* RegistryHiveName(RegistryHive root);

struct RegistryPath {
    RegistryHive root = RegistryHive::kNone;
    std::string rootName;  // the text before the first backslash, as written
    std::string keyPath;   // the rest, without trailing backslashes
};

// "HKEY_CURRENT_USER\Software\Vendor\" gives the root, "HKEY_CURRENT_USER"
// and "Software\Vendor". A path whose first part is not a root name has the
// root kNone. Trailing backslashes name the same key and are dropped.
RegistryPath SplitRegistryPath(const std::string& path);

// A key a registry section may create or write to: a known root and a key
// below it. Values are never written into a root key itself.
bool IsUsableRegistryPath(const RegistryPath& path);

// Every key a key path passes through, outermost first, ending with the
// key itself: "Software\Maker\Product" gives "Software", "Software\Maker" and
// "Software\Maker\Product". Empty parts (doubled backslashes) are no keys.
std::vector<std::string> RegistryKeyLevels(const std::string& keyPath);

enum class RegistryValueKind { kNone, kString, kDword, kBinary };

// "0" or "String", "1" or "DWORD", "2" or "Binary"; any other type text
// writes nothing (kNone).
RegistryValueKind RegistryValueKindFromType(const std::string& type);

// The data's leading decimal number: blanks first, then at most one sign,
// then digits up to the first other character; no digits give 0. The
// number is stored as 32 bits: 0 to 4294967295 as they are, negative numbers
// down to -2147483648 in two's complement; beyond either end it stays at
// that end instead of wrapping into an unrelated number.
std::uint32_t DwordFromText(const std::string& data);

// Binary data is the text's characters as bytes and the terminating NUL
// byte; the text is not read as hexadecimal, so "AB" is 41 42 00 and an odd
// number of digits means nothing special.
std::vector<unsigned char> BinaryFromText(const std::string& data);

// The value of a REGVAL line: root, key and value name, each separated by
// one backslash, so the value name is always what follows the last one
// ("HKEY_LOCAL_MACHINE\Software\Vendor\Path"; the key's default value ends
// in a backslash). The original ran key and name together when the script's
// key had no trailing backslash, which named a value that was never written.
std::string RegValLogText(const std::string& rootName, const std::string& keyPath, const std::string& valueName);

}  // namespace qx
