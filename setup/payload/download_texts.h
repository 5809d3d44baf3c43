// The texts a download shows on the Progress page, and the bookkeeping that
// decides when to show them: sizes, remaining time and speed in the forms
// the string table gives. No windows here, so the rules are tested natively.
#pragma once
#include <cstdint>
#include <string>

namespace qx {

// "1023 Bytes", "1.5 KB", "2.38 MB".
std::string DownloadSizeText(std::uint64_t bytes);
// "59 sec", "2 min", "2 min 5 sec".
std::string DownloadTimeText(std::uint64_t seconds);
// From bytes per millisecond: "512 Bytes/Sec", "1.50 KB/Sec", "512 KB/Sec".
std::string DownloadSpeedText(double bytesPerMs);
// Whole percent of the announced total; 0 while the total is unknown (0).
int DownloadPercentage(std::uint64_t received, std::uint64_t total);
// "<time left> (<received> of <total> copied)". Without a usable total (none
// announced, or less than what has come) no time can be worked out:
// "unknown (<received> copied)".
std::string DownloadStatusText(std::uint64_t elapsedMs, std::uint64_t received, std::uint64_t total);
// The text handed to the page: "<percent>,<status>,<speed>".
std::string DownloadReport(int percentage, const std::string& status, const std::string& speed);

// Progress of one download, fed after every read. A report falls due when
// more than a second has passed since the last one; the status and speed
// texts are then worked out afresh and kept until the next report.
class DownloadMeter {
public:
    DownloadMeter(std::uint64_t total, std::uint32_t startMs);
    // received: bytes so far; nowMs: a millisecond tick that may wrap.
    // True when a report is due now.
    bool Add(std::uint64_t received, std::uint32_t nowMs);
    int Percentage() const { return percentage_; }
    const std::string& StatusText() const { return status_; }
    const std::string& SpeedText() const { return speed_; }
    std::string Report() const { return DownloadReport(percentage_, status_, speed_); }

private:
    std::uint64_t total_;
    std::uint32_t start_, lastReport_;
    std::uint64_t lastReportBytes_ = 0;
    int percentage_ = 0;
    std::string status_, speed_;
};

}  // namespace qx
