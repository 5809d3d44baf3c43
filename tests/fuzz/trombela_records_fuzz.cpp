// trombela's record decoding over any bytes: every stored record kind is
// decoded from the same buffer, as a damaged or foreign file would be read.
#include "trombela/font_record.h"
#include "trombela/records.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trombela;
    const Bytes bytes(data, data + size);
    auto attempt = [&](auto decode) {
        try {
            (void)decode(bytes);
        } catch (const RecordSizeError&) {
            // A file shorter than its record: the program reports it.
        }
    };
    attempt(DecodeLocation);
    attempt(DecodeSettings);
    attempt(DecodeLogo);
    attempt(DecodeOptions);
    attempt(DecodeAddressForm);
    attempt(DecodeProfile);
    attempt(DecodeFont);
    return 0;
}
