/*
 * Carries out CRegistro's single-key operations on the ANSI registry API. Each call opens its key
 * through OpenKey with only the access it needs, makes one registry call, and lets unique_hkey
 * close the key. Writes go through SetValue, which refuses names holding control characters. A
 * write that gets past its own data check, and every delete and key creation, first calls the
 * watcher so the engine can note the earlier state. On a failure the registry's error code is left
 * as the thread's last error.
 */
#include "setup/engine/registro.h"

#include "setup/base/log_line.h"
#include "setup/base/unique_handle.h"
#include "setup/dialogs/trace.h"

namespace qx {

namespace {

// The registry functions return their error instead of setting it; it is
// set here so that a caller can say why a write did not happen.
bool Succeeded(LONG result) {
    if (result != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(result));
    return result == ERROR_SUCCESS;
}

// A null root fails with ERROR_INVALID_HANDLE; any other failure leaves RegOpenKeyExA's code. The
// returned empty handle tests false, which is how every caller checks it.
unique_hkey OpenKey(HKEY root, const std::string& key, REGSAM access) {
    HKEY raw = nullptr;
    if (!root) {
        SetLastError(ERROR_INVALID_HANDLE);
        return unique_hkey();
    }
    if (!Succeeded(RegOpenKeyExA(root, key.c_str(), 0, access, &raw))) return unique_hkey();
    return unique_hkey(raw);
}

bool SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data,
              std::size_t size) {
    // A key or value name with a line break or another control character
    // comes from a value nobody wrote for the registry (a variable's source).
    if (HoldsControlCharacter(key) || HoldsControlCharacter(name)) {
        Trace("registry value not written, its name holds a control character: " + name);
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    // Only KEY_SET_VALUE is asked for, and the key is never created here, so a write to a missing
    // key fails with the open's error.
    unique_hkey k = OpenKey(root, key, KEY_SET_VALUE);
    if (!k) return false;
    return Succeeded(
        RegSetValueExA(k.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)));
}

}  // namespace

HKEY RegistryRootKey(RegistryHive root) {
    switch (root) {
    case RegistryHive::kClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryHive::kCurrentUser: return HKEY_CURRENT_USER;
    case RegistryHive::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryHive::kUsers: return HKEY_USERS;
    case RegistryHive::kCurrentConfig: return HKEY_CURRENT_CONFIG;
    // kNone and any value outside the switch give a null root, which OpenKey, CreateKey and
    // MissingKeyLevels reject.
    case RegistryHive::kNone: break;
    }
    return nullptr;
}

bool CRegistro::ReadValue(HKEY root, const std::string& key, const std::string& name, DWORD* type,
                          std::string* data) const {
    unique_hkey k = OpenKey(root, key, KEY_QUERY_VALUE);
    if (!k) return false;
    DWORD t = 0, size = 0;
    // The first query passes no buffer and only learns the type and size; a missing value or key
    // ends the read here with false.
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &t, nullptr, &size) != ERROR_SUCCESS) return false;
    // The value may grow between the two calls; ask again with its new size.
    std::string bytes;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Two zero bytes beyond the offered size, which the call is not told about, so a string
        // stored without a terminating NUL still ends in one for ReadString. The resize below
        // drops them again: a 10-byte value gets a 12-byte buffer and comes back as 10 bytes.
        bytes.assign(size + 2, '\0');
        DWORD got = size;
        const LONG r = RegQueryValueExA(k.get(), name.c_str(), nullptr, &t, reinterpret_cast<BYTE*>(&bytes[0]), &got);
        // got now holds the size needed; after four ERROR_MORE_DATA answers the read gives up and
        // returns false.
        if (r == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (r != ERROR_SUCCESS) return false;
        bytes.resize(got);
        if (type) *type = t;
        if (data) *data = bytes;
        return true;
    }
    return false;
}

