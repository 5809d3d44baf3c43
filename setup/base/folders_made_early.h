// Folders made for the product before its installation run: the folder
// picker makes a missing destination folder when the user agrees to it. The
// run counts them as its own (it logs them and takes them back when it does
// not end well), so nothing of the product stays after a removal or a
// rollback. Process-wide; the picker writes on the user-interface thread,
// the run reads on its worker.
#pragma once
#include <string>
#include <vector>

namespace qx {

void NoteFolderMadeEarly(const std::string& folder);
// Outermost first, in the order they were made.
std::vector<std::string> FoldersMadeEarly();

}  // namespace qx
