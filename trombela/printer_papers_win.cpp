#include "trombela/printer_papers_win.h"

#include <windows.h>

namespace trombela {
namespace {

using DeviceCapabilitiesFn = int(WINAPI*)(LPCWSTR, LPCWSTR, WORD, LPWSTR, const DEVMODEW*);

// The printer interface's library is not one of the system's known
// libraries, so it is loaded by its full path in the system folder, never
// from beside the program. Loaded once and kept for the life of the process.
DeviceCapabilitiesFn DeviceCapabilitiesFunction() {
    static DeviceCapabilitiesFn fn = [] {
        wchar_t folder[MAX_PATH];
        const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return DeviceCapabilitiesFn(nullptr);
        const std::wstring path = std::wstring(folder, n) + L"\\winspool.drv";
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) return DeviceCapabilitiesFn(nullptr);
        return reinterpret_cast<DeviceCapabilitiesFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "DeviceCapabilitiesW")));
    }();
    return fn;
}

}  // namespace

std::vector<PrinterPaper> PrinterPapers(const std::wstring& device, const std::wstring& port) {
    std::vector<PrinterPaper> out;
    DeviceCapabilitiesFn caps = DeviceCapabilitiesFunction();
    if (!caps || device.empty()) return out;
    const wchar_t* p = port.empty() ? nullptr : port.c_str();
    const int count = caps(device.c_str(), p, DC_PAPERS, nullptr, nullptr);
    // A driver listing thousands of papers is not one to trust.
    if (count <= 0 || count > 4096 || caps(device.c_str(), p, DC_PAPERSIZE, nullptr, nullptr) != count) return out;
    std::vector<WORD> codes(count);
    std::vector<POINT> sizes(count);
    if (caps(device.c_str(), p, DC_PAPERS, reinterpret_cast<LPWSTR>(codes.data()), nullptr) != count ||
        caps(device.c_str(), p, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), nullptr) != count)
        return out;
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<std::int16_t>(codes[i]), std::int32_t(sizes[i].x), std::int32_t(sizes[i].y)});
    return out;
}

}  // namespace trombela
