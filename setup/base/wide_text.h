// Texts shown through the windows as Unicode, converted from the code page
// they are written in, so a language file's letters look the same on a
// system of any code page.
#pragma once
#include <windows.h>

#include <string>

namespace qx {

// Code page 0 stands for the system's own (CP_ACP).
std::wstring WideFromCodePage(const std::string& text, unsigned codePage);
void SetWindowTextInCodePage(HWND window, const std::string& text, unsigned codePage);

}  // namespace qx
