// The in-process cabinet walk with its decoding one step ahead: a thread of
// its own decodes the cabinet while the calling thread hands each entry to
// the output (which opens, writes and closes files, and may show a box).
// On two cores the decoding costs the walk next to nothing; memory stays
// flat, as a bounded number of decoded blocks wait at any moment.
//
// The output sees exactly what WalkCabinet would show it, in the same order
// and on the calling thread, with the same result: every answer of the
// output is kept (a skipped entry's bytes go nowhere, a stop ends the walk
// there), and damage shows at the same entry.
#pragma once
#include "setup/payload/cabinet_reader.h"

namespace qx::cabinet {

WalkResult WalkCabinetAhead(SourceWindow& source, const Layout& layout, IEntryOutput& output, std::string* why);

}  // namespace qx::cabinet
