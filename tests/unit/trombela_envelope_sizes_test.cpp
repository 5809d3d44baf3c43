/*
 * Checks the fixed list of six envelope sizes and how each matches printer paper. Sizes are in
 * tenths of a millimetre, so DL's 110×220 mm is 1100×2200. They also cover the eight-byte record
 * that stores the chosen size and the file beside a profile that holds it. Decoding accepts later
 * record versions, turns unknown size ids into 0, and throws RecordSizeError or RecordFormatError
 * for short or foreign bytes.
 */
#include "trombela/cp1250.h"
#include "trombela/envelope_sizes.h"

#include <gtest/gtest.h>

namespace trombela {
namespace {

TEST(TrombelaEnvelopeSizes, TheListAsOffered) {
    struct Case {
        std::uint8_t id;
        const wchar_t* name;
        std::int32_t short_side, long_side;
        std::int16_t paper;
    } const cases[] = {
        {1, L"DL 110\x00D7" L"220 mm", 1100, 2200, 27},
        {2, L"C5 162\x00D7" L"229 mm", 1620, 2290, 28},
        {3, L"C6 114\x00D7" L"162 mm", 1140, 1620, 31},
        {4, L"C4 229\x00D7" L"324 mm", 2290, 3240, 30},
        {5, L"B4 250\x00D7" L"353 mm", 2500, 3530, 33},
        {6, L"US #10 105\x00D7" L"241 mm", 1048, 2413, 20},
    };
    // The table must hold exactly six entries. FindEnvelopeSize returns a pointer into that same
    // table, so the addresses are compared.
    ASSERT_EQ(EnvelopeSizes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const EnvelopeSize& s = EnvelopeSizes()[i];
        EXPECT_EQ(s.id, cases[i].id);
        EXPECT_EQ(Cp1250ToWide(s.name), cases[i].name);
        EXPECT_EQ(s.short_side, cases[i].short_side);
        EXPECT_EQ(s.long_side, cases[i].long_side);
        EXPECT_EQ(s.paper, cases[i].paper);
        EXPECT_EQ(FindEnvelopeSize(s.id), &s);
    }
    // kNoEnvelopeSize and any id past 6 find nothing.
    EXPECT_EQ(FindEnvelopeSize(kNoEnvelopeSize), nullptr);
    EXPECT_EQ(FindEnvelopeSize(7), nullptr);
    EXPECT_EQ(FindEnvelopeSize(255), nullptr);
}

TEST(TrombelaEnvelopeSizes, PageAndPaperMatching) {
    const EnvelopeSize& dl = *FindEnvelopeSize(1);
    // Landscape puts the long side across, so DL is 2200 wide; portrait swaps it.
    EXPECT_EQ(EnvelopePage(dl, true).width, 2200);
    EXPECT_EQ(EnvelopePage(dl, true).height, 1100);
    EXPECT_EQ(EnvelopePage(dl, false).width, 1100);
    EXPECT_EQ(EnvelopePage(dl, false).height, 2200);
    struct Case {
        std::int32_t w, h;
        bool is_dl;
    } const cases[] = {
        {1100, 2200, true}, {2200, 1100, true}, {1101, 2209, true},  {1090, 2210, true},
        {1089, 2200, false}, {1100, 2211, false}, {2100, 2970, false}, {0, 0, false},
    };
    // Either orientation matches within 10 tenths of a millimetre on each side. 1090 and 2210
    // still match DL, while 1089 and 2211 do not.
    for (const auto& c : cases) EXPECT_EQ(PaperIsEnvelope(dl, c.w, c.h), c.is_dl) << c.w << "x" << c.h;
    // The printer's own #10 envelope is 297 x 684 points.
    EXPECT_TRUE(PaperIsEnvelope(*FindEnvelopeSize(6), 1048, 2413));
}

TEST(TrombelaEnvelopeSizes, ThePrintersPaperForAnEnvelope) {
    const std::vector<PrinterPaper> papers = {
        {9, 2100, 2970}, {27, 1100, 2200}, {42, 2500, 3530}, {31, 1000, 1000}, {300, 1141, 1619}};
    struct Case {
        std::uint8_t id;
        int code;
    } const cases[] = {
        {1, 27},   // DL under its own number
        {5, 42},   // B4 envelope on the ISO B4 sheet of the same size
        {3, 300},  // C6: the printer lists 31 at another size; a custom entry of C6's size is taken
        {2, -1},   // C5 not offered
    };
    // A printer code is taken only if its paper has the envelope's size. Code 31 is listed at
    // 1000×1000, so C6 goes to custom entry 300 at 1141×1619, which is within tolerance. B4 finds
    // code 42 by size alone, and C5 gets -1.
    for (const auto& c : cases) EXPECT_EQ(PaperForEnvelope(*FindEnvelopeSize(c.id), papers), c.code) << int(c.id);
    EXPECT_EQ(PaperForEnvelope(*FindEnvelopeSize(1), {}), -1);
}

TEST(TrombelaEnvelopeSizes, RecordBytes) {
    // The record is "TKOP", version 1, the size id, then two zero bytes.
    EXPECT_EQ(EncodeEnvelopeSize({}), (Bytes{'T', 'K', 'O', 'P', 1, 0, 0, 0}));
    EXPECT_EQ(EncodeEnvelopeSize({4}), (Bytes{'T', 'K', 'O', 'P', 1, 4, 0, 0}));
    // A number the program does not know is not stored.
    EXPECT_EQ(EncodeEnvelopeSize({9}), (Bytes{'T', 'K', 'O', 'P', 1, 0, 0, 0}));
    // Every id from 0 to kEnvelopeSizeCount survives encoding and decoding.
    for (std::uint8_t id = 0; id <= kEnvelopeSizeCount; ++id)
        EXPECT_EQ(DecodeEnvelopeSize(EncodeEnvelopeSize({id})).size, id);
}

TEST(TrombelaEnvelopeSizes, DecodingForeignAndLaterRecords) {
    struct Case {
        Bytes bytes;
        int size;  // -1: size error, -2: not this record
    } const cases[] = {
        {{'T', 'K', 'O', 'P', 1, 2, 0, 0}, 2},
        {{'T', 'K', 'O', 'P', 2, 6, 9, 9, 1, 2, 3}, 6},  // a later version with more bytes
        {{'T', 'K', 'O', 'P', 1, 7, 0, 0}, 0},           // a size this program does not know
        {{'T', 'K', 'O', 'P', 1, 255, 0, 0}, 0},
        {{'T', 'K', 'O', 'P', 1, 2, 0}, -1},
        {{}, -1},
        {{'t', 'K', 'O', 'P', 1, 2, 0, 0}, -2},
        {{'T', 'K', 'O', 'P', 0, 2, 0, 0}, -2},
        {Bytes(8, 0), -2},
    };
    // The length is checked before the tag: empty input throws RecordSizeError, not
    // RecordFormatError. A lowercase 't', version 0 or all zeros is a foreign record. Version 2
    // with extra bytes decodes, and unknown ids such as 7 and 255 decode as 0.
    for (const auto& c : cases) {
        if (c.size == -1) {
            EXPECT_THROW(DecodeEnvelopeSize(c.bytes), RecordSizeError);
        } else if (c.size == -2) {
            EXPECT_THROW(DecodeEnvelopeSize(c.bytes), RecordFormatError);
        } else {
            EXPECT_EQ(DecodeEnvelopeSize(c.bytes).size, c.size);
        }
    }
}

TEST(TrombelaEnvelopeSizes, FileBesideAProfile) {
    // ".roz" is appended to the whole profile name, so the profile's extension stays and "a.pro"
    // and "a.txt" get different files.
    EXPECT_EQ(EnvelopeSizeFileFor(L"C:\\Koperty\\biuro.pro"), L"C:\\Koperty\\biuro.pro.roz");
    EXPECT_EQ(EnvelopeSizeFileFor(L"C:\\Koperty\\biuro"), L"C:\\Koperty\\biuro.roz");
    EXPECT_NE(EnvelopeSizeFileFor(L"a.pro"), EnvelopeSizeFileFor(L"a.txt"));
}

}  // namespace
}  // namespace trombela
