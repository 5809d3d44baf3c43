/*
 * Tallies results by outcome; a run is complete, and so exits zero, only when none waits for
 * restart, was left or was refused.
 */
#include "qxexec/undo_outcome.h"

namespace qx {

int UndoOutcome::Count(Outcome o) const {
    int n = 0;
    for (const auto& i : items)
        if (i.outcome == o) ++n;
    return n;
}

bool UndoOutcome::Complete() const {
    return Count(Outcome::AtRestart) == 0 && Count(Outcome::Left) == 0 && Count(Outcome::Refused) == 0;
}

int ExitCodeFor(const UndoOutcome& outcome) { return outcome.Complete() ? kExitDone : kExitPartly; }

}  // namespace qx
