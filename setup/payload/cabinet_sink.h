// Where the entries of a cabinet go when they do not land flat in a folder:
// the file walk takes each entry as the library comes to it and decides
// itself where its bytes are written. The payload room knows nothing of the
// file list; the engine implements this.
#pragma once
#include <windows.h>

#include <string>

namespace qx {

class ICabinetEntrySink {
public:
    virtual ~ICabinetEntrySink() = default;
    // The entry of that flat name comes up. The answer is a file opened
    // through cabinet_io (its bytes are written there), 0 to pass the entry
    // over, or -1 to stop the walk.
    virtual INT_PTR OpenEntry(const std::string& flatName) = 0;
    // The entry's bytes have all been given and its file is closed with the
    // entry's time; `whole` is false when some of them could not be written.
    // `attributes` are the ones the file keeps (ExtractedFileAttributes).
    // False stops the walk.
    virtual bool EntryClosed(const std::string& flatName, bool whole, unsigned attributes) = 0;
};

}  // namespace qx
