#include "trombela/record_io_win.h"

#include "setup/base/unique_handle.h"

#include <windows.h>

namespace trombela {
namespace {

[[noreturn]] void Fail(DWORD code, const std::wstring& path) {
    throw InOutError(code ? code : ERROR_GEN_FAILURE, path);
}

// The scratch file, complete and flushed, or an error with nothing left behind.
void WriteScratch(const std::wstring& scratch, const Bytes& record, const std::wstring& path) {
    unique_file_handle file(CreateFileW(scratch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) Fail(GetLastError(), path);
    DWORD put = 0;
    const BOOL ok = WriteFile(file.get(), record.data(), DWORD(record.size()), &put, nullptr) &&
                    put == record.size() && FlushFileBuffers(file.get());
    if (!ok) {
        const DWORD code = GetLastError();
        file.reset();
        DeleteFileW(scratch.c_str());
        Fail(code ? code : ERROR_DISK_FULL, path);
    }
}

}  // namespace

InOutError::InOutError(std::uint32_t code, std::wstring path)
    : std::runtime_error("I/O error " + std::to_string(code)), code_(code), path_(std::move(path)) {}

Bytes ReadRecord(const std::wstring& path, std::size_t size) {
    unique_file_handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) Fail(GetLastError(), path);
    Bytes record(size);
    DWORD got = 0;
    if (!ReadFile(file.get(), record.data(), DWORD(size), &got, nullptr)) Fail(GetLastError(), path);
    // A file shorter than its record is as bad as a missing one.
    if (got != size) Fail(ERROR_HANDLE_EOF, path);
    return record;
}

void WriteRecord(const std::wstring& path, const Bytes& record) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Checked here rather than left to the system: not every file system
    // under the system refuses to replace a read-only file.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        Fail(ERROR_ACCESS_DENIED, path);
    const std::wstring scratch = path + L".~new";
    WriteScratch(scratch, record, path);
    if (!exists) {
        if (!MoveFileExW(scratch.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD code = GetLastError();
            DeleteFileW(scratch.c_str());
            Fail(code, path);
        }
        return;
    }
    // The replacement keeps the stored file's attributes, permissions and
    // creation time; when it fails the stored file is unchanged.
    if (!ReplaceFileW(path.c_str(), scratch.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD code = GetLastError();
        DeleteFileW(scratch.c_str());
        Fail(code, path);
    }
    // Not every system's replacement carries the attributes over (Wine's does
    // not); the file has changed, so it is marked for archiving as well.
    const DWORD kept = (attributes & ~DWORD(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_ARCHIVE;
    if (GetFileAttributesW(path.c_str()) != kept) SetFileAttributesW(path.c_str(), kept);
}

bool FileExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Bytes ReadOrCreateRecord(const std::wstring& path, const Bytes& fresh) {
    if (!FileExists(path)) WriteRecord(path, fresh);
    return ReadRecord(path, fresh.size());
}

}  // namespace trombela
