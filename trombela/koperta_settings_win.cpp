// Start-up and the handlers that move settings between the window and the
// stored files: defaults, profiles, help, the print font and exit. Every
// file access goes through the checked record I/O.
//
// Reading settings (start-up, "Czytaj ustalenia domyślne") reads each record
// on its own: one damaged or unreadable file is reported, and the others are
// still read. What could not be read is remembered (stored_record.h), so a
// save or the exit never writes the window's empty fields over it.
#include "trombela/control_ids.h"
#include "trombela/cp1250.h"
#include "trombela/data_folder.h"
#include "trombela/envelope_sizes.h"
#include "trombela/koperta_form_win.h"
#include "trombela/messages.h"
#include "trombela/polish_texts.h"
#include "trombela/record_io_win.h"
#include "trombela/user_error.h"

namespace trombela {
namespace {

std::wstring CurrentDirectory() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    dir.resize(GetCurrentDirectoryW(n, dir.data()));
    return dir;
}

void AddError(std::wstring& errors, const std::wstring& message) {
    if (!errors.empty()) errors += L"\n\n";
    errors += message;
}

// Reads one record into the window. On failure the error is noted and the
// record is marked unreadable with what the window shows for it instead.
void LoadRecord(StoredRecord& state, const std::function<Bytes()>& read,
                const std::function<void(const Bytes&)>& show, const std::function<Bytes()>& shown,
                std::wstring& errors) {
    try {
        show(read());
        state.Read();
    } catch (const InOutError& e) {
        AddError(errors, InOutErrorMessage(e.code(), e.path()));
        try {
            state.Unreadable(shown());
        } catch (const UserError&) {
            // The window holds what no record can: any change is a change.
            state.Unreadable({});
        }
    }
}

void WriteIfAllowed(StoredRecord& state, const std::wstring& path, const Bytes& record) {
    if (!state.MayWrite(record)) return;
    WriteRecord(path, record);
    state.Written();
}

}  // namespace

std::wstring Tkoperta_f::DataPath(const char* name) const { return DataFilePath(data_folder_, name); }

void Tkoperta_f::MakeDataFolderCurrent() {
    // An empty data folder is the root of the current drive.
    const std::wstring folder = data_folder_.empty() ? L"\\" : data_folder_ + L"\\";
    SetCurrentDirectoryW(folder.c_str());
}

void Tkoperta_f::FormCreate() {
    const std::wstring start = WithoutTrailingBackslash(CurrentDirectory());
    data_folder_ = start;
    std::wstring errors;
    try {
        const Bytes location =
            ReadOrCreateRecord(DataFilePath(start, kLocationFile), EncodeLocation(InitialLocation(start)));
        data_folder_ = ResolveDataFolder(start, DecodeLocation(location));
    } catch (const InOutError& e) {
        AddError(errors, InOutErrorMessage(e.code(), e.path()));
    }
    font_f_.SetFolder(data_folder_);

    ClearWindowForSettings();
    Panel3.SetVisible(false);
    for (Edit* e : {&n[0], &n[1], &n[2], &n[3], &o[0], &o[1], &o[2], &o[3], &o[4], &l[0], &l[1], &l[2],
                    &l[3], &g[0], &g[1], &g[2], &g[3], &od, &l_n, &g_n, &l_log, &g_log, &nazwa})
        e->SetText(L"");

    std::vector<std::wstring> ignored;
    LoadRecord(
        logo_state_, [&] { return ReadOrCreateRecord(DataPath(kLogoFile), EncodeLogo({})); },
        [&](const Bytes& b) { ShowLogo(DecodeLogo(b)); }, [&] { return EncodeLogo(LogoFromWindow(ignored)); },
        errors);
    LoadRecord(
        settings_state_,
        [&] { return ReadOrCreateRecord(DataPath(kSettingsFile), EncodeSettings(DefaultSettings())); },
        [&](const Bytes& b) { ShowSettings(DecodeSettings(b)); },
        [&] { return EncodeSettings(SettingsFromWindow(ignored)); }, errors);
    CheckSize(1);
    LoadRecord(
        options_state_, [&] { return ReadOrCreateRecord(DataPath(kOptionsFile), EncodeOptions({})); },
        [&](const Bytes& b) { ApplyOptions(DecodeOptions(b)); }, [&] { return EncodeOptions(OptionsFromWindow()); },
        errors);
    // The named envelope size is only read when its file is there: settings
    // stored before it existed print on the printer's paper, as they did.
    ReadEnvelopeSize(DataPath(kEnvelopeSizeFile), &size_state_, errors);
    LoadLogoPicture();
    UpdateLogoEnabled();
    LoadRecord(
        form_state_, [&] { return ReadOrCreateRecord(DataPath(kAddressFormFile), EncodeAddressForm("")); },
        [&](const Bytes& b) { o[0].SetText(Cp1250ToWide(DecodeAddressForm(b))); },
        [&] { return EncodeAddressForm(AddressFormFromWindow(ignored)); }, errors);
    SetCaption(Cp1250ToWide(texts::kCaptionDefault));
    if (!errors.empty()) ErrorBox(hwnd_, errors);
}

