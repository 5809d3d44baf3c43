#include "trombela/list/list_file_win.h"

#include "setup/base/unique_handle.h"
#include "trombela/record_io_win.h"

#include <windows.h>

#include <string>

namespace trombela {

std::variant<ListTable, ListError> ReadListFromFile(const std::wstring& path, const ListLimits& limits) {
    unique_file_handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw InOutError(GetLastError(), path);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) throw InOutError(GetLastError(), path);
    // A negative size, or one above max_bytes, is refused before any memory is allocated for it.
    if (size.QuadPart < 0 || std::uint64_t(size.QuadPart) > limits.max_bytes) return ListError{ListFault::kTooLarge, 0};
    std::string bytes(std::size_t(size.QuadPart), '\0');
    DWORD got = 0;
    // An empty file skips ReadFile and reaches the reader as zero bytes. A short read counts as a
    // failure, reported as ERROR_HANDLE_EOF when the system gave no error code.
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr) ||
                           got != bytes.size()))
        throw InOutError(GetLastError() ? GetLastError() : ERROR_HANDLE_EOF, path);
    return ReadListFile(bytes, limits);
}

}  // namespace trombela
