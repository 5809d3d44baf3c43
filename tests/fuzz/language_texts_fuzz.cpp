// The readers of a language file's code page and of its captions, its
// feature names, summary words, the picker's and the copy error's messages
// and setup's own titles, and the folder elision that shows long paths, over
// any text: a code page is 0 or one setup converts from, a message's words
// never grow beyond the text and its closing line break, a title is never
// empty, the summary always carries the folder, and an elided folder fits its
// box whenever its last folder does.
#include "setup/base/code_page.h"
#include "setup/controller/language_rules.h"
#include "setup/base/ini_text.h"
#include "setup/dialogs/file_error_texts.h"
#include "setup/dialogs/folder_path_rules.h"
#include "setup/pages/feature_lookup.h"
#include "setup/pages/page_behaviours_rules.h"
#include "setup/pages/path_elision.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = text.find('\n');
    const std::string declared = text.substr(0, newline);
    const std::string path = newline == std::string::npos ? std::string() : text.substr(newline + 1);

    const unsigned page = LanguageFileCodePage(declared, path, 0);
    if (page != 0 && TextCodePage(std::to_string(page)) != page) std::abort();
    if (TextCodePage(declared) != 0 && page != TextCodePage(declared)) std::abort();
    (void)HasShortcut(text);
    (void)CaptionFromLanguageText(text);
    (void)InstalledLanguageName(path, declared);

    const FolderMessageParts words = FolderMessageWords(FolderMessage::kMissing, text);
    if (!text.empty() && words.before.size() + words.after.size() > text.size() + 2) std::abort();

    const FileErrorParts fileWords = FileErrorWords(FileErrorMessage::kCannotCopy, text);
    if (!text.empty() && fileWords.before.size() + fileWords.after.size() > text.size() + 2) std::abort();

    // The same text as a script and as a language file.
    const IniText ini(text);
    if (OwnTitleFromLanguage(ini, OwnTitle::kBackground).empty() || OwnTitleFromLanguage(ini, OwnTitle::kMessages).empty())
        std::abort();
    pages::ReadySummaryValues values{static_cast<int>(size % 4), "C:\\Folder\\", declared, path, {}};
    for (const auto& key : ini.Keys("SETUPFEATURES"))
        values.features.push_back(pages::FeatureShownName(ini, ini, ini.Read("SETUPFEATURES", key)));
    for (const auto& key : ini.Keys("SETUPTYPE")) (void)pages::FeatureShownDescription(ini, ini, ini.Read("SETUPTYPE", key));
    std::string summary;
    for (const auto& piece : pages::ReadySummaryPieces(values, pages::ReadySummaryTextsFrom(ini))) summary += piece.text;
    if (summary.find("C:\\Folder\\") == std::string::npos) std::abort();

    const std::wstring folder(path.begin(), path.end());
    const int available = size > 0 ? data[0] : 0;
    auto width = [](const std::wstring& s) { return static_cast<int>(s.size()); };
    const std::wstring shown = pages::ElideMiddleOfPath(folder, available, width);
    if (static_cast<int>(shown.size()) > available && shown != folder && shown.rfind(L"...", 0) != 0) std::abort();
    return 0;
}
