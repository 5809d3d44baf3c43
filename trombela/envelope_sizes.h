// Named envelope sizes. The four recipient positions stay as they always
// were; a named size adds what the positions cannot say: the paper the job is
// printed on. The choice is kept in a record file of its own beside the
// settings it belongs to (the default settings' folder, or beside a profile
// file), so the existing record files keep their exact layout and a program
// that does not know the new file reads them as before.
#pragma once
#include "trombela/records.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace trombela {

struct EnvelopeSize {
    std::uint8_t id;          // as stored, 1..6
    const char* name;         // as listed, code page 1250
    std::int32_t short_side;  // tenths of a millimetre
    std::int32_t long_side;
    std::int16_t paper;       // the system's paper number for this envelope
};

inline constexpr std::uint8_t kNoEnvelopeSize = 0;  // the printer's own paper
inline constexpr std::size_t kEnvelopeSizeCount = 6;

// In list order: DL, C5, C6, C4, B4, US #10.
const std::array<EnvelopeSize, kEnvelopeSizeCount>& EnvelopeSizes();
// Null for kNoEnvelopeSize and for numbers this program does not know.
const EnvelopeSize* FindEnvelopeSize(std::uint8_t id);

// The page as it lies for the job, tenths of a millimetre: with the landscape
// box set the long side runs across, the way an envelope is addressed.
struct PaperSize {
    std::int32_t width = 0, height = 0;
};
PaperSize EnvelopePage(const EnvelopeSize& size, bool landscape);

// Whether a paper of width x height tenths of a millimetre, either way round,
// is this envelope within a millimetre.
bool PaperIsEnvelope(const EnvelopeSize& size, std::int32_t width, std::int32_t height);

// A paper a printer offers: its number and its size in tenths of a
// millimetre, as the printer lists it.
struct PrinterPaper {
    std::int16_t code = 0;
    std::int32_t width = 0, height = 0;
};

// The printer's paper for an envelope: the envelope's own paper number when
// the printer lists it at the envelope's size, else any paper it lists at
// that size (an ISO B4 sheet for a B4 envelope, say); -1 when it lists none.
int PaperForEnvelope(const EnvelopeSize& size, const std::vector<PrinterPaper>& papers);

// Raised for a file that is long enough but is not the record it should be.
class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The envelope size record, 8 bytes: "TKOP", a version byte (1), the size
// number (0 = the printer's paper, 1..6 the list above), two zero bytes.
// Later versions keep these bytes and may add more; a size number this
// program does not know reads as the printer's paper.
struct EnvelopeSizeRecord {
    std::uint8_t size = kNoEnvelopeSize;
};
constexpr std::size_t kEnvelopeSizeRecordSize = 8;
Bytes EncodeEnvelopeSize(const EnvelopeSizeRecord& r);
EnvelopeSizeRecord DecodeEnvelopeSize(const Bytes& b);

// The envelope size file of a profile: its whole file name with ".roz"
// added ("biuro.pro" keeps "biuro.pro.roz"), so two profiles never share one.
std::wstring EnvelopeSizeFileFor(const std::wstring& profile_path);

}  // namespace trombela
