// The envelope program's stored records from arbitrary bytes: every decoder
// either refuses the bytes with its own error or gives a record that encodes
// to bytes it decodes to again unchanged; stored texts convert to UTF-16 and
// back to the very same bytes; and the numbers and positions taken from the
// decoded texts stay defined whatever the texts say.
#include "trombela/cp1250.h"
#include "trombela/data_folder.h"
#include "trombela/envelope_sizes.h"
#include "trombela/font_record.h"
#include "trombela/number_text.h"
#include "trombela/print_geometry.h"
#include "trombela/records.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace trombela;

// A failed check aborts, which the fuzzer records as a crash.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Texts come back as the bytes they were.
void Text(const std::string& stored) {
    // Any byte string must survive CP1250 to UTF-16 and back byte for byte, and none of its
    // characters may be reported as unstorable.
    const auto back = WideToCp1250(Cp1250ToWide(stored));
    Check(back.has_value() && *back == stored);
    Check(UnstorableCharacters(Cp1250ToWide(stored)).empty());
}

// Compares every field that encoding carries, so a round trip that changes any of them fails.
bool Same(const SettingsRecord& a, const SettingsRecord& b) {
    return a.sender == b.sender && a.recipient_left == b.recipient_left && a.recipient_top == b.recipient_top &&
           a.spacing == b.spacing && a.sender_left == b.sender_left && a.sender_top == b.sender_top;
}

bool Same(const LogoRecord& a, const LogoRecord& b) {
    return a.path == b.path && a.left == b.left && a.top == b.top;
}

bool Same(const OptionsRecord& a, const OptionsRecord& b) {
    return a.size == b.size && a.print_logo == b.print_logo && a.landscape == b.landscape;
}

// The decoded texts as the window would print them.
void Print(const SettingsRecord& s, const LogoRecord& logo) {
    for (const std::string& t : s.sender) Text(t);
    // One layout is made per envelope size. The spacing and sender values are shared, and the
    // recipient position is taken from slot k.
    for (std::size_t k = 0; k < SettingsRecord::kSizes; ++k) {
        EnvelopeInput in;
        in.spacing = TextToNumber(s.spacing);
        in.sender_left = TextToNumber(s.sender_left);
        in.sender_top = TextToNumber(s.sender_top);
        in.recipient_left = TextToNumber(s.recipient_left[k]);
        in.recipient_top = TextToNumber(std::wstring_view(Cp1250ToWide(s.recipient_top[k])));
        // The horizontal and vertical resolutions differ, so the two axes are scaled by different
        // factors.
        in.dpi_x = 600;
        in.dpi_y = 300;
        LayoutEnvelope(in);
    }
    Text(logo.path);
    LogoRect(TextToNumber(logo.left), TextToNumber(logo.top), 100, 50);
}

// Returns true only for the two record errors and false when decoding returns. Any other exception
// is not caught and ends the run as a crash.
template <class Decode>
bool Refused(Decode decode) {
    try {
        decode();
        return false;
    } catch (const RecordSizeError&) {
        return true;
    } catch (const RecordFormatError&) {
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes b(data, data + size);
    // The whole input, whatever it holds, must pass the text round trip.
    Text(std::string(b.begin(), b.end()));

    // Each block follows one rule: if the decoder accepts the bytes, the input must be at least
    // that record's size. An input one byte short of kLocationRecordSize that decodes aborts the
    // run.
    if (!Refused([&] {
            const LocationRecord r = DecodeLocation(b);
            const LocationRecord again = DecodeLocation(EncodeLocation(r));
            Check(again.kind == r.kind && again.first == r.first && again.second == r.second);
            ResolveDataFolder(L"C:\\start", r);
        }))
        Check(size >= kLocationRecordSize);
    if (!Refused([&] {
            const SettingsRecord r = DecodeSettings(b);
            Check(Same(DecodeSettings(EncodeSettings(r)), r));
            // The empty logo makes Print also take an empty path and zero-length number texts.
            Print(r, {});
        }))
        Check(size >= kSettingsRecordSize);
    if (!Refused([&] {
            const LogoRecord r = DecodeLogo(b);
            Check(Same(DecodeLogo(EncodeLogo(r)), r));
        }))
        Check(size >= kLogoRecordSize);
    if (!Refused([&] {
            const OptionsRecord r = DecodeOptions(b);
            Check(Same(DecodeOptions(EncodeOptions(r)), r));
        }))
        Check(size >= kOptionsRecordSize);
    if (!Refused([&] {
            const std::string form = DecodeAddressForm(b);
            Check(DecodeAddressForm(EncodeAddressForm(form)) == form);
            Text(form);
        }))
        Check(size >= kAddressFormRecordSize);
    if (!Refused([&] {
            const ProfileRecord r = DecodeProfile(b);
            const ProfileRecord again = DecodeProfile(EncodeProfile(r));
            // A profile is compared through its three parts with the same helpers the single
            // records use.
            Check(Same(again.settings, r.settings) && Same(again.logo, r.logo) && Same(again.options, r.options));
            Print(r.settings, r.logo);
        }))
        Check(size >= kProfileRecordSize);
    if (!Refused([&] {
            const PrintFont f = DecodeFont(b);
            const PrintFont again = DecodeFont(EncodeFont(f));
            Check(again.colour == f.colour && again.face == f.face && again.size == f.size && again.style == f.style);
            FontHeight(f.size, 600);
        }))
        Check(size >= kFontRecordSize);
    if (!Refused([&] {
            const EnvelopeSizeRecord r = DecodeEnvelopeSize(b);
            // A decoded size is either the no-size marker or one found in the size table.
            Check(r.size == kNoEnvelopeSize || FindEnvelopeSize(r.size) != nullptr);
            Check(DecodeEnvelopeSize(EncodeEnvelopeSize(r)).size == r.size);
        }))
        Check(size >= kEnvelopeSizeRecordSize);
    return 0;
}
