// Walking the demo package's wizard as a user would: Typical on the set-up
// type page, the licence accepted, the forward button of every page, Finish
// on the Complete page. Every page is pictured as it shows.
#pragma once
#include "support/setup_run.h"
#include "tools/ui_driver/ui_driver.h"

#include <optional>
#include <string>

namespace qx::e2e {

struct DemoWalk {
    int pages = 0;              // pages seen on screen
    bool finished = false;      // Finish was pressed
    bool launchOffered = false; // the Complete page showed its launch box
    std::string failure;        // empty unless a page did not come or stayed
};

// The demo's wizard page on screen in that process, other than `notThis`
// (the page a step has just left).
std::optional<ui::WindowInfo> VisiblePage(DWORD pid, HWND notThis);

// `launch` false clears the Complete page's launch box before Finish, so the
// installed program is not started. Pictures go to `shots` (pageNN.bmp).
DemoWalk WalkDemo(SetupRun& run, const std::string& shots, bool launch);

}  // namespace qx::e2e
