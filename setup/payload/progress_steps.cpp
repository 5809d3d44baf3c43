#include "setup/payload/progress_steps.h"

namespace qx {

namespace {
constexpr int kStepsPerRange = 100;
}

ProgressSteps::ProgressSteps(int range)
    : range_(range > 0 ? range : 0), step_(range > kStepsPerRange ? range / kStepsPerRange : 1) {}

bool ProgressSteps::Take(int position) {
    bool send;
    if (!any_ || position < shown_) send = true;
    else if (position == shown_) send = false;
    else if (range_ > 0 && position >= range_) send = shown_ < range_;
    else send = position - shown_ >= step_;
    if (send) {
        shown_ = position;
        any_ = true;
    }
    return send;
}

bool ProgressSteps::TakeLast(int position) {
    // A bar starts at 0, so a walk that sent nothing and ends at 0 sends nothing.
    if (position == shown_) return false;
    shown_ = position;
    any_ = true;
    return true;
}

}  // namespace qx
