#include "setup/dialogs/file_error_texts.h"

namespace qx {

const char* FileErrorKey(FileErrorMessage which) { return which == FileErrorMessage::kWillAbort ? "22" : "21"; }

FileErrorParts FileErrorWords(FileErrorMessage which, const std::string& languageText) {
    if (languageText.empty()) {
        if (which == FileErrorMessage::kWillAbort)
            return {"Quendrix will abort installation, the file:\r\n", "\r\nCan't be installed."};
        return {"Quendrix can't copy the file:\r\n", "\r\nWhat you would like to do ?"};
    }
    // A static text breaks its lines at CR LF as at LF; CR LF is what the
    // English words use.
    std::string text;
    for (std::size_t i = 0; i < languageText.size(); ++i) {
        if (languageText[i] == '\\' && i + 1 < languageText.size() && languageText[i + 1] == 'n') {
            text += "\r\n";
            ++i;
        } else {
            text += languageText[i];
        }
    }
    static const std::string kMarker = "<File>";
    const std::size_t at = text.find(kMarker);
    if (at == std::string::npos) return {text + "\r\n", ""};
    return {text.substr(0, at), text.substr(at + kMarker.size())};
}

}  // namespace qx
