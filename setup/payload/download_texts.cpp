/*
 * Turns byte counts, durations and rates into the download's display texts, and through
 * DownloadMeter decides when a report falls due: Add refreshes the percentage on every call, but
 * speed and status only once more than a second has passed, with speed measured over the bytes
 * since the previous report.
 */
#include "setup/payload/download_texts.h"

#include <cstdio>

namespace qx {

namespace {

constexpr std::uint32_t kReportIntervalMs = 1000;

std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

std::string DownloadSizeText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " Bytes";
    // Units are powers of 1024: 1536 bytes gives "1.5 KB", 2500000 gives "2.38 MB".
    if (bytes >= 1048576) return Format("%0.2f", static_cast<double>(bytes) / 1048576.0) + " MB";
    return Format("%0.1f", static_cast<double>(bytes) / 1024.0) + " KB";
}

std::string DownloadTimeText(std::uint64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " sec";
    const std::uint64_t minutes = seconds / 60, rest = seconds % 60;
    if (rest == 0) return std::to_string(minutes) + " min";
    return std::to_string(minutes) + " min " + std::to_string(rest) + " sec";
}

std::string DownloadSpeedText(double bytesPerMs) {
    if (!(bytesPerMs >= 0)) bytesPerMs = 0;  // no negative or undefined speeds
    // Below 1 byte per millisecond the value is scaled by 1024, so 0.5 gives "512 Bytes/Sec"; from
    // 1 upward, bytes per millisecond are shown as KB/Sec.
    if (bytesPerMs < 1) return Format("%0.0f", bytesPerMs * 1024) + " Bytes/Sec";
    if (bytesPerMs < 10) return Format("%0.2f", bytesPerMs) + " KB/Sec";
    return Format("%0.0f", bytesPerMs) + " KB/Sec";
}

int DownloadPercentage(std::uint64_t received, std::uint64_t total) {
    if (total == 0) return 0;
    // Counted in 64 bits: a 32-bit product of bytes and 100 wraps past 42 MB.
    if (received >= total) return 100;
    return static_cast<int>(received * 100 / total);
}

std::string DownloadStatusText(std::uint64_t elapsedMs, std::uint64_t received, std::uint64_t total) {
    if (total == 0 || total < received) return "unknown (" + DownloadSizeText(received) + " copied)";
    const double msPerByte = received ? static_cast<double>(elapsedMs) / static_cast<double>(received) : 0.0;
    // Extrapolates at the average rate so far: 2000 ms for 1000 of 5000 bytes is 2 ms per byte,
    // times 4000 left, 8 sec.
    const double secondsLeft = msPerByte * static_cast<double>(total - received) / 1000.0;
    // Far beyond any real wait; also keeps the conversion defined.
    const double limit = 1e15;
    const std::uint64_t seconds = static_cast<std::uint64_t>(secondsLeft < limit ? secondsLeft : limit);
    return DownloadTimeText(seconds) + " (" + DownloadSizeText(received) + " of " + DownloadSizeText(total) +
           " copied)";
}

std::string DownloadReport(int percentage, const std::string& status, const std::string& speed) {
    return std::to_string(percentage) + "," + status + "," + speed;
}

DownloadMeter::DownloadMeter(std::uint64_t total, std::uint32_t startMs)
    : total_(total), start_(startMs), lastReport_(startMs) {}

bool DownloadMeter::Add(std::uint64_t received, std::uint32_t nowMs) {
    percentage_ = DownloadPercentage(received, total_);
    // Unsigned subtraction keeps the interval right across a tick wrap.
    const std::uint32_t sinceReport = nowMs - lastReport_;
    if (sinceReport <= kReportIntervalMs) return false;
    // A count lower than at the last report gives speed zero rather than a wrapped huge value.
    const std::uint64_t fresh = received >= lastReportBytes_ ? received - lastReportBytes_ : 0;
    speed_ = DownloadSpeedText(static_cast<double>(fresh) / static_cast<double>(sinceReport));
    lastReport_ = nowMs;
    lastReportBytes_ = received;
    // Until bytes arrive the status keeps its earlier text, empty at first.
    if (received != 0) status_ = DownloadStatusText(nowMs - start_, received, total_);
    return true;
}

}  // namespace qx
