// The private work folder below the system's temporary folder: it holds the
// decrypted package scripts in plain text, so it goes with the process.
#pragma once
#include <string>

namespace qx {

// Creates the work folder below `tempPath` as a new folder that only this
// user, SYSTEM and the administrators may open. The name is `name` when that
// is free, else `name` with a random suffix: a name already taken (by a
// folder, a file or a link, even one that leads nowhere) is never used, so
// nobody can hand setup a folder of their choosing. On success `created`
// holds the name used; on failure `error` holds the system's last error.
bool CreateWorkFolder(const std::string& tempPath, const std::string& name, std::string* created,
                      unsigned long* error);

// Deletes the folder with everything in it. A link or junction, at the top
// as at any level below, is never followed and stays as it is (so does the
// folder that holds it). When the process's current
// directory lies inside it, the current directory moves to `moveTo` first,
// since a folder in use as a current directory cannot be deleted. True when
// the folder is gone afterwards (or never existed).
bool RemoveFolderTree(const std::string& folder, const std::string& moveTo);

// True when `path` is the folder itself or lies inside it (case-insensitive,
// trailing backslashes ignored).
bool PathIsInside(const std::string& path, const std::string& folder);

// Removes this run's work folder (the temporary folder's g_WorkFolderName).
// The ways out of the process call it whatever later steps had planned, since
// nothing runs after them; the finish actions and the module step
// (CMainFrame::RemoveWorkFolder) first make sure no later step needs it. The
// engine removes its own copy of the path the same way (RemoveFolderTree).
void RemoveWorkFolderNow();

}  // namespace qx
