// The splash settings of the setup script (section SPLASH) and the timers
// the splash runs from them. Pure: read through KeyValueReader.
#pragma once
#include "setup/base/key_value_reader.h"

#include <string>

namespace qx {

struct SplashSettings {
    bool showPicture = false;  // a1 exactly "Yes"
    std::string pictureName;   // "setup" + the extension of a2
    int minimumSeconds = 0;    // a3, clamped to kMaxSplashSeconds
    bool playSound = false;    // a5 exactly "Yes"
    std::string soundName;     // "setup" + the extension of a6
    bool soundOnce = false;    // a7 exactly "Once"; anything else loops
};

SplashSettings ReadSplashSettings(const KeyValueReader& script);

// A splash opens when it has a picture or a sound to give.
inline bool SplashWanted(const SplashSettings& s) { return s.showPicture || s.playSound; }

// "setup" followed by the extension of the authored name: the part of its
// file name from the first "." on (intro.splash.gif gives setup.splash.gif);
// a file name without a dot is appended whole. Folders in the authored name
// are dropped, so the file is always one of the package folder.
std::string SplashFileName(const std::string& authored);

// The splash's own timers.
enum SplashTimer : unsigned {
    kSplashPoll = 1,      // every second until the payload is ready
    kSplashSound = 2,     // once, starts the sound
    kSplashMinimum = 3,   // every n seconds until the payload is ready
    kSplashDiskImage = 4, // once after n seconds when nothing is extracted
};
constexpr unsigned kSplashSoundDelayMs = 1500;

struct SplashTimerPlan {
    unsigned closeTimer = kSplashPoll;  // kSplashPoll or kSplashMinimum
    unsigned closePeriodMs = 1000;
    bool diskImageTimer = false;
    unsigned diskImagePeriodMs = 0;
};

// With a minimum time n the closing check runs every n seconds, otherwise
// every second; an uncompressed payload also closes the splash after n seconds.
SplashTimerPlan PlanSplashTimers(const SplashSettings& settings, bool diskImageMode);

}  // namespace qx