void Tkoperta_f::ReadEnvelopeSize(const std::wstring& path, StoredRecord* state, std::wstring& errors) {
    ShowEnvelopeSize(kNoEnvelopeSize);
    if (!FileExists(path)) {
        if (state) state->Read();
        return;
    }
    try {
        try {
            ShowEnvelopeSize(DecodeEnvelopeSize(ReadRecord(path, kEnvelopeSizeRecordSize)).size);
        } catch (const RecordFormatError&) {
            throw InOutError(ERROR_INVALID_DATA, path);
        }
        if (state) state->Read();
    } catch (const InOutError& e) {
        AddError(errors, InOutErrorMessage(e.code(), e.path()));
        if (state) state->Unreadable(EncodeEnvelopeSize({EnvelopeSizeFromWindow()}));
    }
}

void Tkoperta_f::SpeedButton2Click() {
    // Every text is checked before anything is written, so a refused save
    // leaves all the files as they were.
    std::vector<std::wstring> unstorable;
    const Bytes settings = EncodeSettings(SettingsFromWindow(unstorable));
    const Bytes logo_record = EncodeLogo(LogoFromWindow(unstorable));
    if (!unstorable.empty()) throw UserError(UnstorableTextMessage(unstorable));
    WriteIfAllowed(settings_state_, DataPath(kSettingsFile), settings);
    WriteIfAllowed(logo_state_, DataPath(kLogoFile), logo_record);
    WriteIfAllowed(options_state_, DataPath(kOptionsFile), EncodeOptions(OptionsFromWindow()));
    WriteIfAllowed(size_state_, DataPath(kEnvelopeSizeFile), EncodeEnvelopeSize({EnvelopeSizeFromWindow()}));
    UpdateLogoEnabled();
}

void Tkoperta_f::SpeedButton12Click() {
    if (!Ask(texts::kWczytacDomyslne)) return;
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    std::wstring errors;
    ReadDefaults(errors);
    if (!errors.empty()) ErrorBox(hwnd_, errors);
}

void Tkoperta_f::ReadDefaults(std::wstring& errors) {
    ClearWindowForSettings();
    std::vector<std::wstring> ignored;
    LoadRecord(
        options_state_, [&] { return ReadRecord(DataPath(kOptionsFile), kOptionsRecordSize); },
        [&](const Bytes& b) { ApplyOptions(DecodeOptions(b)); }, [&] { return EncodeOptions(OptionsFromWindow()); },
        errors);
    LoadRecord(
        logo_state_, [&] { return ReadRecord(DataPath(kLogoFile), kLogoRecordSize); },
        [&](const Bytes& b) { ShowLogo(DecodeLogo(b)); }, [&] { return EncodeLogo(LogoFromWindow(ignored)); },
        errors);
    LoadRecord(
        settings_state_, [&] { return ReadRecord(DataPath(kSettingsFile), kSettingsRecordSize); },
        [&](const Bytes& b) { ShowSettings(DecodeSettings(b)); },
        [&] { return EncodeSettings(SettingsFromWindow(ignored)); }, errors);
    ReadEnvelopeSize(DataPath(kEnvelopeSizeFile), &size_state_, errors);
    // The stored size stays checked; its label shows the offsets just read.
    CheckSize(CheckedSize() ? CheckedSize() : 1);
    LoadLogoPicture();
    UpdateLogoEnabled();
    SetCaption(Cp1250ToWide(texts::kCaptionDefault));
}

