// CRegistro: single registry reads and writes by the engine. It keeps no
// state; every call opens its key, does one thing and closes it again. Key
// paths are given without a root name. The writes answer whether they
// happened, so a change that did not happen is never logged.
#pragma once
#include "setup/engine/registry_rules.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// The system's key for a root; null for RegistryHive::kNone.
HKEY RegistryRootKey(RegistryHive root);

// Told before a write changes the registry, so a run can note what was
// there and put it back when it does not end well.
class IRegistryWatcher {
public:
    virtual ~IRegistryWatcher() = default;
    virtual void BeforeValueChange(HKEY root, const std::string& key, const std::string& name) = 0;
    virtual void BeforeKeyCreate(HKEY root, const std::string& key) = 0;
};

class CRegistro {
public:
    // Every later write and delete is announced to the watcher first (none: not watched).
    void Watch(IRegistryWatcher* watcher) { m_pWatcher = watcher; }

    // A string value's text, or "" when the key cannot be read or the value
    // is missing or no string. Keys are opened for reading only: the
    // original asked for full access, so a user who may not write a key
    // could not read it either.
    std::string ReadMachineString(const std::string& key, const std::string& name) const;
    std::string ReadUserString(const std::string& key, const std::string& name) const;
    std::string ReadString(HKEY root, const std::string& key, const std::string& name) const;

    // A value as it is stored: false when missing. type gets its REG_ type.
    bool ReadValue(HKEY root, const std::string& key, const std::string& name, DWORD* type,
                   std::string* data) const;

    // Writes into an existing key (it is not created); true when written.
    bool WriteMachineString(const std::string& key, const std::string& name, const std::string& data) const;
    bool WriteUserString(const std::string& key, const std::string& name, const std::string& data) const;
    bool WriteClassesString(const std::string& key, const std::string& name, const std::string& data) const;
    bool WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& data,
                     DWORD type = REG_SZ) const;
    bool WriteMachineNumber(const std::string& key, const std::string& name, std::uint32_t value) const;
    bool WriteNumber(HKEY root, const std::string& key, const std::string& name, std::uint32_t value) const;
    bool WriteBytes(HKEY root, const std::string& key, const std::string& name,
                    const std::vector<unsigned char>& bytes) const;

    // Creates the key when it cannot be opened; true when it exists afterwards.
    bool CreateMachineKey(const std::string& key) const;
    bool CreateKey(HKEY root, const std::string& key) const;
    // The levels of the key path (RegistryKeyLevels) that do not exist yet,
    // outermost first: the keys a CreateKey of that path makes. A level that
    // cannot be opened for another reason than its absence counts as there.
    std::vector<std::string> MissingKeyLevels(HKEY root, const std::string& key) const;
    // The root given by name; false for a name that is none of the five.
    bool CreateKeyByRootName(const std::string& rootName, const std::string& key) const;

    // Deletes a value under HKEY_CURRENT_USER (selector 0) or
    // HKEY_LOCAL_MACHINE (selector 1); true when it is gone afterwards.
    bool DeleteValue(int selector, const std::string& key, const std::string& name) const;
    bool DeleteValue(HKEY root, const std::string& key, const std::string& name) const;

private:
    void BeforeValueChange(HKEY root, const std::string& key, const std::string& name) const {
        if (m_pWatcher) m_pWatcher->BeforeValueChange(root, key, name);
    }
    IRegistryWatcher* m_pWatcher = nullptr;
};

}  // namespace qx
