// Creating a folder with all its missing parents, as the engine does for the
// product's folders: climb to the deepest folder that exists, then create
// downwards, with a fixed number of attempts. The file system is handed in,
// so the walk is tested natively.
#pragma once
#include <functional>
#include <string>

namespace qx {

enum class FolderCreateResult {
    kCreated,
    kAlreadyExists,
    kPathNotFound,  // a parent is missing
    kFailed,        // any other error
};

using CreateOneFolder = std::function<FolderCreateResult(const std::string& path)>;

// True when the whole path exists afterwards. At most kMaxFolderCreationAttempts
// calls of create are made, on paths of at most kMaxFolderPath characters; one
// trailing backslash of the path is ignored.
bool CreateFolderPathWith(const std::string& path, const CreateOneFolder& create);

}  // namespace qx
