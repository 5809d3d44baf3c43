// Shell links and Internet shortcuts through the shell's own objects, on
// the worker thread whose object library Iniciar started.
#include "setup/base/unique_handle.h"
#include "setup/engine/qx_engine.h"

#include <objbase.h>
#include <shlobj.h>
// Needs the interface macros of the two above.
#include <intshcut.h>

namespace qx {

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

// Saves through the object's persistent-file interface, replacing a file
// that is there.
bool SaveAs(IUnknown* object, const std::string& file) {
    IPersistFile* raw = nullptr;
    if (FAILED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&raw))) || !raw) return false;
    unique_com<IPersistFile> persist(raw);
    const std::wstring path = Wide(file);
    return !path.empty() && SUCCEEDED(persist.get()->Save(path.c_str(), TRUE));
}

}  // namespace

bool CQXEngine::CreateShellLink(const std::string& target, const std::string& linkFile, int showCommand,
                                const std::string& workingFolder, const std::string& iconFile,
                                const std::string& arguments, int iconIndex, const std::string& description) {
    IShellLinkA* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&raw))) ||
        !raw)
        return false;
    unique_com<IShellLinkA> link(raw);
    // A link that points nowhere is not worth saving.
    if (FAILED(link.get()->SetPath(target.c_str()))) return false;
    link.get()->SetWorkingDirectory(workingFolder.c_str());
    if (!arguments.empty()) link.get()->SetArguments(arguments.c_str());
    if (!iconFile.empty()) link.get()->SetIconLocation(iconFile.c_str(), iconIndex);
    if (showCommand != 0) link.get()->SetShowCmd(showCommand);
    link.get()->SetDescription(description.c_str());
    return SaveAs(link.get(), linkFile);
}

bool CQXEngine::CreateInternetShortcut(const std::string& address, const std::string& file) {
    IUniformResourceLocatorA* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                reinterpret_cast<void**>(&raw))) ||
        !raw)
        return false;
    unique_com<IUniformResourceLocatorA> shortcut(raw);
    if (FAILED(shortcut.get()->SetURL(address.c_str(), 0))) return false;
    return SaveAs(shortcut.get(), file);
}

}  // namespace qx
