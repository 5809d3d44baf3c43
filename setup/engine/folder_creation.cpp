#include "setup/engine/folder_creation.h"

#include "setup/base/table_limits.h"

namespace qx {

bool CreateFolderPathWith(const std::string& path, const CreateOneFolder& create) {
    std::string full = path;
    // "C:\App\" and "C:\App" are the same folder; with the backslash kept,
    // the first cut would only remove it and waste an attempt.
    if (full.size() > 1 && full.back() == '\\') full.pop_back();
    if (full.empty() || full.size() > static_cast<std::size_t>(kMaxFolderPath) || !create) return false;
    std::size_t end = full.size();  // length of the part tried now
    for (int attempt = 0; attempt < kMaxFolderCreationAttempts; ++attempt) {
        switch (create(full.substr(0, end))) {
        case FolderCreateResult::kCreated:
        case FolderCreateResult::kAlreadyExists: {
            if (end == full.size()) return true;
            const std::size_t next = full.find('\\', end + 1);
            end = next == std::string::npos ? full.size() : next;
            break;
        }
        case FolderCreateResult::kPathNotFound: {
            const std::size_t previous = end == 0 ? std::string::npos : full.rfind('\\', end - 1);
            if (previous == std::string::npos || previous == 0) return false;
            end = previous;
            break;
        }
        case FolderCreateResult::kFailed:
            return false;
        }
    }
    return false;
}

}  // namespace qx
