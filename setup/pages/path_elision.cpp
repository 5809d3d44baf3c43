#include "setup/pages/path_elision.h"

namespace qx::pages {

std::wstring ElideMiddleOfPath(const std::wstring& path, int available,
                               const std::function<int(const std::wstring&)>& width) {
    if (width(path) <= available) return path;
    // The last folder, with the backslash that closes it.
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == L'\\') --end;
    const std::size_t slash = end == 0 ? std::wstring::npos : path.rfind(L'\\', end - 1);
    if (slash == std::wstring::npos) return path;  // one name: nothing to leave out
    const std::wstring tail = path.substr(slash);
    // "C:\" or "\\server\" at least stays in front when it can.
    const std::size_t rootEnd = path.find(L'\\', path.compare(0, 2, L"\\\\") == 0 ? 2 : 0);
    const std::size_t minimum = rootEnd == std::wstring::npos || rootEnd >= slash ? 0 : rootEnd + 1;
    // The longest start that still fits; widths grow with the start, so a
    // binary search over its length finds it.
    std::size_t low = minimum, high = slash;
    if (width(path.substr(0, low) + L"..." + tail) > available) return L"..." + tail;
    while (low < high) {
        const std::size_t mid = low + (high - low + 1) / 2;
        if (width(path.substr(0, mid) + L"..." + tail) <= available) low = mid;
        else high = mid - 1;
    }
    return path.substr(0, low) + L"..." + tail;
}

}  // namespace qx::pages
