// The maintenance program's two dialogs: the summary at the end of a
// removal and the choice that "/M" offers. Both are modal, with no owner.
#pragma once
#include <string>

#include "qxexec/qxexec_texts.h"
#include "qxexec/undo_outcome.h"

namespace qx {

void ShowSummary(const UndoOutcome& outcome, const MaintenanceTexts& texts);

enum class MaintenanceChoice { Cancel, Modify, Remove };

struct MaintenanceOffer {
    bool canModify = false;   // the package folder still holds its setup
    bool setupUnproven = false;  // it holds another (or unchecked) setup program
    bool canRemove = true;    // the entry does not forbid it
    std::string installSource;
};

MaintenanceChoice AskMaintenance(const MaintenanceOffer& offer, const MaintenanceTexts& texts);

// A message box with the product's caption.
void ShowMessage(const std::string& text, const MaintenanceTexts& texts, unsigned int icon);
bool AskYesNo(const std::string& text, const MaintenanceTexts& texts);

}  // namespace qx
