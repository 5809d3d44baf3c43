// The payload cabinet as the file walk decodes it, from hostile bytes: the
// walk ends (done, declined, damaged) without a fault, every entry offered
// gets no more bytes than it states, and an entry is ended at most once.
#include "setup/payload/cabinet_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class BytesSource : public qx::cabinet::ISource {
public:
    BytesSource(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    std::uint64_t Size() const override { return m_Size; }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) override {
        if (offset > m_Size || n > m_Size - offset) return false;
        if (n) std::memcpy(out, m_Data + offset, n);
        return true;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
};

class CheckingOutput : public qx::cabinet::IEntryOutput {
public:
    qx::cabinet::EntryAnswer Begin(const qx::cabinet::EntryInfo& entry) override {
        if (m_Open) std::abort();
        if (entry.name.find('\0') != std::string::npos) std::abort();
        m_Stated = entry.size;
        m_Given = 0;
        // Every third entry is passed over, so skipping is walked too.
        if (++m_Count % 3 == 0) return qx::cabinet::EntryAnswer::kSkip;
        m_Open = true;
        return qx::cabinet::EntryAnswer::kWrite;
    }
    bool Bytes(const std::uint8_t* data, std::size_t n) override {
        if (!m_Open || n == 0) std::abort();
        m_Given += n;
        if (m_Given > m_Stated) std::abort();
        volatile std::uint8_t touch = data[0] ^ data[n - 1];
        (void)touch;
        return true;
    }
    bool End(bool whole) override {
        if (!m_Open) std::abort();
        if (whole && m_Given != m_Stated) std::abort();
        m_Open = false;
        return true;
    }
    bool Open() const { return m_Open; }

private:
    bool m_Open = false;
    std::uint64_t m_Stated = 0, m_Given = 0;
    int m_Count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BytesSource source(data, size);
    CheckingOutput output;
    std::string why;
    const qx::cabinet::WalkResult result = qx::cabinet::WalkCabinet(source, output, &why);
    // However the walk ends, no entry is left open.
    if (output.Open()) std::abort();
    if (result != qx::cabinet::WalkResult::kDone && why.empty()) std::abort();
    return 0;
}
