// Files the system-changes sections take from the unpacked payload (icons,
// the product's uninstall program, the maintenance program), the shell's
// copy, and the size of what the run installed.
#include "setup/base/file_system.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/uninstall_rules.h"

#include <shellapi.h>

#include <set>

namespace qx {

std::string CQXEngine::PayloadFileByName(const std::string& name) const {
    if (!IsPlainFileName(name)) return std::string();
    // Loose files of the payload are unpacked into the work folder; a disk
    // image keeps them on its first disk, which is the source folder then.
    // (The original looked in the work folder only, so a disk-image package
    // never found them.)
    const std::string inWork = ExpandPath("<TempFolder>\\" + Value(kValueWorkFolderName) + "\\" + name);
    if (qx::FileExists(inWork)) return inWork;
    const std::string inSource = EndWithBackslash(m_SourceFolder) + name;
    if (!m_SourceFolder.empty() && qx::FileExists(inSource)) return inSource;
    return std::string();
}

std::string CQXEngine::ProductFileSource(const std::string& value) const {
    if (value.empty()) return std::string();
    if (NamesSourceDirectly(value)) {
        const std::string path = ExpandPath(value);
        return qx::FileExists(path) ? path : std::string();
    }
    return PayloadFileByName(PathFileName(value));
}

bool CQXEngine::CopyFileThroughShell(const std::string& source, const std::string& destination) {
    // The shell wants lists of paths that end in two NULs.
    std::string from = source, to = destination;
    from.push_back('\0');
    to.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_FILESONLY | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted && qx::FileExists(destination);
}

unsigned long long CQXEngine::LoggedFileBytes() const {
    unsigned long long total = 0;
    std::set<std::string> counted;
    for (const std::string& path : m_LoggedFiles) {
        std::string key = path;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!counted.insert(key).second) continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        total += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return total;
}

}  // namespace qx
