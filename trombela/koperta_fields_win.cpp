// The window's fields and the records they are stored in. The records hold
// code page 1250; a text with a character that code page lacks is collected
// instead of being stored with a look-alike letter, so the caller can refuse
// the save with a message.
#include "trombela/cp1250.h"
#include "trombela/envelope_sizes.h"
#include "trombela/koperta_form_win.h"
#include "trombela/messages.h"
#include "trombela/polish_texts.h"
#include "trombela/user_error.h"

namespace trombela {
namespace {

// A text as its field stores it: cut to the field's capacity (one byte per
// character in this code page), so only what is kept has to be storable.
std::string Stored(const std::wstring& text, std::size_t capacity, std::vector<std::wstring>& unstorable) {
    std::optional<std::string> bytes = WideToCp1250(text.substr(0, capacity));
    if (!bytes) {
        unstorable.push_back(text);
        return {};
    }
    return *bytes;
}

}  // namespace

SettingsRecord Tkoperta_f::SettingsFromWindow(std::vector<std::wstring>& unstorable) const {
    SettingsRecord r;
    for (int i = 0; i < 4; ++i) {
        r.sender[i] = Stored(n[i].Text(), kSenderLineCapacity, unstorable);
        r.recipient_left[i] = Stored(l[i].Text(), kOffsetCapacity, unstorable);
        r.recipient_top[i] = Stored(g[i].Text(), kOffsetCapacity, unstorable);
    }
    r.spacing = Stored(od.Text(), kOffsetCapacity, unstorable);
    r.sender_left = Stored(l_n.Text(), kSenderOffsetCapacity, unstorable);
    r.sender_top = Stored(g_n.Text(), kSenderOffsetCapacity, unstorable);
    return r;
}

void Tkoperta_f::ShowSettings(const SettingsRecord& r) {
    for (int i = 0; i < 4; ++i) {
        n[i].SetText(Cp1250ToWide(r.sender[i]));
        l[i].SetText(Cp1250ToWide(r.recipient_left[i]));
        g[i].SetText(Cp1250ToWide(r.recipient_top[i]));
    }
    od.SetText(Cp1250ToWide(r.spacing));
    l_n.SetText(Cp1250ToWide(r.sender_left));
    g_n.SetText(Cp1250ToWide(r.sender_top));
}

// A picture path cut to the field would name another file, so a longer one
// is refused rather than stored.
LogoRecord Tkoperta_f::LogoFromWindow(std::vector<std::wstring>& unstorable) const {
    const std::wstring path = nazwa.Text();
    if (path.size() > kLogoPathCapacity) throw UserError(PathTooLongMessage(path));
    return {Stored(path, kLogoPathCapacity, unstorable), Stored(l_log.Text(), kOffsetCapacity, unstorable),
            Stored(g_log.Text(), kOffsetCapacity, unstorable)};
}

std::string Tkoperta_f::AddressFormFromWindow(std::vector<std::wstring>& unstorable) const {
    return Stored(o[0].Text(), kAddressFormCapacity, unstorable);
}

void Tkoperta_f::ShowLogo(const LogoRecord& r) {
    nazwa.SetText(Cp1250ToWide(r.path));
    l_log.SetText(Cp1250ToWide(r.left));
    g_log.SetText(Cp1250ToWide(r.top));
}

int Tkoperta_f::CheckedSize() const {
    for (int k = 0; k < 4; ++k)
        if (RadioButtons[k].Checked()) return k + 1;
    return 0;
}

OptionsRecord Tkoperta_f::OptionsFromWindow() const {
    return {std::uint8_t(CheckedSize()), std::uint8_t(logo.Checked() ? 1 : 0),
            std::uint8_t(poziomo.Checked() ? 1 : 0)};
}

void Tkoperta_f::ApplyOptions(const OptionsRecord& r) {
    if (r.size >= 1 && r.size <= 4) CheckSize(r.size);
    // Values other than 0 and 1 leave the boxes as they are.
    if (r.print_logo <= 1) logo.SetChecked(r.print_logo == 1);
    if (r.landscape <= 1) poziomo.SetChecked(r.landscape == 1);
}

void Tkoperta_f::CheckSize(int size) {
    for (int k = 0; k < 4; ++k) RadioButtons[k].SetChecked(k + 1 == size);
    Label7.SetText(Cp1250ToWide(texts::kRozmiarPrefix) + l[size - 1].Text() + L"X" + g[size - 1].Text());
}

void Tkoperta_f::RadioButton1Click() { CheckSize(1); }
void Tkoperta_f::RadioButton2Click() { CheckSize(2); }
void Tkoperta_f::RadioButton3Click() { CheckSize(3); }
void Tkoperta_f::RadioButton4Click() { CheckSize(4); }

// The list holds "papier drukarki" and then the named sizes in list order.
std::uint8_t Tkoperta_f::EnvelopeSizeFromWindow() const {
    const int index = ComboBox1.Selected();
    if (index < 1 || index > int(kEnvelopeSizeCount)) return kNoEnvelopeSize;
    return EnvelopeSizes()[index - 1].id;
}

void Tkoperta_f::ShowEnvelopeSize(std::uint8_t size) {
    int index = 0;
    for (std::size_t i = 0; i < EnvelopeSizes().size(); ++i)
        if (EnvelopeSizes()[i].id == size) index = int(i) + 1;
    ComboBox1.Select(index);
}

// Envelopes are addressed along their long side, so choosing one turns the
// page: the landscape box is ticked, and stays the user's to clear for a
// printer that feeds envelopes the other way round.
void Tkoperta_f::ComboBox1Change() {
    if (EnvelopeSizeFromWindow() != kNoEnvelopeSize) poziomo.SetChecked(true);
}

// What every reading of settings starts from: size 1, both boxes clear, no
// picture, the printer's own paper.
void Tkoperta_f::ClearWindowForSettings() {
    CheckSize(1);
    poziomo.SetChecked(false);
    logo.SetChecked(false);
    Image2.SetPicture(Picture());
    Image3.SetPicture(Picture());
    ShowEnvelopeSize(kNoEnvelopeSize);
}

}  // namespace trombela
