/*
 * Converts code-page text to UTF-16 with a size query followed by the conversion, and sets window
 * captions from the result.
 */
#include "setup/base/wide_text.h"

namespace qx {

std::wstring WideFromCodePage(const std::string& text, unsigned codePage) {
    if (text.empty()) return std::wstring();
    const UINT cp = codePage ? codePage : CP_ACP;
    // A longer text is cut to INT_MAX bytes, so the int count passed to the system never turns
    // negative.
    const int length = static_cast<int>(text.size() > 0x7fffffff ? 0x7fffffff : text.size());
    int needed = MultiByteToWideChar(cp, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) {
        // A code page the system lacks: the system's own is better than nothing.
        return codePage ? WideFromCodePage(text, 0) : std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(cp, 0, text.data(), length, wide.data(), needed);
    return wide;
}

void SetWindowTextInCodePage(HWND window, const std::string& text, unsigned codePage) {
    if (window) SetWindowTextW(window, WideFromCodePage(text, codePage).c_str());
}

}  // namespace qx
