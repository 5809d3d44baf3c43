/*
 * Turns the SPLASH section's keys into SplashSettings and derives from the minimum time which
 * timers the splash runs.
 */
#include "setup/dialogs/splash_script.h"

#include "setup/base/table_limits.h"

#include <algorithm>

namespace qx {

namespace {
constexpr const char* kSection = "SPLASH";
}

// For example, "art\intro.gif" loses its folder, finds the dot at index 5 of "intro.gif" and gives
// "setup.gif"; an empty name gives "setup".
std::string SplashFileName(const std::string& authored) {
    std::size_t slash = authored.find_last_of("\\/");
    std::string name = slash == std::string::npos ? authored : authored.substr(slash + 1);
    std::size_t dot = name.find('.');
    return "setup" + (dot == std::string::npos ? name : name.substr(dot));
}

SplashSettings ReadSplashSettings(const KeyValueReader& script) {
    SplashSettings s;
    s.showPicture = script.Read(kSection, "a1") == "Yes";
    s.pictureName = SplashFileName(script.Read(kSection, "a2"));
    // Only the leading number counts, kept between 0 and kMaxSplashSeconds.
    s.minimumSeconds = std::clamp(LeadingNumber(script.Read(kSection, "a3")), 0, kMaxSplashSeconds);
    s.playSound = script.Read(kSection, "a5") == "Yes";
    s.soundName = SplashFileName(script.Read(kSection, "a6"));
    s.soundOnce = script.Read(kSection, "a7") == "Once";
    return s;
}

SplashTimerPlan PlanSplashTimers(const SplashSettings& settings, bool diskImageMode) {
    SplashTimerPlan plan;
    // Clamped again for settings built elsewhere: 5 seconds gives 5000 ms, and 0 keeps the
    // one-second poll timer.
    const unsigned n = static_cast<unsigned>(std::clamp(settings.minimumSeconds, 0, kMaxSplashSeconds)) * 1000u;
    if (n != 0) {
        plan.closeTimer = kSplashMinimum;
        plan.closePeriodMs = n;
    }
    plan.diskImageTimer = diskImageMode;
    // Set even without a disk image timer, because the splash takes it as its minimum wait.
    plan.diskImagePeriodMs = n;
    return plan;
}

}  // namespace qx
