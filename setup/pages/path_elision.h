// A long folder shown in a box of fixed width: the middle gives way to "...",
// so the drive and the last folder stay readable.
#pragma once
#include <functional>
#include <string>

namespace qx::pages {

// `width` measures a text as it will be drawn. The result is the path when it
// fits; else its start from the drive on, "...", and its last folder (with
// the closing backslash), as much of the start as fits; else "..." and the
// last folder; else that, to be cut at its end by the drawing.
std::wstring ElideMiddleOfPath(const std::wstring& path, int available,
                               const std::function<int(const std::wstring&)>& width);

}  // namespace qx::pages
