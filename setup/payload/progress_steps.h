// Which positions of a bar that counts files are sent to it. A worker's send
// is a round trip to the user-interface thread: one per file cost about half
// of a silent install of 2,000 files under Wine on a busy machine (some 3 ms
// each, for the extraction and again for the copy), while the bar has a few
// hundred pixels at most.
#pragma once

namespace qx {

class ProgressSteps {
public:
    // Positions run from 0 to `range`; with a range of 100 or less (or none)
    // every new position is sent.
    explicit ProgressSteps(int range = 0);

    // True when `position` is worth sending, and then it counts as sent: the
    // first one, one that goes back, the end of the range (once), or one at
    // least a hundredth of the range past the last one sent.
    bool Take(int position);

    // The last position of a walk: true unless it is the one last sent (or,
    // when none was sent, 0, where a bar starts).
    bool TakeLast(int position);

private:
    int range_;
    int step_;
    int shown_ = 0;
    bool any_ = false;
};

}  // namespace qx
