/*
 * Builds flow-test packages from the minimal script. WithPages swaps the empty page list for the
 * given one and SilentInf adds the silent key; FlowPackage then inserts the dialog keys, writes a
 * self-naming layout for each listed page plus complete.lcd, adds the caller's layouts and builds.
 */
#include "flow_package.h"

#include "layout_text.h"
#include "package_fixture.h"

namespace qx::e2e {

std::string WithPages(std::string inf, const std::vector<std::string>& pages) {
    std::string list = "TOTAL1=" + std::to_string(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) list += "\r\nW" + std::to_string(i) + "=" + pages[i];
    // Needs the literal "TOTAL1=0" in the script, and 8 is its length. If it is absent, find gives
    // npos and replace throws std::out_of_range.
    return inf.replace(inf.find("TOTAL1=0"), 8, list);
}

std::string SilentInf(std::string inf) {
    // 12 is the length of "[BUILDING]\r\n", so the silent key becomes the section's first line.
    return inf.replace(inf.find("[BUILDING]\r\n"), 12, "[BUILDING]\r\n2=Yes\r\n");
}

std::string FlowPackage(const std::string& name, const std::vector<std::string>& pages,
                        std::map<std::string, std::string> layouts, const std::string& extraSections,
                        const std::map<std::string, std::string>& files, const std::string& dialogKeys, bool lint) {
    std::string inf = WithPages(MinimalSetupInf(extraSections), pages);
    // 14 is the length of "[DIALOGLIST]\r\n", so the dialog keys come first in the section, before
    // the page list.
    inf.insert(inf.find("[DIALOGLIST]\r\n") + 14, dialogKeys);
    PlainPackage plain{inf, MinimalDataInf(), files};
    plain.lint = lint;
    std::vector<std::string> all = pages;
    all.push_back("complete.lcd");
    for (const auto& page : all) {
        // A name too short to hold an extension gets no layout.
        if (page.size() < 4) continue;
        std::string stem = page.substr(0, page.size() - 4);
        std::vector<ControlLine> controls = WizardButtons();
        if (page == "setuptype.lcd") {
            controls.push_back({"IDC_TYPICAL", "RADIO", 20, 40, 120, 18, "Typical"});
            controls.push_back({"IDC_MINIMAL", "RADIO", 20, 60, 120, 18, "Minimal"});
            controls.push_back({"IDC_CUSTOM", "RADIO", 20, 80, 120, 18, "Custom"});
        }
        if (page == "complete.lcd")
            controls = {{"IDC_BACK", "BUTTON", 50, 170, 75, 23, "< Back"},
                        {"IDC_NEXT", "BUTTON", 130, 170, 75, 23, "Next >"},
                        {"IDC_FINISH", "BUTTON", 210, 170, 75, 23, "Finish"},
                        {"IDCANCEL", "BUTTON", 300, 170, 75, 23, "Cancel"}};
        // A caller's layout wins over the generated one. layouts is taken by value, so operator[]
        // here works on the function's own map.
        plain.files["theme\\" + page] = layouts.count(page) ? layouts[page] : LayoutText(stem, controls);
    }
    // Layouts of pages outside the list (the merge modules' 3rdparty.lcd) travel too.
    for (const auto& layout : layouts)
        if (!plain.files.count("theme\\" + layout.first)) plain.files["theme\\" + layout.first] = layout.second;
    return BuildTestPackage(name, plain);
}

}  // namespace qx::e2e
