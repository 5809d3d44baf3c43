/*
 * Holds the fixed table of named envelopes and answers questions about it: lookup by stored
 * number, the page for either orientation, and which of a printer's papers matches an envelope
 * within a millimetre. It also encodes and decodes the 8-byte size record, where a number not in
 * the table reads and writes as the printer's own paper.
 */
#include "trombela/envelope_sizes.h"

#include <cstdlib>

namespace trombela {
namespace {

constexpr char kMagic[4] = {'T', 'K', 'O', 'P'};
constexpr std::uint8_t kVersion = 1;
constexpr std::int32_t kOneMillimetre = 10;

// The paper numbers of the system's printer interface.
constexpr std::int16_t kPaperEnv10 = 20;
constexpr std::int16_t kPaperEnvDl = 27;
constexpr std::int16_t kPaperEnvC5 = 28;
constexpr std::int16_t kPaperEnvC4 = 30;
constexpr std::int16_t kPaperEnvC6 = 31;
constexpr std::int16_t kPaperEnvB4 = 33;

// US #10 is 4 1/8 x 9 1/2 inches; the list names it in whole millimetres.
constexpr std::array<EnvelopeSize, kEnvelopeSizeCount> kSizes = {{
    {1, "DL 110\xD7" "220 mm", 1100, 2200, kPaperEnvDl},
    {2, "C5 162\xD7" "229 mm", 1620, 2290, kPaperEnvC5},
    {3, "C6 114\xD7" "162 mm", 1140, 1620, kPaperEnvC6},
    {4, "C4 229\xD7" "324 mm", 2290, 3240, kPaperEnvC4},
    {5, "B4 250\xD7" "353 mm", 2500, 3530, kPaperEnvB4},
    {6, "US #10 105\xD7" "241 mm", 1048, 2413, kPaperEnv10},
}};

}  // namespace

const std::array<EnvelopeSize, kEnvelopeSizeCount>& EnvelopeSizes() { return kSizes; }

const EnvelopeSize* FindEnvelopeSize(std::uint8_t id) {
    for (const auto& s : kSizes)
        if (s.id == id) return &s;
    return nullptr;
}

PaperSize EnvelopePage(const EnvelopeSize& size, bool landscape) {
    // Landscape puts the long side across, so DL gives 2200 x 1100 and portrait gives 1100 x 2200.
    if (landscape) return {size.long_side, size.short_side};
    return {size.short_side, size.long_side};
}

bool PaperIsEnvelope(const EnvelopeSize& size, std::int32_t width, std::int32_t height) {
    // The values are widened to 64 bits before subtracting. For DL a paper of 1099 x 2209 matches,
    // with differences of 1 and 9; 1100 x 2212 does not, since 12 exceeds 10.
    auto near = [](std::int64_t a, std::int64_t b) { return std::llabs(a - b) <= kOneMillimetre; };
    return (near(width, size.short_side) && near(height, size.long_side)) ||
           (near(width, size.long_side) && near(height, size.short_side));
}

int PaperForEnvelope(const EnvelopeSize& size, const std::vector<PrinterPaper>& papers) {
    // The first pass prefers the envelope's own paper number; the second takes the first paper of
    // matching size in the printer's list order.
    for (const PrinterPaper& p : papers)
        if (p.code == size.paper && PaperIsEnvelope(size, p.width, p.height)) return p.code;
    for (const PrinterPaper& p : papers)
        if (PaperIsEnvelope(size, p.width, p.height)) return p.code;
    return -1;
}

Bytes EncodeEnvelopeSize(const EnvelopeSizeRecord& r) {
    Bytes b(kEnvelopeSizeRecordSize, 0);
    for (std::size_t i = 0; i < sizeof kMagic; ++i) b[i] = static_cast<std::uint8_t>(kMagic[i]);
    b[4] = kVersion;
    // An unknown number is written as 0, so a file never holds a size that reads back differently.
    b[5] = FindEnvelopeSize(r.size) ? r.size : kNoEnvelopeSize;
    return b;
}

EnvelopeSizeRecord DecodeEnvelopeSize(const Bytes& b) {
    if (b.size() < kEnvelopeSizeRecordSize) throw RecordSizeError(kEnvelopeSizeRecordSize, b.size());
    for (std::size_t i = 0; i < sizeof kMagic; ++i)
        if (b[i] != static_cast<std::uint8_t>(kMagic[i])) throw RecordFormatError("not an envelope size record");
    // Any nonzero version is accepted and only bytes 0 to 5 are read, so a longer record of a
    // later version still decodes.
    if (b[4] == 0) throw RecordFormatError("envelope size record of version 0");
    EnvelopeSizeRecord r;
    r.size = FindEnvelopeSize(b[5]) ? b[5] : kNoEnvelopeSize;
    return r;
}

std::wstring EnvelopeSizeFileFor(const std::wstring& profile_path) { return profile_path + L".roz"; }

}  // namespace trombela
