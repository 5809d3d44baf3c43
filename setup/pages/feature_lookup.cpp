/*
 * Every lookup goes through FeatureNumber, which finds the numbered FeatureName key whose value
 * equals the script name; the others read Description<n> from the script or Name<n> and
 * Description<n> from the language file's [Features] with that number. The language file's text
 * wins when it is not empty, and fromLanguage records where the shown text came from.
 */
#include "setup/pages/feature_lookup.h"

namespace qx::pages {

std::optional<std::string> FeatureDescription(const KeyValueReader& script, const std::string& name) {
    const std::string number = FeatureNumber(script, name);
    if (number.empty()) return std::nullopt;
    return script.Read("SETUPTYPE", "Description" + number);
}

std::string FeatureNumber(const KeyValueReader& script, const std::string& name) {
    std::string found;
    int total = LeadingNumber(script.Read("SETUPTYPE", "TOTAL"));
    // Only numbered keys that exist can match, so walk the section's keys
    // instead of trusting a TOTAL of any size.
    for (const auto& key : script.Keys("SETUPTYPE")) {
        // Only case-sensitive "FeatureName" followed by one to nine characters passes; the
        // nine-character limit keeps the number within an int.
        if (key.compare(0, 11, "FeatureName") != 0 || key.size() == 11 || key.size() > 20) continue;
        std::string number = key.substr(11);
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        int i = LeadingNumber(number);
        // The round trip rejects leading zeros: "FeatureName02" is skipped, and "FeatureName2"
        // counts only when TOTAL is above 2.
        if (std::to_string(i) != number || i >= total) continue;
        // A later match overwrites found, so the last matching key in the order Keys returns them
        // wins.
        if (script.Read("SETUPTYPE", key) == name) found = number;
    }
    return found;
}

ShownText FeatureShownName(const KeyValueReader& script, const KeyValueReader& language, const std::string& name) {
    const std::string number = FeatureNumber(script, name);
    if (!number.empty()) {
        std::string text = language.Read("Features", "Name" + number);
        if (!text.empty()) return {text, true};
    }
    // An unnumbered feature, or an empty language text, shows the script name itself.
    return {name, false};
}

std::optional<ShownText> FeatureShownDescription(const KeyValueReader& script, const KeyValueReader& language,
                                                 const std::string& name) {
    const std::string number = FeatureNumber(script, name);
    if (number.empty()) return std::nullopt;
    std::string text = language.Read("Features", "Description" + number);
    if (!text.empty()) return ShownText{text, true};
    // A feature that exists always gets a description, even when the script's Description<n> is
    // empty.
    return ShownText{script.Read("SETUPTYPE", "Description" + number), false};
}

}  // namespace qx::pages
