// Carries out an undo plan on a machine and records what became of each
// step. The decisions (may this file go, is this folder empty but for files
// that go at restart, which reading of a value exists, is this file type
// still only what the product wrote) are made here; the machine only acts.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "qxexec/undo_machine.h"
#include "qxexec/undo_outcome.h"
#include "qxexec/undo_plan.h"

namespace qx {

class UndoProgress {
public:
    virtual ~UndoProgress() = default;
    // Called before each step; index counts from 0.
    virtual void Step(int index, int total, const UndoStep& step) = 0;
};

// Runs every step of the plan (the plan of a damaged log has none) and
// returns the refused lines followed by the steps' results.
UndoOutcome RunUndo(const UndoPlan& plan, const PlanPlaces& places, UndoMachine& machine,
                    UndoProgress* progress = nullptr);

// The installer folder's own files that its removal takes: the log, the
// language file, the copied theme and the product's uninstall programs.
std::vector<std::string> InstallerFolderItems(const UndoPlan& plan);

}  // namespace qx