void Tkoperta_f::SpeedButton11Click() {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    std::vector<std::wstring> unstorable;
    const ProfileRecord profile{SettingsFromWindow(unstorable), LogoFromWindow(unstorable), OptionsFromWindow()};
    if (!unstorable.empty()) throw UserError(UnstorableTextMessage(unstorable));
    SaveDialog1.InitialDir = DataPath(kProfileFolder);
    if (!SaveDialog1.Execute(hwnd_)) return;
    WriteRecord(SaveDialog1.FileName, EncodeProfile(profile));
    // The named size goes into a file of its own beside the profile.
    WriteRecord(EnvelopeSizeFileFor(SaveDialog1.FileName), EncodeEnvelopeSize({EnvelopeSizeFromWindow()}));
}

void Tkoperta_f::SpeedButton10Click() {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    OpenDialog2.InitialDir = DataPath(kProfileFolder);
    if (!OpenDialog2.Execute(hwnd_)) return;
    const std::wstring path = OpenDialog2.FileName;
    const ProfileRecord profile = DecodeProfile(ReadRecord(path, kProfileRecordSize));
    // The mark of the logo read before goes with its picture.
    logo.SetChecked(false);
    ShowSettings(profile.settings);
    ShowLogo(profile.logo);
    CheckSize(CheckedSize() ? CheckedSize() : 1);
    ApplyOptions(profile.options);
    std::wstring errors;
    ReadEnvelopeSize(EnvelopeSizeFileFor(path), nullptr, errors);
    LoadLogoPicture();
    UpdateLogoEnabled();
    SetCaption(Cp1250ToWide(texts::kCaptionProfilePrefix) + path);
    if (!errors.empty()) ErrorBox(hwnd_, errors);
}

void Tkoperta_f::SpeedButton9Click() {
    Panel3.SetBounds(S({93, 62, 636, 390}));
    Panel3.BringToFront();
    Panel3.SetVisible(true);
}

void Tkoperta_f::SpeedButton8Click() { Panel3.SetVisible(false); }

void Tkoperta_f::SpeedButton3Click() {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    font_f_.ZapiszFonty(hwnd_, kFontFileName);
}

void Tkoperta_f::SpeedButton1Click() {
    if (!Ask(texts::kKoniecPracy)) return;
    if (!StoreFormOfAddress()) return;
    EnableWindow(hwnd_, FALSE);
    ShowWindow(hwnd_, SW_HIDE);
    DestroyWindow(hwnd_);
}

// Stores `o1` on the way out. When that fails (a read-only data folder, a
// text the record cannot hold) the user learns what was not saved and may
// still leave; true when the program is to end.
bool Tkoperta_f::StoreFormOfAddress() {
    std::wstring problem;
    try {
        std::vector<std::wstring> unstorable;
        const Bytes record = EncodeAddressForm(AddressFormFromWindow(unstorable));
        if (!unstorable.empty()) throw UserError(UnstorableTextMessage(unstorable));
        WriteIfAllowed(form_state_, DataPath(kAddressFormFile), record);
        return true;
    } catch (const InOutError& e) {
        problem = InOutErrorMessage(e.code(), e.path());
    } catch (const UserError& e) {
        problem = e.message();
    }
    return Ask(hwnd_,
               problem + L"\n\n" + Cp1250ToWide(texts::kFormaNotSaved) + L"\n" + Cp1250ToWide(texts::kLeaveAnyway),
               texts::kIoErrorTitle, MB_ICONWARNING);
}

}  // namespace trombela
