// Feature names and descriptions of the setup script's SETUPTYPE section,
// and the language file's texts for them ([Features] Name<n> and
// Description<n>, n the feature's FeatureName number), looked up by the
// feature's script name.
#pragma once
#include "setup/base/key_value_reader.h"

#include <optional>
#include <string>

namespace qx::pages {

// Description%i of the last FeatureName%i equal to the name (exact match);
// nothing when no feature has that name.
std::optional<std::string> FeatureDescription(const KeyValueReader& script, const std::string& name);

// The number of the last FeatureName%i equal to the name, as written in the
// key ("2"); empty when no feature has that name.
std::string FeatureNumber(const KeyValueReader& script, const std::string& name);

// A text the user sees and where it was written: a language file's text is
// in that file's code page, a script's in the system's.
struct ShownText {
    std::string text;
    bool fromLanguage = false;
};

// What the tree and the Ready summary show for a feature, and what the page
// shows as its description: the language file's text when it has one, else
// the script's (the feature's own name, its Description%i).
ShownText FeatureShownName(const KeyValueReader& script, const KeyValueReader& language, const std::string& name);
std::optional<ShownText> FeatureShownDescription(const KeyValueReader& script, const KeyValueReader& language,
                                                 const std::string& name);

// Feature menu commands and the states and tree images they give.
constexpr int kMenuFeatureMenu = 153;
constexpr int kCmdInstallFeature = 32773;
constexpr int kCmdSkipFeature = 32774;
constexpr int kFeatureSelected = 0;
constexpr int kFeatureNotSelected = 255;

}  // namespace qx::pages