std::string CRegistro::ReadString(HKEY root, const std::string& key, const std::string& name) const {
    DWORD type = 0;
    std::string data;
    // Only REG_SZ and REG_EXPAND_SZ count; a REG_DWORD or REG_MULTI_SZ value reads as "".
    if (!ReadValue(root, key, name, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
    // Stored strings end at their NUL (and may lack one).
    return std::string(data.c_str());
}

std::string CRegistro::ReadMachineString(const std::string& key, const std::string& name) const {
    return ReadString(HKEY_LOCAL_MACHINE, key, name);
}

std::string CRegistro::ReadUserString(const std::string& key, const std::string& name) const {
    return ReadString(HKEY_CURRENT_USER, key, name);
}

bool CRegistro::WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& data,
                            DWORD type) const {
    // The copy stops at the first embedded NUL, so both the check and the bytes written cover only
    // the text before it.
    const std::string text = data.c_str();
    // This check comes before the watcher is told, so a refused text is never announced. A refused
    // name is caught later, in SetValue, after the announcement.
    if (HoldsControlCharacter(text)) {
        Trace("registry value not written, it holds a control character: " + name);
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    BeforeValueChange(root, key, name);
    // The size includes the terminating NUL: "abc" is stored as 4 bytes.
    return SetValue(root, key, name, type, text.c_str(), text.size() + 1);
}

bool CRegistro::WriteMachineString(const std::string& key, const std::string& name, const std::string& data) const {
    return WriteString(HKEY_LOCAL_MACHINE, key, name, data);
}

bool CRegistro::WriteUserString(const std::string& key, const std::string& name, const std::string& data) const {
    return WriteString(HKEY_CURRENT_USER, key, name, data);
}

bool CRegistro::WriteClassesString(const std::string& key, const std::string& name, const std::string& data) const {
    return WriteString(HKEY_CLASSES_ROOT, key, name, data);
}

bool CRegistro::WriteNumber(HKEY root, const std::string& key, const std::string& name, std::uint32_t value) const {
    const DWORD v = value;
    BeforeValueChange(root, key, name);
    return SetValue(root, key, name, REG_DWORD, &v, sizeof v);
}

bool CRegistro::WriteMachineNumber(const std::string& key, const std::string& name, std::uint32_t value) const {
    return WriteNumber(HKEY_LOCAL_MACHINE, key, name, value);
}

bool CRegistro::WriteBytes(HKEY root, const std::string& key, const std::string& name,
                           const std::vector<unsigned char>& bytes) const {
    BeforeValueChange(root, key, name);
    // Unlike strings, bytes are not checked for control characters; only the value name is, in
    // SetValue.
    return SetValue(root, key, name, REG_BINARY, bytes.data(), bytes.size());
}

bool CRegistro::CreateKey(HKEY root, const std::string& key) const {
    // Both a null root and a bad name fail with ERROR_INVALID_DATA, not the ERROR_INVALID_HANDLE
    // that OpenKey sets.
    if (!root || HoldsControlCharacter(key)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    // The watcher is told even when the key turns out to exist already.
    if (m_pWatcher) m_pWatcher->BeforeKeyCreate(root, key);
    // An existing key that opens with full access counts as done; the temporary handle closes at
    // once.
    if (OpenKey(root, key, KEY_ALL_ACCESS)) return true;
    HKEY raw = nullptr;
    if (!Succeeded(RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                   &raw, nullptr)))
        return false;
    // The created handle is raw, not wrapped, so it is closed here.
    RegCloseKey(raw);
    return true;
}

std::vector<std::string> CRegistro::MissingKeyLevels(HKEY root, const std::string& key) const {
    std::vector<std::string> missing;
    if (!root) return missing;
    // Levels are probed outermost first. For "A\B\C" with A present and B absent, the result is
    // "A\B" and "A\B\C", and C is never probed.
    for (const std::string& level : RegistryKeyLevels(key)) {
        if (missing.empty()) {
            HKEY raw = nullptr;
            const LONG r = RegOpenKeyExA(root, level.c_str(), 0, KEY_QUERY_VALUE, &raw);
            if (r == ERROR_SUCCESS) RegCloseKey(raw);
            // Only ERROR_FILE_NOT_FOUND marks a level missing; access denied and other errors
            // count as present.
            if (r != ERROR_FILE_NOT_FOUND) continue;
        }
        // Below a missing key nothing exists.
        missing.push_back(level);
    }
    return missing;
}

bool CRegistro::CreateMachineKey(const std::string& key) const { return CreateKey(HKEY_LOCAL_MACHINE, key); }

bool CRegistro::CreateKeyByRootName(const std::string& rootName, const std::string& key) const {
    // An unknown root name becomes a null root, so CreateKey fails with ERROR_INVALID_DATA.
    return CreateKey(RegistryRootKey(RegistryHiveFromName(rootName)), key);
}

bool CRegistro::DeleteValue(HKEY root, const std::string& key, const std::string& name) const {
    // The watcher is told before the key is opened, even when the open then fails.
    BeforeValueChange(root, key, name);
    unique_hkey k = OpenKey(root, key, KEY_SET_VALUE);
    if (!k) return false;
    const LONG r = RegDeleteValueA(k.get(), name.c_str());
    // A value already absent counts as deleted, but a missing key returns false.
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

bool CRegistro::DeleteValue(int selector, const std::string& key, const std::string& name) const {
    // Selector 0 means HKEY_CURRENT_USER; any other number means HKEY_LOCAL_MACHINE.
    return DeleteValue(selector == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, key, name);
}

}  // namespace qx
