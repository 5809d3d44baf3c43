/*
 * Builds the error texts from the code-page-1250 strings, converted to wide text, and the values
 * the caller passes.
 */
#include "trombela/messages.h"

#include "trombela/cp1250.h"
#include "trombela/polish_texts.h"

namespace trombela {

std::wstring InOutErrorMessage(std::uint32_t code, const std::wstring& path) {
    return Cp1250ToWide(texts::kIoErrorText) + std::to_wstring(code) + L".\n" + path;
}

// All texts are searched together, so the characters at fault are listed once; the ")" closes the
// parenthesis that kUnstorableText opens, and each text then follows on its own line.
std::wstring UnstorableTextMessage(const std::vector<std::wstring>& texts) {
    std::wstring all, characters;
    for (const std::wstring& t : texts) all += t;
    characters = UnstorableCharacters(all);
    std::wstring message = Cp1250ToWide(texts::kUnstorableText) + characters + L"):";
    for (const std::wstring& t : texts) message += L"\n" + t;
    return message + L"\n" + Cp1250ToWide(texts::kNothingSaved);
}

std::wstring PathTooLongMessage(const std::wstring& path) {
    return Cp1250ToWide(texts::kPathTooLong) + L"\n" + path + L"\n" + Cp1250ToWide(texts::kNothingSaved);
}

}  // namespace trombela
