/*
 * Reads a file's fixed version through version.dll functions looked up at run time from the system
 * folder, and turns its four 16-bit parts into a ProgramVersion. Any failure along the way gives a
 * version that is not stated.
 */
#include "setup/base/program_version_win.h"

#include <windows.h>

#include "setup/base/system_library.h"

namespace qx {

namespace {

using GetFileVersionInfoSizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using GetFileVersionInfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using VerQueryValueFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

// A version block larger than this is no version resource of ours.
constexpr DWORD kMaxVersionBlock = 1024 * 1024;

}  // namespace

ProgramVersion ReadProgramVersion(const std::string& path) {
    auto size = SystemProc<GetFileVersionInfoSizeFn>("version.dll", "GetFileVersionInfoSizeA");
    auto info = SystemProc<GetFileVersionInfoFn>("version.dll", "GetFileVersionInfoA");
    auto query = SystemProc<VerQueryValueFn>("version.dll", "VerQueryValueA");
    // Without version.dll or one of its three functions, every file reads as having no version.
    if (!size || !info || !query) return {};
    DWORD handle = 0;
    const DWORD bytes = size(path.c_str(), &handle);
    // A size of 0 means the file is missing or has no resource.
    if (bytes == 0 || bytes > kMaxVersionBlock) return {};
    std::string block(bytes, '\0');
    if (!info(path.c_str(), 0, bytes, &block[0])) return {};
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query "\\" returns the fixed part; its length and signature are checked before any
    // field is read, so a short or foreign block counts as no version.
    if (!query(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
        return {};
    // The MS word pair holds major and minor, and the LS pair holds build and revision, high word
    // first.
    return VersionOf(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                     LOWORD(fixed->dwFileVersionLS));
}

}  // namespace qx
