// Named envelope sizes in the window: the choice turns the page, and it is
// kept in a file of its own beside the default settings and beside each
// profile, read when present, so the record files keep their layout.
#include "support/trombela_driver.h"
#include "support/trombela_form_test.h"
#include "trombela/control_ids.h"
#include "trombela/envelope_sizes.h"
#include "trombela/koperta_form_win.h"
#include "trombela/records.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>

namespace trombela {
namespace {

using namespace trombela_test;
using Answer = DialogAnswerer::Action;

const std::wstring kError = L"B\x0142\x0105" L"d";

Answer Box(const std::wstring& title, int button) {
    Answer a;
    a.kind = DialogAnswerer::kMessageBox;
    a.title = title;
    a.button = button;
    return a;
}

Answer File(const std::wstring& path) {
    Answer a;
    a.kind = DialogAnswerer::kFileDialog;
    a.file_name = path;
    return a;
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }
std::string SizeRecord(std::uint8_t id) { return Str(EncodeEnvelopeSize({id})); }

class TrombelaSizes : public TrombelaFormTest {
protected:
    TrombelaSizes() : TrombelaFormTest(L"sizes") {}
    void SetUp() override {
        TrombelaFormTest::SetUp();
        CreateDirectoryW((folder_ + L"\\Koperty").c_str(), nullptr);
    }
    // The user's choice in the list, as the list reports it.
    void Choose(int index) {
        HWND combo = form_->ComboBox1.hwnd();
        SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
        SendMessageW(form_->hwnd(), WM_COMMAND, MAKEWPARAM(ids::kComboBox1, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    bool ClickAnswering(int id, Answer answer, std::wstring* seen = nullptr) {
        DialogAnswerer answerer(0, answer, 15000);
        SendMessageW(FindControl(form_->hwnd(), id), BM_CLICK, 0, 0);
        Pump();
        const bool ok = answerer.Finish();
        if (seen) *seen = answerer.seen_text();
        return ok;
    }
    std::wstring Admini(const wchar_t* name) { return folder_ + L"\\ADMINI\\" + name; }

};

TEST_F(TrombelaSizes, ChoosingAnEnvelopeTurnsThePage) {
    Tkoperta_f& f = Start();
    ASSERT_EQ(SendMessageW(f.ComboBox1.hwnd(), CB_GETCOUNT, 0, 0), LRESULT(1 + kEnvelopeSizeCount));
    wchar_t entry[64] = {};
    SendMessageW(f.ComboBox1.hwnd(), CB_GETLBTEXT, 6, reinterpret_cast<LPARAM>(entry));
    EXPECT_EQ(std::wstring(entry), L"US #10 105\x00D7" L"241 mm");
    for (int i = 1; i <= int(kEnvelopeSizeCount); ++i) {
        f.poziomo.SetChecked(false);
        Choose(i);
        EXPECT_TRUE(f.poziomo.Checked()) << i;
    }
    // The printer's own paper leaves the box as the user set it.
    f.poziomo.SetChecked(false);
    Choose(0);
    EXPECT_FALSE(f.poziomo.Checked());
}

TEST_F(TrombelaSizes, AProfileKeepsItsSizeInAFileBesideIt) {
    Tkoperta_f& f = Start();
    const std::wstring profile = folder_ + L"\\Koperty\\biuro.pro";
    Choose(2);  // C5
    ASSERT_TRUE(ClickAnswering(ids::kSpeedButton11, File(profile)));
    // The profile itself is the record it always was.
    const std::string stored = ReadBytes(profile);
    ASSERT_EQ(stored.size(), 726u);
    EXPECT_EQ(static_cast<unsigned char>(stored[723]), 1);  // size button 1
    EXPECT_EQ(static_cast<unsigned char>(stored[725]), 1);  // landscape, ticked by the choice
    EXPECT_EQ(ReadBytes(profile + L".roz"), SizeRecord(2));

    Choose(4);
    ASSERT_TRUE(ClickAnswering(ids::kSpeedButton10, File(profile)));
    EXPECT_EQ(f.ComboBox1.Selected(), 2);

    // A profile from before (no file beside it) prints on the printer's paper.
    const std::wstring old = folder_ + L"\\Koperty\\stary.pro";
    WriteBytes(old, stored);
    ASSERT_TRUE(ClickAnswering(ids::kSpeedButton10, File(old)));
    EXPECT_EQ(f.ComboBox1.Selected(), 0);
    EXPECT_EQ(GetFileAttributesW((old + L".roz").c_str()), INVALID_FILE_ATTRIBUTES);

    // A damaged one is reported, and the printer's paper is used.
    WriteBytes(old + L".roz", "TKO");
    Choose(3);
    std::wstring seen;
    {
        DialogAnswerer error(0, Box(kError, IDOK), 15000);
        ASSERT_TRUE(ClickAnswering(ids::kSpeedButton10, File(old)));
        EXPECT_TRUE(error.Finish());
        seen = error.seen_text();
    }
    EXPECT_NE(seen.find(L"38"), std::wstring::npos) << std::string(seen.begin(), seen.end());
    EXPECT_EQ(f.ComboBox1.Selected(), 0);
    // And a file that is not this record at all.
    WriteBytes(old + L".roz", "KOPERTA!");
    {
        DialogAnswerer error(0, Box(kError, IDOK), 15000);
        ASSERT_TRUE(ClickAnswering(ids::kSpeedButton10, File(old)));
        EXPECT_TRUE(error.Finish());
        seen = error.seen_text();
    }
    EXPECT_NE(seen.find(L"13"), std::wstring::npos) << std::string(seen.begin(), seen.end());
}

TEST_F(TrombelaSizes, DefaultSettingsKeepTheSize) {
    Tkoperta_f& f = Start();
    EXPECT_EQ(f.ComboBox1.Selected(), 0);
    Choose(6);  // US #10
    SendMessageW(FindControl(f.hwnd(), ids::kSpeedButton2), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(Admini(L"dane_kop_roz_1.dat")), SizeRecord(6));
    // The other records are the ones they always were.
    EXPECT_EQ(ReadBytes(Admini(L"dane_kop_ori_1.dat")), Str(EncodeOptions({1, 0, 1})));
    Choose(0);
    ASSERT_TRUE(ClickAnswering(ids::kSpeedButton12, Box(L"Pytanie", IDYES)));
    EXPECT_EQ(f.ComboBox1.Selected(), 6);
    form_.reset();
    Tkoperta_f& again = Start();
    EXPECT_EQ(again.ComboBox1.Selected(), 6);
}

// A size file that cannot be read at start-up is not written over by a save
// unless the user chose a size.
TEST_F(TrombelaSizes, AnUnreadableSizeFileIsKeptUntilTheUserChooses) {
    WriteBytes(Admini(L"dane_kop_roz_1.dat"), "TK");
    DialogAnswerer error(0, Box(kError, IDOK), 15000);
    Tkoperta_f& f = Start();
    EXPECT_TRUE(error.Finish());
    EXPECT_EQ(f.ComboBox1.Selected(), 0);
    SendMessageW(FindControl(f.hwnd(), ids::kSpeedButton2), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(Admini(L"dane_kop_roz_1.dat")), "TK");
    Choose(1);
    SendMessageW(FindControl(f.hwnd(), ids::kSpeedButton2), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(Admini(L"dane_kop_roz_1.dat")), SizeRecord(1));
}

}  // namespace
}  // namespace trombela
