// Registry and services of the undo machine.
#include "qxexec/machine_win.h"

#include <vector>

#include "setup/base/unique_handle.h"

namespace qx {

namespace {

// Traits that let unique_handle own a service-manager or service handle: a null SC_HANDLE counts
// as empty, and an owned one is released with CloseServiceHandle when the wrapper goes.
struct service_traits {
    using pointer = SC_HANDLE;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { CloseServiceHandle(h); }
};
using unique_service = unique_handle<service_traits>;

// Sorts a registry status into the four outcomes that callers act on: success is Done, a missing
// file or path is Missing, access denied is Denied, and every other code is Failed.
ActResult ResultOf(LONG r) {
    if (r == ERROR_SUCCESS) return ActResult::Done;
    if (r == ERROR_FILE_NOT_FOUND || r == ERROR_PATH_NOT_FOUND) return ActResult::Missing;
    if (r == ERROR_ACCESS_DENIED) return ActResult::Denied;
    return ActResult::Failed;
}

// Lists the names of a key's direct subkeys in enumeration order. A name longer than the 256-byte
// buffer reports ERROR_MORE_DATA and is passed over while the loop goes on. Any other error ends
// the list with what has been gathered so far.
std::vector<std::string> SubkeysOf(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        const LONG r = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r == ERROR_SUCCESS) names.push_back(std::string(name, size));
        else if (r != ERROR_MORE_DATA) break;
    }
    return names;
}

}  // namespace

// An enumerator outside the five listed roots falls back to HKEY_LOCAL_MACHINE.
HKEY RootKey(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegRoot::Users: return HKEY_USERS;
    case RegRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    }
    return HKEY_LOCAL_MACHINE;
}

RegistryContent WinUndoMachine::Content(RegRoot root, const std::string& key) {
    RegistryContent c;
    HKEY h = nullptr;
    const LONG open = RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_READ, &h);
    if (open != ERROR_SUCCESS) {
        // A key that cannot be read is there: it is neither empty nor gone.
        c.exists = c.denied = open == ERROR_ACCESS_DENIED;
        return c;
    }
    unique_hkey owned(h);
    c.exists = true;
    DWORD longest = 0;
    // The result of this call is ignored. If it fails, longest stays 0 and the buffer below keeps
    // its 16384 minimum.
    RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                     nullptr);
    // The buffer holds the longest value name plus room for the terminator, and is never smaller
    // than 16384. For example, longest 40 gives 16384, and longest 20000 gives 20002.
    std::vector<char> name(longest + 2 > 16384 ? longest + 2 : 16384);
    for (DWORD i = 0;; ++i) {
        // The size is reset on every pass because RegEnumValueA overwrites it with the length of
        // the name it copied.
        DWORD size = static_cast<DWORD>(name.size());
        const LONG r = RegEnumValueA(h, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // Any enumeration error ends the value list early. The subkeys are still collected below.
        if (r != ERROR_SUCCESS) break;
        c.values.push_back(std::string(name.data(), size));
    }
    c.subkeys = SubkeysOf(h);
    return c;
}

StringValue WinUndoMachine::ReadString(RegRoot root, const std::string& key, const std::string& name) {
    StringValue v;
    HKEY h = nullptr;
    if (RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return v;
    unique_hkey owned(h);
    DWORD type = 0, size = 0;
    // This first query passes no buffer, so it only learns the value's type and its byte size.
    if (RegQueryValueExA(h, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return v;
    v.exists = true;
    v.text = type == REG_SZ || type == REG_EXPAND_SZ;
    v.expandable = type == REG_EXPAND_SZ;
    // A value that exists but is not a string, or is larger than 1 MiB, is reported with exists
    // true and text false, and its data is not read.
    if (!v.text || size > 1024 * 1024) {
        v.text = false;
        return v;
    }
    // One zeroed byte beyond the reported size keeps the text terminated even when the stored
    // string has no NUL of its own.
    std::vector<char> data(size + 1, '\0');
    // If the value grew between the two queries, this call fails and the value is reported as
    // non-text.
    if (RegQueryValueExA(h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS) {
        v.text = false;
        return v;
    }
    // The clamp keeps the terminator inside the buffer whatever size the second query returns.
    // Assigning from data() then copies up to the first NUL.
    data[size < data.size() ? size : data.size() - 1] = '\0';
    v.data = data.data();
    return v;
}

ActResult WinUndoMachine::WriteString(RegRoot root, const std::string& key, const std::string& name,
                                      const std::string& data, bool expandable) {
    HKEY h = nullptr;
    // KEY_SET_VALUE opens an existing key and does not create one. A missing key therefore yields
    // Missing, and lastError_ is left as it was.
    LONG r = RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_SET_VALUE, &h);
    if (r != ERROR_SUCCESS) return ResultOf(r);
    unique_hkey owned(h);
    r = RegSetValueExA(h, name.c_str(), 0, expandable ? REG_EXPAND_SZ : REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()), static_cast<DWORD>(data.size() + 1));
    lastError_ = static_cast<unsigned long>(r);
    return ResultOf(r);
}

ActResult WinUndoMachine::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    HKEY h = nullptr;
    LONG r = RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_SET_VALUE, &h);
    if (r != ERROR_SUCCESS) return ResultOf(r);
    unique_hkey owned(h);
    r = RegDeleteValueA(h, name.c_str());
    lastError_ = static_cast<unsigned long>(r);
    return ResultOf(r);
}

ActResult WinUndoMachine::DeleteKey(RegRoot root, const std::string& key) {
    // The path is taken relative to the root itself, so no handle needs to be opened first.
    const LONG r = RegDeleteKeyA(RootKey(root), key.c_str());
    lastError_ = static_cast<unsigned long>(r);
    return ResultOf(r);
}

