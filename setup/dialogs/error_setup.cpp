/*
 * Builds the Retry/Ignore/Cancel box from a CErrorSetup. OnInitDialog fills the text from the
 * owner's message or file words, then swaps the caption and button labels for the language file's
 * where it has them. OnCommand writes the chosen kRetry, kIgnore or kCancel back to the owner and
 * ends the dialog with that value.
 */
#include "setup/dialogs/error_setup.h"

#include "setup/base/wide_text.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/dialogs/modal_dialog.h"
#include "setup/resources/resource.h"

namespace qx {

namespace {

class ErrorDialog : public DialogBase {
public:
    explicit ErrorDialog(CErrorSetup& owner) : owner_(owner) {}
    INT_PTR Run(HWND parent) { return RunModal(parent, IDD_ERROR_SETUP); }

protected:
    void OnInitDialog() override {
        CentreOnScreen();
        if (owner_.m_Mode == 255) {
            SetItemText(IDC_DIALOG_TEXT, owner_.m_Message);
            ShowItem(IDC_RETRY, false);
            ShowItem(IDC_IGNORE, false);
            // Enter must not reach the hidden default button.
            SendMessageA(Hwnd(), DM_SETDEFID, IDCANCEL, 0);
            SetFocus(GetDlgItem(Hwnd(), IDCANCEL));
        }
        if (!owner_.m_Message.empty()) SetItemText(IDC_DIALOG_TEXT, owner_.m_Message);
        if (!owner_.m_File.empty()) {
            // The words are converted with the language code page and the path with code page 0,
            // then joined as wide text, so each part keeps its own encoding. This text replaces
            // whatever was set above.
            const unsigned codePage = LanguageCodePage();
            const std::wstring text = WideFromCodePage(owner_.m_FileWords.before, codePage) +
                                      WideFromCodePage(owner_.m_File, 0) +
                                      WideFromCodePage(owner_.m_FileWords.after, codePage);
            SetWindowTextW(GetDlgItem(Hwnd(), IDC_DIALOG_TEXT), text.c_str());
        }
        UseLanguageTexts();
    }
    bool OnCommand(int id) override {
        int result = 0;
        if (id == IDC_RETRY && owner_.m_Mode != 255) result = kRetry;
        else if (id == IDC_IGNORE && owner_.m_Mode != 255) result = kIgnore;
        else if (id == IDCANCEL) result = kCancel;
        // In mode 255, Retry and Ignore are swallowed without closing the box; any other unhandled
        // id goes back to the base dialog.
        if (!result) return id == IDC_RETRY || id == IDC_IGNORE;
        owner_.m_Result = result;
        End(result);
        return true;
    }

private:
    // The box speaks the language in force; where its file has no text the
    // resource's English stays.
    void UseLanguageTexts() {
        // Used as written: the box runs on the installation's thread, which
        // does not reach the path variables of the user interface's.
        const std::string caption = LanguageText("SetupError", "20");
        // Without a caption in the language file, the resource's caption stays.
        if (!caption.empty()) SetWindowTextInCodePage(Hwnd(), caption, LanguageCodePage());
        const struct {
            int id;
            const char* key;
        } buttons[] = {{IDC_RETRY, "6"}, {IDC_IGNORE, "5"}, {IDCANCEL, "2"}};
        for (const auto& b : buttons) {
            const std::string text = LanguageText("SetupError", b.key);
            if (!text.empty()) SetItemLanguageText(b.id, text);
        }
    }

    CErrorSetup& owner_;
};

}  // namespace

INT_PTR CErrorSetup::DoModal(HWND owner) {
    // m_Result stays kCancel unless a button press in OnCommand sets it.
    m_Result = kCancel;
    return ErrorDialog(*this).Run(owner);
}

}  // namespace qx
