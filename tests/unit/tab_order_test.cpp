// Keyboard order from where the controls stand, whatever order a layout
// lists them in.
#include "setup/pages/tab_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qx::pages::KeyStop;
using qx::pages::NextInRadioGroup;
using qx::pages::NextTabStop;
using qx::pages::ReadingOrder;
using qx::pages::StopKind;

// Ids start at 1, so 0 can stand for no focused control.
enum : int { kBack = 1, kNext, kCancel, kName, kOrganisation, kAnyone, kOnlyMe };

// The rectangle is built as left, top, right, bottom from the width and height.
KeyStop Stop(int id, int left, int top, int width, int height, StopKind kind = StopKind::Plain, bool checked = false) {
    return KeyStop{id, {left, top, left + width, top + height}, kind, checked};
}

// The demo's customer page, in the order its layout lists the controls
// (buttons first), which the page used to reverse.
std::vector<KeyStop> CustomerPage(bool onlyMeChecked) {
    // Buttons come first in this list, so a list-order tab sequence would start at Back.
    return {Stop(kBack, 236, 318, 75, 23),
            Stop(kNext, 311, 318, 75, 23),
            Stop(kCancel, 409, 318, 75, 23),
            Stop(kName, 32, 96, 320, 21),
            Stop(kOrganisation, 32, 146, 320, 21),
            Stop(kAnyone, 44, 208, 400, 18, StopKind::Radio, !onlyMeChecked),
            Stop(kOnlyMe, 44, 230, 400, 18, StopKind::Radio, onlyMeChecked)};
}

TEST(TabOrder, ReadsTopToBottomThenLeftToRightWhateverTheListOrder) {
    const std::vector<int> expected = {kName, kOrganisation, kAnyone, kOnlyMe, kBack, kNext, kCancel};
    auto page = CustomerPage(false);
    EXPECT_EQ(ReadingOrder(page), expected);
    // Reading order depends only on position, so reversing the input must give the same sequence.
    std::reverse(page.begin(), page.end());
    EXPECT_EQ(ReadingOrder(page), expected);
}

TEST(TabOrder, ControlsAFewPixelsApartShareARow) {
    // Next stands 3 pixels higher than Back, Cancel 5 lower: still one row,
    // read by their left edges; a box starting below the row's middle is not.
    const std::vector<KeyStop> stops = {Stop(kCancel, 400, 323, 75, 23), Stop(kNext, 300, 317, 75, 23),
                                        Stop(kBack, 200, 320, 75, 23), Stop(kName, 10, 330, 75, 23)};
    // Name is the leftmost control, but its top of 330 lies below the row's middle. It therefore
    // starts a new row and comes last.
    EXPECT_EQ(ReadingOrder(stops), (std::vector<int>{kBack, kNext, kCancel, kName}));
}

struct TabCase {
    const char* what;
    bool onlyMeChecked;
    int from;
    bool forward;
    int to;
};

// A radio group is one tab stop, entered at its checked button from either side. Tab from any
// button in the group leaves it, and both ends wrap round the page.
TEST(TabOrder, TabVisitsEachStopOnceAndARadioGroupThroughItsCheckedButton) {
    const TabCase cases[] = {
        {"name to organisation", false, kName, true, kOrganisation},
        {"organisation to the checked radio (first)", false, kOrganisation, true, kAnyone},
        {"organisation to the checked radio (second)", true, kOrganisation, true, kOnlyMe},
        {"from either radio out of the group", false, kOnlyMe, true, kBack},
        {"radio group to Back", true, kOnlyMe, true, kBack},
        {"Back to Next", false, kBack, true, kNext},
        {"Cancel wraps to the first", false, kCancel, true, kName},
        {"Shift+Tab from the first wraps to Cancel", false, kName, false, kCancel},
        {"Shift+Tab from Back into the group", true, kBack, false, kOnlyMe},
        {"nothing focused: first stop", false, 0, true, kName},
        {"nothing focused, backwards: last stop", false, 0, false, kCancel},
    };
    for (const TabCase& c : cases)
        EXPECT_EQ(NextTabStop(CustomerPage(c.onlyMeChecked), c.from, c.forward), c.to) << c.what;
}

// With nothing checked, the group is entered at its first button in reading order from both
// directions.
TEST(TabOrder, AGroupWithNothingCheckedIsReachedThroughItsFirstButton) {
    auto page = CustomerPage(false);
    for (KeyStop& s : page) s.checked = false;
    EXPECT_EQ(NextTabStop(page, kOrganisation, true), kAnyone);
    EXPECT_EQ(NextTabStop(page, kBack, false), kAnyone);
}

// The arrows wrap inside the group: forward from the last button returns to the first. A control
// that is not a radio button, or a radio button standing alone, gives -1.
TEST(TabOrder, ArrowsMoveWithinARadioGroupOnly) {
    const auto page = CustomerPage(false);
    EXPECT_EQ(NextInRadioGroup(page, kAnyone, true), kOnlyMe);
    EXPECT_EQ(NextInRadioGroup(page, kOnlyMe, true), kAnyone);
    EXPECT_EQ(NextInRadioGroup(page, kAnyone, false), kOnlyMe);
    EXPECT_EQ(NextInRadioGroup(page, kName, true), -1);
    // A radio button standing alone has nowhere to go.
    EXPECT_EQ(NextInRadioGroup({Stop(kAnyone, 0, 0, 10, 10, StopKind::Radio), Stop(kBack, 0, 20, 10, 10)}, kAnyone,
                               true),
              -1);
}

TEST(TabOrder, RadioGroupsSeparatedByAnotherControlAreTwoStops) {
    const std::vector<KeyStop> stops = {Stop(1, 0, 0, 10, 10, StopKind::Radio, true),
                                        Stop(2, 0, 20, 10, 10, StopKind::Radio),
                                        Stop(3, 0, 40, 10, 10),
                                        Stop(4, 0, 60, 10, 10, StopKind::Radio),
                                        Stop(5, 0, 80, 10, 10, StopKind::Radio, true)};
    // Stop 3 splits the radio buttons into two groups. Tab from 1 skips 2, and entering the second
    // group lands on the checked 5, not on 4.
    EXPECT_EQ(NextTabStop(stops, 1, true), 3);
    EXPECT_EQ(NextTabStop(stops, 3, true), 5);
    EXPECT_EQ(NextInRadioGroup(stops, 2, true), 1);
    EXPECT_EQ(NextInRadioGroup(stops, 5, true), 4);
}

TEST(TabOrder, NoStopsGoNowhere) {
    // With no stops there is nothing to move to, so -1 comes back.
    EXPECT_EQ(NextTabStop({}, 5, true), -1);
    EXPECT_TRUE(ReadingOrder({}).empty());
}

TEST(TabOrder, ExtremeRectanglesDoNotOverflow) {
    // The first box's bottom is exactly INT_MAX (2147483000 + 647). Both boxes share one row, so
    // the one at left -5 comes first, and no edge arithmetic may go past the int range.
    const std::vector<KeyStop> stops = {Stop(1, 0, 2147483000, 10, 647), Stop(2, -5, 2147483000, 10, 600)};
    EXPECT_EQ(ReadingOrder(stops), (std::vector<int>{2, 1}));
}

}  // namespace
