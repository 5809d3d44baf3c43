// The page behaviours that move text between files and the page: licence and
// read-me texts into their boxes, and the customer page's name and
// organisation out to the controller, userinfo.ini and the registry.
#include "setup/base/unique_handle.h"
#include "setup/pages/page_behaviours_rules.h"
#include "setup/pages/page_window.h"

#include <richedit.h>

#include <fstream>
#include <iterator>

namespace qx::pages {

namespace {

// Binary mode keeps the bytes unchanged; false only when the file cannot be opened.
bool ReadFileText(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The text handed to the rich-edit callback and how many of its bytes have been given so far.
struct StreamSource {
    const std::string* text;
    std::size_t offset;
};

DWORD CALLBACK ReadStreamChunk(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    // At most wanted bytes go per call: 10000 bytes asked for in 4096s come as 4096, 4096, 1808
    // and then 0, and EM_STREAMIN ends on a zero count.
    const std::size_t left = source->text->size() - source->offset;
    const std::size_t count = wanted > 0 && left > static_cast<std::size_t>(wanted) ? static_cast<std::size_t>(wanted)
                                                                                     : left;
    source->text->copy(reinterpret_cast<char*>(buffer), count, source->offset);
    source->offset += count;
    *given = static_cast<LONG>(count);
    return 0;
}

// None maps to nullptr, which makes WriteUserInfoKey write nothing.
HKEY RootKey(RegistryRootName root) {
    switch (root) {
        case RegistryRootName::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegistryRootName::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryRootName::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryRootName::Users: return HKEY_USERS;
        case RegistryRootName::CurrentConfig: return HKEY_CURRENT_CONFIG;
        case RegistryRootName::None: break;
    }
    return nullptr;
}

void SetStringValue(HKEY key, const char* name, const std::string& value) {
    // The size counts the terminating NUL, as REG_SZ data includes it.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

}  // namespace

void CImageWindow::LoadPageText(const char* fileKey, const char* controlKey) {
    const KeyValueReader& script = host_.SetupScript();
    // Only the file-name part of the script's entry is used, so any folder it names is replaced by
    // the host's text-file folder.
    const std::string fileName = FileNamePart(script.Read("DIALOGLIST", fileKey));
    if (fileName.empty()) return;
    const std::string path = host_.TextFileFolder() + fileName;
    const int id = FindControlByIdName(script.Read("DIALOGLIST", controlKey));
    HWND control = ControlHandle(id);
    if (!control) return;
    std::string content;
    if (!ReadFileText(path, content)) return;
    if (IsRichTextPath(path)) {
        // Rich text needs a rich-edit box; another control keeps its text.
        if (controls_[static_cast<std::size_t>(ListPositionOf(id))].type == ControlType::RichText)
            StreamRichText(control, content);
        return;
    }
    // Plain text is shown only up to its first NUL byte, since c_str() ends the string there.
    SetWindowTextA(control, content.c_str());
}

void CImageWindow::StreamRichText(HWND control, const std::string& content) {
    // source lives on this stack frame; SendMessageA runs the whole stream before returning, so
    // the cookie stays valid throughout.
    StreamSource source{&content, 0};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadStreamChunk;
    SendMessageA(control, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void CImageWindow::CommitCustomerPage() {
    // Only the customer layout has these boxes; any other page returns at once.
    if (layoutName_ != "customer.lcd") return;
    // Starting from the host's values lets a layout lacking either box keep the stored name or
    // organisation.
    std::string userName = host_.UserName();
    std::string organisation = host_.Organisation();
    // The boxes take no line breaks; a pasted one is dropped here as well.
    if (FindControlByIdName("IDC_USERNAME") >= 0) userName = SingleLine(ControlText("IDC_USERNAME"));
    if (FindControlByIdName("IDC_ORGANIZATION") >= 0) organisation = SingleLine(ControlText("IDC_ORGANIZATION"));
    host_.SetUserInfo(userName, organisation);

    std::string ini = host_.WindowsFolder();
    if (ini.empty() || ini.back() != '\\') ini += '\\';
    ini += "userinfo.ini";
    WritePrivateProfileStringA("USERINFO", "D1", userName.c_str(), ini.c_str());
    WritePrivateProfileStringA("USERINFO", "D2", organisation.c_str(), ini.c_str());
    WriteUserInfoKey(userName, organisation);
}

void CImageWindow::WriteUserInfoKey(const std::string& userName, const std::string& organisation) {
    const KeyValueReader& script = host_.SetupScript();
    // CT18 is expanded before root names are stripped, so a root name produced by a token is
    // removed as well.
    const std::string keyPath = WithoutRootNames(host_.ExpandTokens(script.Read("DIALOGLIST", "CT18")));
    if (keyPath.empty()) return;
    // CT17 names the root; an empty path or an unknown root name ends here without touching the
    // registry.
    HKEY root = RootKey(ParseRegistryRoot(script.Read("DIALOGLIST", "CT17")));
    if (!root) return;
    HKEY raw = nullptr;
    if (RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &raw,
                        nullptr) != ERROR_SUCCESS)
        return;
    unique_hkey key(raw);
    // The value names are written literally, angle brackets included.
    SetStringValue(key.get(), "<UserName>", userName);
    SetStringValue(key.get(), "<CompanyName>", organisation);
}

}  // namespace qx::pages
