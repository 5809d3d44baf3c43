// Whether the file walk can take each entry's bytes straight from the cabinet
// into its destination, and which list entry each cabinet entry carries. The
// walk follows the list, the library follows the cabinet: the two can go
// together only when the cabinet holds the entries in list order. No Win32
// here, so every order is tabled natively.
#pragma once
#include "setup/engine/file_list.h"

#include <string>
#include <vector>

namespace qx {

struct OnePassPlan {
    // True when the entries' payloads come in list order, each once, from a
    // single cabinet: the walk writes them in one pass. Otherwise the whole
    // cabinet goes into the work folder first and the walk copies from there.
    bool inOrder = false;
    // For each cabinet entry, in cabinet order, the list index whose payload
    // it is, or -1 for a loose file (licence texts, page resources), which
    // is always unpacked into the work folder before the pages show.
    std::vector<int> carries;
};

// The list index whose payload the cabinet entry of that flat name is
// ("F<i>_<name>" as PayloadPath writes it, compared without regard to ASCII
// case as the file system would), or -1. `byName` comes from PayloadNames.
struct PayloadNameIndex {
    std::vector<std::pair<std::string, int>> sorted;  // folded name, index
};
PayloadNameIndex PayloadNames(const std::vector<FileEntry>& list);
int CarriedEntry(const PayloadNameIndex& names, const std::string& flatName);

// inSet: the cabinet is one of a set (it names a previous or a next one);
// the walk of a set asks for disks on its own terms, so it keeps the
// two-step path.
OnePassPlan PlanOnePass(const std::vector<FileEntry>& list, const std::vector<std::string>& cabinetNames,
                        bool inSet);

}  // namespace qx
