// Which file counts reach a progress bar: every one on a short walk, about a
// hundred on a long one, always the end, and a new walk starts again.
#include "setup/payload/progress_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace qx {
namespace {

// The positions sent while walking 1..last, as the extraction does.
std::vector<int> Sent(int range, int last) {
    ProgressSteps steps(range);
    std::vector<int> sent;
    for (int p = 1; p <= last; ++p)
        if (steps.Take(p)) sent.push_back(p);
    return sent;
}

TEST(ProgressSteps, AShortWalkSendsEveryPosition) {
    EXPECT_EQ(Sent(3, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Sent(100, 100).size(), 100u);
}

TEST(ProgressSteps, WithoutARangeEveryNewPositionIsSent) {
    EXPECT_EQ(Sent(0, 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Sent(-7, 3), (std::vector<int>{1, 2, 3}));
}

struct LongWalk {
    int range, last;
    std::size_t count;
    int firstAfterStart, final;
};

class ProgressStepsLong : public ::testing::TestWithParam<LongWalk> {};

TEST_P(ProgressStepsLong, SendsAHundredthAtATimeAndTheEnd) {
    const LongWalk w = GetParam();
    const std::vector<int> sent = Sent(w.range, w.last);
    ASSERT_EQ(sent.size(), w.count);
    EXPECT_EQ(sent.front(), 1);
    EXPECT_EQ(sent[1], w.firstAfterStart);
    EXPECT_EQ(sent.back(), w.final);
    const int step = w.range / 100;
    for (std::size_t k = 1; k + 1 < sent.size(); ++k) EXPECT_EQ(sent[k] - sent[k - 1], step) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressStepsLong,
    ::testing::Values(LongWalk{2000, 2000, 101, 21, 2000},   // 1, 21, 41, ..., 1981, then the end
                      LongWalk{2000, 2500, 101, 21, 2000},   // past the range: the end once only
                      LongWalk{250, 250, 126, 3, 250},       // step 2: 1, 3, ..., 249, then the end
                      LongWalk{100000, 100000, 101, 1001, 100000}));

TEST(ProgressSteps, TheSamePositionTwiceIsSentOnce) {
    ProgressSteps steps(10);
    EXPECT_TRUE(steps.Take(4));
    EXPECT_FALSE(steps.Take(4));
}

TEST(ProgressSteps, APositionThatGoesBackIsSent) {
    ProgressSteps steps(2000);
    EXPECT_TRUE(steps.Take(1));
    EXPECT_TRUE(steps.Take(21));
    EXPECT_TRUE(steps.Take(1)) << "a second walk over the same bar starts at its beginning";
    EXPECT_FALSE(steps.Take(2));
}

TEST(ProgressSteps, TheFirstPositionIsSentEvenAtZero) {
    ProgressSteps steps(2000);
    EXPECT_TRUE(steps.Take(0));
    EXPECT_FALSE(steps.Take(5));
    EXPECT_TRUE(steps.Take(20));
}

TEST(ProgressSteps, TheLastPositionIsSentUnlessTheBarShowsItAlready) {
    ProgressSteps steps(2000);
    steps.Take(1);
    steps.Take(1981);
    EXPECT_FALSE(steps.Take(1999));
    EXPECT_TRUE(steps.TakeLast(1999)) << "a walk that ends short of the range still shows its count";
    EXPECT_FALSE(steps.TakeLast(1999));
    ProgressSteps whole(3);
    whole.Take(1), whole.Take(2), whole.Take(3);
    EXPECT_FALSE(whole.TakeLast(3));
}

TEST(ProgressSteps, AWalkThatSentNothingAndEndsAtZeroSendsNothing) {
    ProgressSteps steps(5);
    EXPECT_FALSE(steps.TakeLast(0));
    EXPECT_TRUE(ProgressSteps(5).TakeLast(2));
}

}  // namespace
}  // namespace qx
