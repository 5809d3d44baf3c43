// The print font store: the hidden form that owns the font dialog and keeps
// the user's choice in FONT\<name> below the data folder.
#pragma once
#include "trombela/font_record.h"

#include <windows.h>

#include <optional>
#include <string>

namespace trombela {

// The font dialog with its own font, which starts as Tahoma 8 points in the
// window-text colour and is preset from the stored record before showing.
class FontDialog {
public:
    FontDialog();
    PrintFont Font;
    // False when cancelled. A face whose name the record cannot hold raises
    // UserError and leaves Font as it was.
    bool Execute(HWND owner);
};

class Tfont_f {
public:
    // The folder whose FONT subfolder holds the file. Until it is set the
    // file is looked for below the current directory.
    void SetFolder(const std::wstring& data_folder) { folder_ = data_folder; }

    // Loads the stored print font; a missing file keeps the current one.
    // A file that cannot be read raises InOutError.
    void CzytajFonty(const std::string& name);
    // Lets the user choose and stores the choice. False (and nothing changed)
    // when the dialog is cancelled.
    bool ZapiszFonty(HWND owner, const std::string& name);

    const PrintFont& PrintFontValue() const { return print_font_; }
    std::wstring FontFilePath(const std::string& name) const;

    FontDialog FontDialog1;

private:
    PrintFont print_font_;
    std::optional<std::wstring> folder_;
};

// A stored colour as an RGB value: system colours (high byte 0xFF) are looked up.
COLORREF ResolveColour(std::uint32_t colour);

}  // namespace trombela
