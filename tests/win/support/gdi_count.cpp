/*
 * Counts the GDI objects this process holds. GdiObjectCount asks GetGuiResources and falls back to
 * CountHandleTable only when that answer is 0. CountHandleTable follows the PEB's table pointer
 * and counts the entries whose type byte is nonzero.
 */
#include "gdi_count.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>

namespace pagetest {

namespace {

// One entry of the GDI handle table, the same 24 bytes on Windows and Wine.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint16_t processId, count, unique;
    std::uint8_t type, flags;
    std::uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the GDI handle table's entry");
constexpr int kGdiHandleEntries = 0x10000;

unsigned long CountHandleTable() {
    const char* peb = reinterpret_cast<const char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    // PEB.GdiSharedHandleTable.
    constexpr std::size_t kTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kTableOffset);
    // A null table pointer means no table to read, so the count is 0.
    if (!table) return 0;
    unsigned long used = 0;
    for (int i = 0; i < kGdiHandleEntries; ++i)
        if (table[i].type != 0) ++used;
    return used;
}

}  // namespace

unsigned long GdiObjectCount() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return counted != 0 ? counted : CountHandleTable();
}

}  // namespace pagetest
