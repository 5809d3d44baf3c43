#include "trombela/list/mapping_store.h"

#include <gtest/gtest.h>

#include <string>

namespace trombela {
namespace {

ColumnMapping Mapping(std::array<int, 5> column) {
    ColumnMapping m;
    m.has_header = true;
    m.column = column;
    return m;
}

// What is written reads back as it was, names with the file's own
// separators and Polish letters included, newest first.
TEST(TrombelaListMappingStore, RoundTrip) {
    std::vector<RememberedMapping> kept;
    const std::wstring odd = L"Forma\tNazwa \\ \"firma\"\tUl.\nnr\tMiejscowo\x015B\x0107";
    RememberMapping(kept, L"Forma\tNazwa\tUlica", Mapping({0, 1, 2, kNoColumn, kNoColumn}));
    RememberMapping(kept, odd, Mapping({kNoColumn, 3, 2, 1, 0}));
    const std::string bytes = EncodeMappings(kept);
    EXPECT_EQ(bytes.substr(0, 17), "1\t-1 3 2 1 0\tForm");
    const auto back = ParseMappings(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].header, odd);
    EXPECT_EQ(back[1].header, L"Forma\tNazwa\tUlica");
    auto found = FindMapping(back, odd, 5);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->column, (std::array<int, 5>{kNoColumn, 3, 2, 1, 0}));
    EXPECT_TRUE(found->has_header);
    // A column the new list does not have is left empty, not taken as another.
    found = FindMapping(back, odd, 3);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->column, (std::array<int, 5>{kNoColumn, kNoColumn, 2, 1, 0}));
    EXPECT_FALSE(FindMapping(back, L"Forma", 5).has_value());
}

TEST(TrombelaListMappingStore, RememberingReplacesAndKeepsTheNewest) {
    std::vector<RememberedMapping> kept;
    for (std::size_t i = 0; i < kMappingsKept + 5; ++i)
        RememberMapping(kept, L"h" + std::to_wstring(i), Mapping({0, 1, 2, 3, 4}));
    ASSERT_EQ(kept.size(), kMappingsKept);
    EXPECT_EQ(kept.front().header, L"h" + std::to_wstring(kMappingsKept + 4));
    EXPECT_EQ(kept.back().header, L"h5");
    RememberMapping(kept, L"h10", Mapping({4, 3, 2, 1, 0}));
    EXPECT_EQ(kept.size(), kMappingsKept);
    EXPECT_EQ(kept.front().header, L"h10");
    EXPECT_EQ(kept.front().column[0], 4);
}

// Damaged lines are skipped one by one; the good ones around them stay.
TEST(TrombelaListMappingStore, DamagedLinesAreSkipped) {
    const std::string bytes =
        "1\t0 1 2 3 4\tA\tB\r\n"
        "2\t0 1 2 3 4\tnewer version\r\n"
        "1\t0 1 2 3\tfour columns\r\n"
        "1\t0 1 2 3 -2\tbad none\r\n"
        "1\t0 1 2 3 4x\tjunk\r\n"
        "1\t0 1 2 3 4\tbad \\q escape\r\n"
        "1\t0 1 2 3 4\ttrailing \\\r\n"
        "1\t9999 1 2 3 4\ttoo many digits\r\n"
        "1\t4 3 2 1 0\tA\tB\r\n"  // the same header again: the first one counts
        "\r\n"
        "1\t-1 -1 -1 -1 0\tC\n";
    const auto back = ParseMappings(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].header, L"A\tB");
    EXPECT_EQ(back[0].column, (std::array<int, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(back[1].header, L"C");
    EXPECT_TRUE(ParseMappings("").empty());
    EXPECT_TRUE(ParseMappings(std::string("1\t0 1 2 3 4\tA\0", 14)).empty());  // not a text file
}

}  // namespace
}  // namespace trombela
