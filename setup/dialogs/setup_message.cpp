/*
 * Shows a wide message box whose caption is the language's own title, converted from its code
 * page, and whose text is converted from code page 0, the system's ANSI page.
 */
#include "setup/dialogs/setup_message.h"

#include "setup/base/wide_text.h"
#include "setup/dialogs/dialog_texts.h"

namespace qx {

int SetupMessageBox(HWND owner, const std::string& text, UINT flags) {
    const std::wstring caption = WideFromCodePage(LanguageOwnTitle(OwnTitle::kMessages), LanguageCodePage());
    return MessageBoxW(owner, WideFromCodePage(text, 0).c_str(), caption.c_str(), flags);
}

}  // namespace qx
