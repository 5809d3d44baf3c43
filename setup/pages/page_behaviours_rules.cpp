/*
 * Builds page texts without touching any window: the Ready page's summary, the language keys for a
 * run cut short, and small string checks for page start-up, the registry writer and the download
 * bar. ReadySummaryTextsFrom yields the labels that ReadySummaryPieces interleaves with values and
 * separators, and BuildReadySummary joins those pieces using the English defaults. No function
 * keeps state.
 */
#include "setup/pages/page_behaviours_rules.h"

#include "setup/base/key_value_reader.h"

#include <cctype>

namespace qx::pages {

// A run not wholly undone gets key 3 with no English default, whatever cancelled says; otherwise
// cancelled picks key 4 and a failure key 5.
CutShortText CompleteTextAfterCutShort(bool cancelled, bool undoneWhole) {
    if (!undoneWhole) return {"3", ""};
    if (cancelled)
        return {"4", "The installation of [ProductName] was cancelled. Your computer was left unchanged."};
    return {"5", "The installation of [ProductName] failed. Your computer was left unchanged."};
}

ReadySummaryTexts ReadySummaryTextsFrom(const KeyValueReader& language) {
    ReadySummaryTexts t;
    struct Key {
        const char* key;
        ShownText* text;
    } const keys[] = {{"20", &t.setupType},   {"21", &t.typical},         {"22", &t.minimal},
                      {"23", &t.custom},      {"24", &t.destination},     {"25", &t.userInformation},
                      {"26", &t.name},        {"27", &t.company},         {"28", &t.features}};
    // A label is replaced only when the file's value is non-empty, so a missing or blank entry
    // keeps the English default; the pointers aim into t, which is filled before it is returned by
    // value.
    for (const Key& k : keys) {
        std::string text = language.Read("ReadyToInstall", k.key);
        if (!text.empty()) *k.text = {text, true};
    }
    return t;
}

std::vector<ShownText> ReadySummaryPieces(const ReadySummaryValues& v, const ReadySummaryTexts& t) {
    std::vector<ShownText> pieces;
    auto add = [&pieces](const ShownText& text, const char* after) {
        pieces.push_back(text);
        pieces.push_back({after});
    };
    pieces.push_back({"\r\n"});
    add(t.setupType, "\r\n\r\n");
    // Only 0, 1 or 2 add a type word; any other value leaves the Setup Type label with nothing
    // under it.
    switch (v.setupType) {
        case 0: add(t.typical, "\r\n\r\n"); break;
        case 1: add(t.minimal, "\r\n\r\n"); break;
        case 2: add(t.custom, "\r\n\r\n"); break;
        default: break;
    }
    // Each feature ends in one CR LF, and a further CR LF closes the list, giving the blank line
    // other parts get from their double separator.
    if (!v.features.empty()) {
        add(t.features, "\r\n\r\n");
        for (const ShownText& f : v.features) add(f, "\r\n");
        pieces.push_back({"\r\n"});
    }
    add(t.destination, "\r\n\r\n");
    add({v.installDir}, "\r\n\r\n");
    add(t.userInformation, "\r\n\r\n");
    // The Name and Company labels are pushed with no separator, so the value follows on the same
    // line; an empty value drops its label too.
    if (!v.userName.empty()) {
        pieces.push_back(t.name);
        add({v.userName}, "\r\n\r\n");
    }
    if (!v.organisation.empty()) {
        pieces.push_back(t.company);
        add({v.organisation}, "\r\n\r\n");
    }
    return pieces;
}

std::string BuildReadySummary(const ReadySummaryValues& v) {
    std::string text;
    for (const ShownText& piece : ReadySummaryPieces(v, ReadySummaryTexts{})) text += piece.text;
    return text;
}

int NormalisedSetupType(int type) { return type == 1 || type == 2 ? type : 0; }

bool IsRichTextPath(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The match may sit anywhere, so "Readme.RTF" and "a.rtf.txt" both count.
    return lower.find(".rtf") != std::string::npos;
}

std::string FileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    // "C:\x/licence.txt" gives "licence.txt"; a path ending in a separator gives an empty name.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

RegistryRootName ParseRegistryRoot(const std::string& name) {
    if (name == "HKEY_CLASSES_ROOT") return RegistryRootName::ClassesRoot;
    if (name == "HKEY_CURRENT_USER") return RegistryRootName::CurrentUser;
    if (name == "HKEY_LOCAL_MACHINE") return RegistryRootName::LocalMachine;
    if (name == "HKEY_USERS") return RegistryRootName::Users;
    if (name == "HKEY_CURRENT_CONFIG") return RegistryRootName::CurrentConfig;
    return RegistryRootName::None;
}

std::string WithoutRootNames(std::string keyPath) {
    static const char* const kPrefixes[] = {"HKEY_CLASSES_ROOT\\", "HKEY_CURRENT_USER\\", "HKEY_LOCAL_MACHINE\\",
                                            "HKEY_USERS\\", "HKEY_CURRENT_CONFIG\\"};
    for (const char* prefix : kPrefixes) {
        const std::string p = prefix;
        // Every occurrence is erased, not only a leading one, and the search restarts after each
        // erase: "HKEY_CURRENT_USER\Software\App" becomes "Software\App".
        for (std::size_t at; (at = keyPath.find(p)) != std::string::npos;) keyPath.erase(at, p.size());
    }
    return keyPath;
}

std::string SingleLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::vector<std::string> LanguageNames(const std::vector<std::string>& fileNames) {
    std::vector<std::string> names;
    for (const std::string& f : fileNames)
        if (f.size() > 4) names.push_back(f.substr(0, f.size() - 4));
    return names;
}

DownloadProgressView ParseDownloadProgress(const std::string& report, const std::string& label) {
    // With no comma the whole report is read as the percent and status and speed stay empty; with
    // one comma only the speed is empty.
    const std::size_t first = report.find(',');
    const std::size_t second = first == std::string::npos ? std::string::npos : report.find(',', first + 1);
    DownloadProgressView view;
    const int number = LeadingNumber(report.substr(0, first));
    view.position = number < 0 ? 0 : number > 100 ? 100 : number;
    std::string status, speed;
    if (first != std::string::npos)
        status = report.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) speed = report.substr(second + 1);
    // "42,3 minutes,1 MB/s" with the default label reads "Estimated time left: 3 minutes - 1
    // MB/s"; the spaces and dash stay even when parts are empty.
    view.text = label + " " + status + " - " + speed;
    return view;
}

}  // namespace qx::pages
