#include "trombela/cp1250.h"

#include <gtest/gtest.h>

namespace trombela {
namespace {

TEST(TrombelaCp1250, PolishLettersBothWays) {
    struct Case {
        const char* bytes;
        const wchar_t* text;
    } const cases[] = {
        {"", L""},
        {"Koperta 12", L"Koperta 12"},
        {"\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", L"\x0104\x0106\x0118\x0141\x0143\x00D3\x015A\x0179\x017B"},
        {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", L"\x0105\x0107\x0119\x0142\x0144\x00F3\x015B\x017A\x017C"},
        {"\x80 \x84\x94 \x96 \xD7", L"\x20AC \x201E\x201D \x2013 \x00D7"},  // € „” – ×
        {"\xFA\xE9\xE1\xFC", L"\x00FA\x00E9\x00E1\x00FC"},                   // úéáü are in the code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1250ToWide(c.bytes), c.text) << c.bytes;
        const auto back = WideToCp1250(c.text);
        ASSERT_TRUE(back.has_value()) << c.bytes;
        EXPECT_EQ(*back, c.bytes);
        EXPECT_EQ(UnstorableCharacters(c.text), L"");
    }
}

// Every byte stands for one character and comes back as itself, the five
// unassigned ones included, so a record read into the window and saved
// unchanged keeps its bytes.
TEST(TrombelaCp1250, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::wstring wide = Cp1250ToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98}) EXPECT_EQ(wide[b], wchar_t(b));
    const auto back = WideToCp1250(wide);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

// Letters the code page lacks are reported, never replaced by look-alikes.
TEST(TrombelaCp1250, CharactersOutsideTheCodePageAreRefused) {
    struct Case {
        std::wstring text;
        std::wstring unstorable;
    } const cases[] = {
        {L"N\x00FA\x00F1" L"ez", L"\x00F1"},                   // Núñez: ñ
        {L"\x00F1\x00F1\x00C5\x00F1", L"\x00F1\x00C5"},        // each once, in order
        {L"Caf\x00E8", L"\x00E8"},                             // è
        {L"\x65E5\x672C", L"\x65E5\x672C"},
        {L"a\x0080" L"b", L"\x0080"},                          // not the byte 0x80 (that is €)
        {std::wstring(L"x") + wchar_t(0xD83D) + wchar_t(0xDE00), std::wstring() + wchar_t(0xD83D) + wchar_t(0xDE00)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WideToCp1250(c.text).has_value());
        EXPECT_EQ(UnstorableCharacters(c.text), c.unstorable);
    }
}

}  // namespace
}  // namespace trombela
