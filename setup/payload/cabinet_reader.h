// The payload cabinet walked in-process: each entry in cabinet order is
// offered to an output, which takes its bytes, passes it over or stops the
// walk. Only whole single cabinets of stored or MSZIP folders are taken
// (ReadLayout says so before any entry is offered); damage found in the data
// ends the walk, and the entry open then is ended as not whole.
#pragma once
#include "setup/payload/cabinet_layout.h"
#include "setup/payload/cabinet_source.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qx::cabinet {

enum class EntryAnswer { kWrite, kSkip, kStop };

class IEntryOutput {
public:
    virtual ~IEntryOutput() = default;
    // The walk has reached the entry's first byte.
    virtual EntryAnswer Begin(const EntryInfo& entry) = 0;
    // The next bytes of an entry answered kWrite; false stops the walk.
    virtual bool Bytes(const std::uint8_t* data, std::size_t n) = 0;
    // The entry answered kWrite is over: `whole` when every byte was given.
    // Not whole only when the walk ends there (damage, a stop), and the
    // answer is then not asked for. False stops the walk.
    virtual bool End(bool whole) = 0;
};

enum class WalkResult {
    kDone,      // every entry was offered
    kDeclined,  // the headers say the cabinet is not for this reader; nothing offered
    kDamaged,   // the headers or the data are damaged
    kStopped,   // the output stopped the walk
};

// Walks the cabinet of `source`; `why` says what a result other than kDone
// rests on.
WalkResult WalkCabinet(ISource& source, IEntryOutput& output, std::string* why);

// The same with the headers already read.
WalkResult WalkCabinet(SourceWindow& source, const Layout& layout, IEntryOutput& output, std::string* why);

}  // namespace qx::cabinet
