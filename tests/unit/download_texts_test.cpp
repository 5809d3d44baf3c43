// Sizes, times, speeds and the progress report of a download.
#include "setup/payload/download_texts.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace qx;

TEST(DownloadTexts, Sizes) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 Bytes"},          {1023, "1023 Bytes"},     {1024, "1.0 KB"},
        {1536, "1.5 KB"},        {1048575, "1024.0 KB"},   {1048576, "1.00 MB"},
        {2500000, "2.38 MB"},    {5368709120ull, "5120.00 MB"}};
    for (auto [bytes, text] : cases) EXPECT_EQ(DownloadSizeText(bytes), text) << bytes;
}

TEST(DownloadTexts, Times) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 sec"}, {59, "59 sec"}, {60, "1 min"}, {120, "2 min"}, {125, "2 min 5 sec"}, {3601, "60 min 1 sec"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(DownloadTimeText(seconds), text) << seconds;
}

TEST(DownloadTexts, Speeds) {
    const std::pair<double, const char*> cases[] = {
        {512, "512 KB/Sec"}, {0.5, "512 Bytes/Sec"}, {0, "0 Bytes/Sec"},   {1, "1.00 KB/Sec"},
        {9.994, "9.99 KB/Sec"}, {10, "10 KB/Sec"},   {-3, "0 Bytes/Sec"}};
    for (auto [speed, text] : cases) EXPECT_EQ(DownloadSpeedText(speed), text) << speed;
}

TEST(DownloadTexts, PercentagesCountInSixtyFourBits) {
    EXPECT_EQ(DownloadPercentage(0, 0), 0);
    EXPECT_EQ(DownloadPercentage(5000, 0), 0);  // no length announced
    EXPECT_EQ(DownloadPercentage(1, 3), 33);
    EXPECT_EQ(DownloadPercentage(3, 3), 100);
    // 50 MB of 100 MB: bytes times 100 no longer fits 32 bits.
    EXPECT_EQ(DownloadPercentage(50000000, 100000000), 50);
    EXPECT_EQ(DownloadPercentage(7, 5), 100);
}

TEST(DownloadTexts, StatusTextsGiveTimeLeftAndSizes) {
    // 2,500,000 bytes all received.
    EXPECT_EQ(DownloadStatusText(4000, 2500000, 2500000), "0 sec (2.38 MB of 2.38 MB copied)");
    // 1 ms per byte so far, 125,000 bytes to go: 125 seconds.
    EXPECT_EQ(DownloadStatusText(125000, 125000, 250000), "2 min 5 sec (122.1 KB of 244.1 KB copied)");
    EXPECT_EQ(DownloadStatusText(2000, 1000, 61000), "2 min (1000 Bytes of 59.6 KB copied)");
    // Without a usable total there is no time left to give.
    EXPECT_EQ(DownloadStatusText(2000, 1536, 0), "unknown (1.5 KB copied)");
    EXPECT_EQ(DownloadStatusText(2000, 1536, 1000), "unknown (1.5 KB copied)");
}

TEST(DownloadTexts, ReportJoinsThePartsWithCommas) {
    EXPECT_EQ(DownloadReport(42, "10 sec (1.0 KB of 2.0 KB copied)", "1.00 KB/Sec"),
              "42,10 sec (1.0 KB of 2.0 KB copied),1.00 KB/Sec");
}

TEST(DownloadMeter, ReportsOnlyAfterMoreThanASecond) {
    DownloadMeter meter(1000000, 5000);
    EXPECT_FALSE(meter.Add(1024, 5500));
    EXPECT_EQ(meter.Percentage(), 0);
    EXPECT_FALSE(meter.Add(10240, 6000));  // exactly one second is not more
    EXPECT_EQ(meter.Percentage(), 1);
    ASSERT_TRUE(meter.Add(512000, 6001));
    EXPECT_EQ(meter.Percentage(), 51);
    // 512,000 bytes in 1001 ms since the start of the count.
    EXPECT_EQ(meter.SpeedText(), "511 KB/Sec");
    EXPECT_EQ(meter.StatusText(), "0 sec (500.0 KB of 976.6 KB copied)");
    EXPECT_EQ(meter.Report(), "51,0 sec (500.0 KB of 976.6 KB copied),511 KB/Sec");
    // The texts stay until the next report; the percentage follows every read.
    EXPECT_FALSE(meter.Add(600000, 6500));
    EXPECT_EQ(meter.Percentage(), 60);
    EXPECT_EQ(meter.SpeedText(), "511 KB/Sec");
    // 0.5 bytes per millisecond since the last report.
    ASSERT_TRUE(meter.Add(512000 + 1000, 8001));
    EXPECT_EQ(meter.SpeedText(), "512 Bytes/Sec");
}

TEST(DownloadMeter, WithoutALengthThePercentageStaysZero) {
    DownloadMeter meter(0, 0);
    ASSERT_TRUE(meter.Add(3000, 1500));
    EXPECT_EQ(meter.Percentage(), 0);
    EXPECT_EQ(meter.StatusText(), "unknown (2.9 KB copied)");
    EXPECT_EQ(meter.Report(), "0,unknown (2.9 KB copied),2.00 KB/Sec");
}

TEST(DownloadMeter, NothingReceivedYetLeavesTheStatusAsItWas) {
    DownloadMeter meter(5000, 0);
    ASSERT_TRUE(meter.Add(0, 2000));
    EXPECT_EQ(meter.StatusText(), "");
    EXPECT_EQ(meter.SpeedText(), "0 Bytes/Sec");
}

TEST(DownloadMeter, SurvivesTheTickCounterWrapping) {
    DownloadMeter meter(4096, 0xFFFFFF00u);
    // 0x100 + 1500 ms later.
    ASSERT_TRUE(meter.Add(2048, 1500));
    EXPECT_EQ(meter.Percentage(), 50);
    EXPECT_EQ(meter.StatusText(), "1 sec (2.0 KB of 4.0 KB copied)");
}

}  // namespace
