/*
 * Shows the cancel dialog in one of three modes taken from the CCancelSetup that owns it. It
 * returns the id of the button that closed it, IDOK or IDCANCEL.
 */
#include "setup/dialogs/cancel_setup.h"

#include "setup/dialogs/dialog_texts.h"
#include "setup/dialogs/modal_dialog.h"
#include "setup/resources/resource.h"

namespace qx {

namespace {

class CancelDialog : public DialogBase {
public:
    explicit CancelDialog(const CCancelSetup& owner) : owner_(owner) {}
    INT_PTR Run(HWND parent) { return RunModal(parent, IDD_CANCEL_SETUP); }

protected:
    void OnInitDialog() override {
        CentreOnScreen();
        // An error report shows the owner's message with only Cancel, captioned from [SetupError]
        // 3. A yes/no question shows the owner's message as given. Any other mode asks the
        // language file's [CancelSetup] 0 question, with brackets turned and expanded.
        switch (owner_.m_Mode) {
        case kErrorReport:
            SetItemText(IDC_DIALOG_TEXT, owner_.m_Message);
            SetItemLanguageText(IDCANCEL, TurnBracketsAndExpand(LanguageText("SetupError", "3")));
            ShowItem(IDOK, false);
            break;
        case kYesNoQuestion:
            SetItemText(IDC_DIALOG_TEXT, owner_.m_Message);
            SetItemLanguageText(IDCANCEL, LanguageText("CancelSetup", "1"));
            SetItemLanguageText(IDOK, LanguageText("CancelSetup", "2"));
            break;
        default:
            SetItemLanguageText(IDC_DIALOG_TEXT, TurnBracketsAndExpand(LanguageText("CancelSetup", "0")));
            SetItemLanguageText(IDCANCEL, LanguageText("CancelSetup", "1"));
            SetItemLanguageText(IDOK, LanguageText("CancelSetup", "2"));
            break;
        }
    }
    bool OnCommand(int id) override {
        if (id == IDOK && owner_.m_Mode == kErrorReport) return true;  // the hidden button stays inert
        if (id == IDOK || id == IDCANCEL) {
            End(id);
            return true;
        }
        // Other ids go back to the base dialog.
        return false;
    }

private:
    const CCancelSetup& owner_;
};

}  // namespace

INT_PTR CCancelSetup::DoModal(HWND owner) { return CancelDialog(*this).Run(owner); }

}  // namespace qx
