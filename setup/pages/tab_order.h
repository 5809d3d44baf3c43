// Keyboard order of a page's controls, from where they stand on the page:
// layouts list controls in any order (and pages create them from the last
// key down), so the order a user tabs through is worked out from the
// rectangles, top to bottom and left to right.
#pragma once
#include "setup/pages/page_layout.h"

#include <vector>

namespace qx::pages {

enum class StopKind {
    Plain,  // a button, box, list or tree: one stop of its own
    Radio,  // radio buttons side by side form one stop, the checked one
};

struct KeyStop {
    int id = 0;
    Rect rect;
    StopKind kind = StopKind::Plain;
    bool checked = false;
};

// The ids in reading order: controls whose tops lie within the upper half of
// the first control of a row count as one row, read left to right.
std::vector<int> ReadingOrder(const std::vector<KeyStop>& stops);

// Where Tab (forward) or Shift+Tab goes from the control `current`. Radio
// buttons that follow each other in reading order are one group, reached
// through its checked button (its first when none is checked). A `current`
// that is not a stop starts at the first (or, backwards, the last) stop.
// -1 when there are no stops.
int NextTabStop(const std::vector<KeyStop>& stops, int current, bool forward);

// Where an arrow key goes from the radio button `current`: the next (or
// previous) button of its group, wrapping round; -1 when `current` is not a
// radio button or stands alone.
int NextInRadioGroup(const std::vector<KeyStop>& stops, int current, bool forward);

}  // namespace qx::pages