// Subkeys first: the NT family deletes only keys without subkeys.
ActResult WinUndoMachine::DeleteKeyTree(RegRoot root, const std::string& key) {
    {
        HKEY h = nullptr;
        // The key is opened inside its own block, so its handle is closed before DeleteKey removes
        // the key below.
        const LONG r = RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_READ, &h);
        if (r != ERROR_SUCCESS) return ResultOf(r);
        unique_hkey owned(h);
        for (const auto& sub : SubkeysOf(h)) {
            // Subkeys are removed depth first. For A containing B, which contains C, the order is
            // C, then B, then A. A child that is already Missing does not stop its siblings; any
            // other outcome ends the whole removal.
            const ActResult a = DeleteKeyTree(root, key + "\\" + sub);
            if (a != ActResult::Done && a != ActResult::Missing) return a;
        }
    }
    return DeleteKey(root, key);
}

ServiceQuery WinUndoMachine::QueryService(const std::string& name, std::string* commandLine) {
    unique_service manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) {
        lastError_ = GetLastError();
        // Systems without services (the 9x family) have none of the product's.
        return lastError_ == ERROR_CALL_NOT_IMPLEMENTED ? ServiceQuery::Missing : ServiceQuery::Denied;
    }
    unique_service service(OpenServiceA(manager.get(), name.c_str(), SERVICE_QUERY_CONFIG));
    if (!service) {
        lastError_ = GetLastError();
        // Every failure to open the service other than access denied, not only a nonexistent
        // service, is reported as Missing.
        return lastError_ == ERROR_ACCESS_DENIED ? ServiceQuery::Denied : ServiceQuery::Missing;
    }
    DWORD needed = 0;
    // This sizing call is made with no buffer only to learn the byte count in needed.
    QueryServiceConfigA(service.get(), nullptr, 0, &needed);
    // If no size is reported, or the size is over 64 KiB, the service still counts as Present but
    // commandLine is left unchanged.
    if (needed == 0 || needed > 64 * 1024) return ServiceQuery::Present;
    std::vector<BYTE> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    // commandLine is written through without a null check, so a caller must pass a valid pointer.
    if (QueryServiceConfigA(service.get(), config, needed, &needed) && config->lpBinaryPathName)
        *commandLine = config->lpBinaryPathName;
    return ServiceQuery::Present;
}

namespace {

bool QueryProcessStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS* status) {
    DWORD needed = 0;
    return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(status), sizeof *status,
                                &needed) != FALSE;
}

}  // namespace

// A service reports "stopped" before its process has ended; until then its
// program is still in use and could only be removed at restart. So when the
// service has a process of its own, the wait lasts until that process ends.
bool WinUndoMachine::StopService(const std::string& name) {
    unique_service manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return false;
    unique_service service(OpenServiceA(manager.get(), name.c_str(), SERVICE_STOP | SERVICE_QUERY_STATUS));
    if (!service) return false;
    SERVICE_STATUS_PROCESS status = {};
    if (!QueryProcessStatus(service.get(), &status)) return false;
    if (status.dwCurrentState == SERVICE_STOPPED) return true;
    // The process is watched only when it is the service's own. A shared host keeps running for
    // its other services, so waiting on it would only use up the timeout. If OpenProcess fails,
    // there is no wait at all.
    unique_handle<kernel_handle_traits> process;
    if (status.dwProcessId != 0 && (status.dwServiceType & SERVICE_WIN32_OWN_PROCESS) &&
        !(status.dwServiceType & SERVICE_WIN32_SHARE_PROCESS))
        process.reset(OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
    SERVICE_STATUS control = {};
    // The stop control is skipped when a stop is already pending. ERROR_SERVICE_NOT_ACTIVE means
    // the service stopped in the meantime, and it counts as success.
    if (status.dwCurrentState != SERVICE_STOP_PENDING && !ControlService(service.get(), SERVICE_CONTROL_STOP, &control) &&
        GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
        return false;
    const DWORD start = GetTickCount();
    while (QueryProcessStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED) {
        // The unsigned subtraction stays correct when the tick count wraps around.
        if (GetTickCount() - start > serviceStopTimeout) return false;
        Sleep(200);
    }
    // The loop also ends when a status query fails, and in that case the state may still be
    // running.
    if (status.dwCurrentState != SERVICE_STOPPED) return false;
    if (process) {
        const DWORD spent = GetTickCount() - start;
        // The process wait gets whatever is left of the same budget. For example, with a timeout
        // of 30000 and 4000 already spent, it waits up to 26000 ms. Once the budget is used up it
        // waits 0 ms. The result of the wait does not change the return value.
        WaitForSingleObject(process.get(), spent < serviceStopTimeout ? serviceStopTimeout - spent : 0);
    }
    return true;
}

ActResult WinUndoMachine::DeleteService(const std::string& name) {
    unique_service manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return Fail(GetLastError());
    unique_service service(OpenServiceA(manager.get(), name.c_str(), DELETE));
    if (!service) {
        const DWORD e = GetLastError();
        lastError_ = e;
        // A service that does not exist counts as Missing, so an undo that runs a second time
        // still succeeds.
        return e == ERROR_SERVICE_DOES_NOT_EXIST ? ActResult::Missing : Fail(e);
    }
    if (::DeleteService(service.get())) return ActResult::Done;
    const DWORD e = GetLastError();
    // A service that is already marked for deletion will go once its last handle closes, so the
    // request counts as done.
    if (e == ERROR_SERVICE_MARKED_FOR_DELETE) return ActResult::Done;
    return Fail(e);
}

}  // namespace qx
