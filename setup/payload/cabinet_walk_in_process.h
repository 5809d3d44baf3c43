// The file walk's pass over the payload cabinet decoded in this process: the
// cabinet reader's entries go to the walk's sink with the steps the system
// library's notifications take for it (flat name, filter, destination, bytes,
// time, attributes). A cabinet the reader does not take is left to the library.
#pragma once
#include "setup/payload/compress.h"

#include <string>

namespace qx {

class ICabinetEntrySink;

enum class InProcessWalk {
    kNotTaken,  // nothing was offered: the system library walks this cabinet
    kDone,      // every entry was offered
    kFailed,    // the data is damaged, a write failed, or the sink stopped the walk
};

// The entry open when the walk fails is closed here without a word to the
// sink, as the library leaves it: the sink removes what was written of it.
InProcessWalk WalkCabinetInProcess(const std::string& cabinetPath, ICabinetEntrySink* sink, const EntryFilter& take);

}  // namespace qx
