// Checked record input and output: every stored file is one fixed-size record,
// read or written whole. Anything short of that (a missing folder, a file that
// cannot be opened or created, a file shorter than its record, a failed write,
// a read-only file) raises InOutError, which the window reports in an error
// box before stopping the operation.
//
// A write never damages the file it replaces: the record goes to a scratch
// file beside the target, which then takes the target's place with the
// system's file replacement, so the stored file keeps its attributes and its
// permissions. A read-only file is not replaced at all.
#pragma once
#include "trombela/records.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace trombela {

class InOutError : public std::runtime_error {
public:
    InOutError(std::uint32_t code, std::wstring path);
    std::uint32_t code() const { return code_; }
    const std::wstring& path() const { return path_; }

private:
    std::uint32_t code_;
    std::wstring path_;
};

Bytes ReadRecord(const std::wstring& path, std::size_t size);
void WriteRecord(const std::wstring& path, const Bytes& record);
bool FileExists(const std::wstring& path);

// Writes `fresh` when `path` does not exist yet, then reads the record back:
// how every stored file is opened at start-up.
Bytes ReadOrCreateRecord(const std::wstring& path, const Bytes& fresh);

}  // namespace trombela
