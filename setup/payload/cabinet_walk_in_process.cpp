/*
 * Walks the payload cabinet in this process and turns each entry into the file walk's sink calls.
 * CabinetFile is the ISource over a read-only file handle, and ReadLayout judges the headers
 * first. A cabinet the reader declines or finds damaged returns kNotTaken before any entry is
 * offered, so the system library can walk it. SinkOutput turns Begin into name flattening, the
 * filter and OpenEntry. It writes bytes through cabinet_io and, in End, closes the file with the
 * entry's time and reports it to EntryClosed.
 */
#include "setup/payload/cabinet_walk_in_process.h"

#include "setup/base/run_log.h"
#include "setup/base/unique_handle.h"
#include "setup/dialogs/trace.h"
#include "setup/payload/cabinet_entry.h"
#include "setup/payload/cabinet_entry_win.h"
#include "setup/payload/cabinet_io.h"
#include "setup/payload/cabinet_read_ahead.h"
#include "setup/payload/cabinet_reader.h"
#include "setup/payload/cabinet_sink.h"

namespace qx {

namespace {

static_assert(cabinet::kNameIsUtf8 == _A_NAME_IS_UTF, "the name-encoding bit is the library's");

class CabinetFile : public cabinet::ISource {
public:
    explicit CabinetFile(const std::string& path)
        : m_Handle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
        LARGE_INTEGER size;
        // The size stays 0 when the open or the size query fails; callers check Opened before
        // using the file.
        if (m_Handle && GetFileSizeEx(m_Handle.get(), &size) && size.QuadPart >= 0)
            m_Size = static_cast<std::uint64_t>(size.QuadPart);
    }

    bool Opened() const { return static_cast<bool>(m_Handle); }
    std::uint64_t Size() const override { return m_Size; }
    // Seeks, then reads in a loop, since ReadFile may return fewer bytes than asked. A read of
    // zero bytes means the file ended early and fails the call, so the loop cannot spin.
    // SourceWindow asks for at most kChunk bytes, which fits a DWORD.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) override {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(m_Handle.get(), at, nullptr, FILE_BEGIN)) return false;
        char* to = static_cast<char*>(out);
        while (n > 0) {
            DWORD got = 0;
            if (!ReadFile(m_Handle.get(), to, static_cast<DWORD>(n), &got, nullptr) || got == 0) return false;
            to += got;
            n -= got;
        }
        return true;
    }

private:
    unique_handle<file_handle_traits> m_Handle;
    std::uint64_t m_Size = 0;
};

// The reader's entries, handed to the sink as the library's copy-file and
// close notifications hand them.
class SinkOutput : public cabinet::IEntryOutput {
public:
    SinkOutput(ICabinetEntrySink* sink, const EntryFilter& take) : m_Sink(sink), m_Take(take) {}

    cabinet::EntryAnswer Begin(const cabinet::EntryInfo& entry) override {
        const std::string flat = FlatEntryName(EntryNameText(entry.name.c_str(), entry.attributes));
        // An empty flat name skips the entry without the sink hearing of it.
        if (flat.empty()) return cabinet::EntryAnswer::kSkip;  // nothing usable in its name
        if (m_Take && !m_Take(flat)) return cabinet::EntryAnswer::kSkip;
        const INT_PTR file = m_Sink->OpenEntry(flat);
        // -1 stops the walk and 0 skips the entry; any other value is the open file used by Bytes
        // and End.
        if (file == -1) return cabinet::EntryAnswer::kStop;
        if (file == 0) return cabinet::EntryAnswer::kSkip;
        m_File = file;
        m_Flat = flat;
        // The entry is kept for the date, time and attributes that End needs.
        m_Entry = entry;
        return cabinet::EntryAnswer::kWrite;
    }

    bool Bytes(const std::uint8_t* data, std::size_t n) override {
        // A block is at most 32 KiB, so the count fits the library's type.
        const UINT count = static_cast<UINT>(n);
        // A short write returns false, which stops the walk; the reader then calls End(false).
        return cabinet_io::Write(m_File, const_cast<std::uint8_t*>(data), count) == count;
    }

    bool End(bool whole) override {
        const INT_PTR file = m_File;
        m_File = 0;
        // A partial entry is only closed: the sink is not told, and the false answer goes unread
        // because the walk is ending.
        if (!whole) {
            cabinet_io::Close(file);
            return false;
        }
        FILETIME utc;
        const bool timed = EntryFileTime(m_Entry.date, m_Entry.time, &utc);
        // An entry whose time cannot be converted is closed with no time; a failed close reaches
        // the sink as not whole.
        const bool written = cabinet_io::CloseExtracted(file, timed ? &utc : nullptr);
        return m_Sink->EntryClosed(m_Flat, written, ExtractedFileAttributes(m_Entry.attributes));
    }

private:
    ICabinetEntrySink* m_Sink;
    // Held by reference, so the filter must outlive this object; here it is the caller's argument,
    // alive for the whole walk.
    const EntryFilter& m_Take;
    INT_PTR m_File = 0;
    std::string m_Flat;
    cabinet::EntryInfo m_Entry;
};

}  // namespace

InProcessWalk WalkCabinetInProcess(const std::string& cabinetPath, ICabinetEntrySink* sink, const EntryFilter& take) {
    CabinetFile file(cabinetPath);
    if (!file.Opened()) return InProcessWalk::kNotTaken;
    cabinet::SourceWindow source(file);
    cabinet::Layout layout;
    std::string why;
    // Headers the reader finds wrong are the library's to judge, as before.
    if (cabinet::ReadLayout(source, &layout, &why) != cabinet::Verdict::kTaken) {
        Trace("WalkEntries through the system library: " + why);
        return InProcessWalk::kNotTaken;
    }
    Trace("WalkEntries in process");
    SinkOutput output(sink, take);
    switch (cabinet::WalkCabinetAhead(source, layout, output, &why)) {
    case cabinet::WalkResult::kDone:
        return InProcessWalk::kDone;
    case cabinet::WalkResult::kDamaged:
        RunLog("file1.cab is damaged: " + why);
        return InProcessWalk::kFailed;
    // A stopped walk is not logged; only damage writes its reason to the run log.
    default:
        return InProcessWalk::kFailed;
    }
}

}  // namespace qx
