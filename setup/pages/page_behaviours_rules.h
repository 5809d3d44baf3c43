// Text rules of the standard page behaviours that need no window: the Ready
// page's summary and the small name checks the page start-up uses.
#pragma once
#include "setup/base/key_value_reader.h"
#include "setup/pages/feature_lookup.h"

#include <string>
#include <vector>

namespace qx::pages {

struct ReadySummaryValues {
    int setupType = 0;  // 0 typical, 1 minimal, 2 custom; others name no type
    std::string installDir;
    std::string userName;
    std::string organisation;
    // The features the run will install, as the tree shows them; none adds
    // no Features part.
    std::vector<ShownText> features;
};

// The summary's own words: English, or the language file's [ReadyToInstall]
// 20 to 28 where it has them.
struct ReadySummaryTexts {
    ShownText setupType{"Setup Type:"}, typical{"Typical"}, minimal{"Minimal"}, custom{"Custom"},
        features{"Features:"}, destination{"Destination Folder:"}, userInformation{"User Information:"},
        name{"Name:"}, company{"Company:"};
};
ReadySummaryTexts ReadySummaryTextsFrom(const KeyValueReader& language);

// The summary shown in IDC_SETTINGS, with CR LF line ends, in pieces that
// keep where each was written: the words may come from a language file in
// its code page, the folder and the user's names are the system's.
std::vector<ShownText> ReadySummaryPieces(const ReadySummaryValues& values, const ReadySummaryTexts& texts);
// The pieces joined, in English.
std::string BuildReadySummary(const ReadySummaryValues& values);

// The Complete page after a run cut short: which key of the language file's
// [SetupCompleteError] says it, and the English text when the file has none.
// An undone run says whether it was cancelled or failed and that the computer
// is as it was; a run whose changes could not all be undone, or that changed
// nothing, keeps the general "not installed" text (key 3, no default).
struct CutShortText {
    const char* key;
    const char* english;
};
CutShortText CompleteTextAfterCutShort(bool cancelled, bool undoneWhole);

// A set-up type the page can show: 0, 1 or 2; anything else counts as 0.
int NormalisedSetupType(int type);

// Licence and read-me files whose path names ".rtf" (any case) are rich text.
bool IsRichTextPath(const std::string& path);

// The file-name part of a path (after the last backslash or slash).
std::string FileNamePart(const std::string& path);

// The registry root named by its full name; 0 when the name is none of the
// five roots (the caller then writes nothing).
enum class RegistryRootName { None, ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
RegistryRootName ParseRegistryRoot(const std::string& name);

// A key path with every root-name prefix ("HKEY_CURRENT_USER\" and the
// other four) removed, as the engine does before it creates a key under a
// named root; a script that writes the root into the path as well still
// reaches the key under that root.
std::string WithoutRootNames(std::string keyPath);

// The customer page's names are single lines: line breaks are dropped, since
// one would start a new section in userinfo.ini and reach the registry.
std::string SingleLine(const std::string& text);

// The language list of the language page: each language file's name without
// its last four characters (".lan"), in the order given.
std::vector<std::string> LanguageNames(const std::vector<std::string>& fileNames);

// What the Progress page shows for a download progress text of three
// comma-separated parts (percent, status, speed): the bar position (0 to
// 100) and the first progress text "Estimated time left: <status> - <speed>",
// where the speed is everything after the second comma. Missing parts are
// empty.
struct DownloadProgressView {
    int position = 0;
    std::string text;
};
// `label` is the language file's words for "Estimated time left:".
DownloadProgressView ParseDownloadProgress(const std::string& report,
                                           const std::string& label = "Estimated time left:");

}  // namespace qx::pages
