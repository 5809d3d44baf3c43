// Setup's own message boxes: their caption in the language in force (the
// file's [Window] Messages, else "Setup"), their text setup's own.
#pragma once
#include <windows.h>

#include <string>

namespace qx {

// The text is in the system's code page (setup's English words, paths).
int SetupMessageBox(HWND owner, const std::string& text, UINT flags);

}  // namespace qx
