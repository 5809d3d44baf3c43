// Nothing stored is lost: a record that start-up could not read (a damaged
// or unreadable file) must not be written back by a save or by the exit with
// whatever the window happened to show instead. Such a record is written
// again only once the user has changed what the window shows for it, or once
// it has been read or written successfully.
#pragma once
#include "trombela/records.h"

namespace trombela {

class StoredRecord {
public:
    // The record was read (or created); the window shows it.
    void Read() { known_ = true; }
    // The record could not be read; `shown` is what the window shows for it now.
    void Unreadable(Bytes shown) {
        known_ = false;
        shown_ = std::move(shown);
    }
    // The record was written.
    void Written() { known_ = true; }
    // Whether the window's record `now` may be written over the file.
    bool MayWrite(const Bytes& now) const { return known_ || now != shown_; }

private:
    bool known_ = true;
    Bytes shown_;
};

}  // namespace trombela
