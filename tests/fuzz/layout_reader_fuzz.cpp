// The page layout reader over any text: the window settings, the control
// records with their size rules, and what the page then computes from the
// numbers it was given (placement, caption correction, rectangle sizes).
#include "setup/base/ini_text.h"
#include "setup/pages/layout_reader.h"
#include "setup/pages/layout_values.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx::pages;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PageLayout page = ReadLayout(qx::IniText(text), "C:\\pkg\\theme\\page.lcd");
    volatile long long sink = 0;
    for (int caption : {0, 18, 25}) {
        const int height = EffectiveHeight(page.window.heightPixels, caption);
        const Point at = PlaceWindow(PlacementFromStartup(page.window.startup), 1024, 768,
                                     page.window.widthPixels, height, {3, 4});
        sink = sink + at.x + at.y;
    }
    for (const ControlRecord& c : page.controls) {
        sink = sink + c.rect.Width() + c.rect.Height() + c.windowId + c.actionNumber;
        // The combo box keeps its top and a bottom one item (about 20 pixels) below.
        sink = sink + c.rect.top + 20 + 9;
        for (const Property& p : c.properties) sink = sink + ClickNumber(p.value) + p.kind;
        sink = sink + ParseColour(c.Value(3)).r + BuiltInIconNumber(c.Value(1)) +
               static_cast<int>(AlignmentFromValue(c.Value(2)));
        sink = sink + static_cast<long long>(ListFileEntries(c.Value(2)).size());
    }
    (void)sink;
    return 0;
}
