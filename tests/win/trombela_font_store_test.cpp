// The print font store: the font file below FONT\, the system font dialog
// preset from it, cancel leaving everything unchanged, and the checked I/O.
#include "support/trombela_driver.h"
#include "trombela/font_store_win.h"
#include "trombela/record_io_win.h"

#include <gtest/gtest.h>

namespace trombela {
namespace {

using namespace trombela_test;

// Marks the font as found. Returning 0 stops the enumeration at the first match.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lp) {
    *reinterpret_cast<bool*>(lp) = true;
    return 0;
}

bool SystemHasFont(const wchar_t* face) {
    LOGFONTW lf{};
    // DEFAULT_CHARSET lists the face in every character set, so any installed Tahoma counts.
    lf.lfCharSet = DEFAULT_CHARSET;
    // lstrcpynW truncates to LF_FACESIZE characters, terminator included.
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &lf, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The font dialog can only start at Tahoma where Tahoma is installed. Wine
// ships its own Tahoma but does not always list it; lend it to this process.
bool EnsureTahoma() {
    if (SystemHasFont(L"Tahoma")) return true;
    // FR_PRIVATE adds the font for this process only, and it goes away when the process ends.
    return AddFontResourceExW(L"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf", FR_PRIVATE, nullptr) > 0 &&
           SystemHasFont(L"Tahoma");
}

class TrombelaFontStore : public ::testing::Test {
protected:
    // Each test gets a fresh data folder with an empty FONT subfolder and runs with the data
    // folder as the current directory.
    void SetUp() override {
        ASSERT_TRUE(EnsureTahoma()) << "no Tahoma font (Debian package fonts-wine)";
        folder_ = MakeTempFolder(L"font");
        CreateDirectoryW((folder_ + L"\\FONT").c_str(), nullptr);
        SetCurrentDirectoryW(folder_.c_str());
    }
    // Moves the current directory out of the data folder once the test is over.
    void TearDown() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        SetCurrentDirectoryW(temp);
    }
    std::wstring FontFile() const { return folder_ + L"\\FONT\\font_dolmen_2007.dat"; }
    // The answerer is set up before ZapiszFonty because the font dialog is modal and blocks this
    // thread until answered. Finish fails the test when no font dialog came up. The result is
    // whatever ZapiszFonty reports: in these tests, false on cancel and true on OK.
    bool Choose(Tfont_f& store, int button) {
        DialogAnswerer::Action a;
        a.kind = DialogAnswerer::kFontDialog;
        a.button = button;
        DialogAnswerer answerer(0, a);
        const bool chosen = store.ZapiszFonty(nullptr, "font_dolmen_2007.dat");
        EXPECT_TRUE(answerer.Finish());
        return chosen;
    }
    std::wstring folder_;
};

// Values a store holds before any font has been read or chosen: an empty face and zero size,
// colour and style.
void ExpectStartValues(const PrintFont& f) {
    EXPECT_EQ(f.face, "");
    EXPECT_EQ(f.size, 0);
    EXPECT_EQ(f.colour, 0u);
    EXPECT_EQ(f.style, 0);
}

TEST_F(TrombelaFontStore, MissingFileKeepsTheStartValues) {
    Tfont_f store;
    store.CzytajFonty("font_dolmen_2007.dat");
    ExpectStartValues(store.PrintFontValue());
}

TEST_F(TrombelaFontStore, CancelCreatesNoFileAndChangesNothing) {
    Tfont_f store;
    // Cancel must neither write the font file nor touch the held font.
    EXPECT_FALSE(Choose(store, IDCANCEL));
    EXPECT_EQ(GetFileAttributesW(FontFile().c_str()), INVALID_FILE_ATTRIBUTES);
    ExpectStartValues(store.PrintFontValue());
}

TEST_F(TrombelaFontStore, DialogStartsAtTahomaEightAndStoresTheChoice) {
    Tfont_f store;
    ASSERT_TRUE(Choose(store, IDOK));
    const std::string bytes = ReadBytes(FontFile());
    // A stored font record is expected to be 76 bytes long.
    ASSERT_EQ(bytes.size(), 76u);
    const PrintFont stored = DecodeFont(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(stored.face, "Tahoma");
    EXPECT_EQ(stored.size, 8);
    EXPECT_EQ(stored.style, 0);
    // With no stored font the dialog's colour is the system window-text colour, and confirming
    // stores it.
    EXPECT_EQ(stored.colour, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(store.PrintFontValue().face, "Tahoma");
    EXPECT_EQ(store.PrintFontValue().size, 8);
}

TEST_F(TrombelaFontStore, StoredFontPresetsTheDialog) {
    PrintFont preset{0x00000080u, "Tahoma", 14, kFontBold};
    const Bytes record = EncodeFont(preset);
    ASSERT_TRUE(WriteBytes(FontFile(), std::string(record.begin(), record.end())));
    Tfont_f store;
    // Confirming the preset dialog stores exactly what was there.
    ASSERT_TRUE(Choose(store, IDOK));
    const std::string bytes = ReadBytes(FontFile());
    // A byte-for-byte match shows the dialog was preset with every stored field, colour and style
    // included.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), record);
    Tfont_f reader;
    reader.CzytajFonty("font_dolmen_2007.dat");
    EXPECT_EQ(reader.PrintFontValue().face, "Tahoma");
    EXPECT_EQ(reader.PrintFontValue().size, 14);
    EXPECT_EQ(reader.PrintFontValue().style, kFontBold);
    EXPECT_EQ(reader.PrintFontValue().colour, 0x80u);
}

// The file is found below the data folder, wherever the current directory is.
TEST_F(TrombelaFontStore, TheDataFolderDecidesNotTheCurrentDirectory) {
    PrintFont stored{0x00000080u, "Tahoma", 14, kFontBold};
    const Bytes record = EncodeFont(stored);
    ASSERT_TRUE(WriteBytes(FontFile(), std::string(record.begin(), record.end())));
    const std::wstring elsewhere = MakeTempFolder(L"elsewhere");
    SetCurrentDirectoryW(elsewhere.c_str());
    Tfont_f store;
    store.SetFolder(folder_);
    EXPECT_EQ(store.FontFilePath("font_dolmen_2007.dat"), FontFile());
    store.CzytajFonty("font_dolmen_2007.dat");
    EXPECT_EQ(store.PrintFontValue().size, 14);
    ASSERT_TRUE(Choose(store, IDOK));
    // Saving must not create a FONT folder below the current directory.
    EXPECT_EQ(GetFileAttributesW((elsewhere + L"\\FONT").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TrombelaFontStore, ShortFileIsAnInputOutputError) {
    ASSERT_TRUE(WriteBytes(FontFile(), std::string(10, '\0')));
    Tfont_f store;
    try {
        store.CzytajFonty("font_dolmen_2007.dat");
        FAIL() << "a 10-byte font file was accepted";
    } catch (const InOutError& e) {
        // A file shorter than a record is reported with ERROR_HANDLE_EOF, and nothing read so far
        // is kept.
        EXPECT_EQ(e.code(), ERROR_HANDLE_EOF);
    }
    ExpectStartValues(store.PrintFontValue());
}

TEST_F(TrombelaFontStore, MissingFontFolderFailsTheStoreAndKeepsTheFont) {
    RemoveDirectoryW((folder_ + L"\\FONT").c_str());
    Tfont_f store;
    // With no FONT folder the write fails after OK is pressed. The error is thrown out of
    // ZapiszFonty, and the held font stays at its start values.
    EXPECT_THROW(Choose(store, IDOK), InOutError);
    ExpectStartValues(store.PrintFontValue());
}

}  // namespace
}  // namespace trombela
