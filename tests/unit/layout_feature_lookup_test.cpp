/*
 * Tests feature texts looked up from a script's [SETUPTYPE] section, where FeatureNameN and
 * DescriptionN count N from 0 below TOTAL. It also tests their override by a language file's
 * [Features] section, whose NameN and DescriptionN use the same N. FeatureNumber finds N for a
 * name. FeatureShownName and FeatureShownDescription use N to prefer the language text, and
 * fromLanguage records which source supplied it.
 */
#include "setup/pages/feature_lookup.h"

#include "setup/base/ini_text.h"

#include <gtest/gtest.h>

namespace qx::pages {
namespace {

// "Help" is named at 1 and 2, and the later index wins. Index 3 lies at TOTAL, so "Extras" is not
// found. The key "FeatureName01" is not read as index 1.
TEST(FeatureLookup, DescriptionOfTheNamedFeature) {
    IniText script(
        "[SETUPTYPE]\nTOTAL=3\nFeatureName0=Program\nDescription0=The program itself\n"
        "FeatureName1=Help\nDescription1=Help files\nFeatureName2=Help\nDescription2=Second help\n"
        "FeatureName3=Extras\nDescription3=Beyond the total\nFeatureName01=Program\nDescription01=Bad key\n");
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        {"Program", "The program itself"},
        {"Help", "Second help"},  // the last match wins
        {"program", nullptr},     // exact comparison
        {"Extras", nullptr},      // beyond TOTAL
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto found = FeatureDescription(script, c.name);
        if (c.expected) {
            ASSERT_TRUE(found.has_value()) << c.name;
            EXPECT_EQ(*found, c.expected) << c.name;
        } else {
            EXPECT_FALSE(found.has_value()) << c.name;
        }
    }
}

// A missing section gives no value, but a named feature without a description gives an empty text
// rather than no value.
TEST(FeatureLookup, MissingSectionOrDescription) {
    EXPECT_FALSE(FeatureDescription(IniText(""), "Program").has_value());
    IniText noDescription("[SETUPTYPE]\nTOTAL=1\nFeatureName0=Program\n");
    auto found = FeatureDescription(noDescription, "Program");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, "");
}

// The language file names a feature by its FeatureName number; where it has
// no text the script's own name and description stay.
TEST(FeatureLookup, LanguageTextsOverTheScriptsByFeatureNumber) {
    IniText script(
        "[SETUPTYPE]\nTOTAL=3\nFeatureName0=Program\nDescription0=The program itself\n"
        "FeatureName1=Help\nDescription1=Help files\nFeatureName2=Samples\nDescription2=Sample lists\n");
    // Name9 lies beyond the script's features and NameX is not numbered, so neither overrides
    // anything.
    IniText language("[Features]\nName0=Program\xF3w\nDescription0=Sam program\nName1=Pomoc\nDescription2=Listy\n"
                     "NameX=Bad\nName9=Beyond\n");
    struct Case {
        const char* name;
        ShownText shown;
        std::optional<ShownText> description;
    } const cases[] = {
        {"Program", {"Program\xF3w", true}, ShownText{"Sam program", true}},
        {"Help", {"Pomoc", true}, ShownText{"Help files", false}},
        {"Samples", {"Samples", false}, ShownText{"Listy", true}},
        // Not a feature of the script: shown as named, no description.
        {"Beyond", {"Beyond", false}, std::nullopt},
    };
    for (const Case& c : cases) {
        const ShownText name = FeatureShownName(script, language, c.name);
        EXPECT_EQ(name.text, c.shown.text) << c.name;
        EXPECT_EQ(name.fromLanguage, c.shown.fromLanguage) << c.name;
        // The name and the description fall back separately. "Help" takes its name from the
        // language file but its description from the script, flagged false.
        const auto description = FeatureShownDescription(script, language, c.name);
        ASSERT_EQ(description.has_value(), c.description.has_value()) << c.name;
        if (!description) continue;
        EXPECT_EQ(description->text, c.description->text) << c.name;
        EXPECT_EQ(description->fromLanguage, c.description->fromLanguage) << c.name;
    }
    // The number comes back as decimal text. The name is matched exactly, so a case difference
    // gives the empty text.
    EXPECT_EQ(FeatureNumber(script, "Samples"), "2");
    EXPECT_EQ(FeatureNumber(script, "samples"), "");
}

}  // namespace
}  // namespace qx::pages
