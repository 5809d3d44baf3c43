/*
 * Walks the cabinet's entries in layout order, decoding each entry's folder front to back through
 * FolderOutput and handing the entry's bytes to an IEntryOutput. WalkCabinet restarts the folder's
 * decoder whenever an entry's folder index changes. WalkEntry first decodes and drops the bytes up
 * to the entry's offset, then calls Begin, Bytes and End. The ISource form reads the headers with
 * ReadLayout first, then goes on with the window and layout.
 */
#include "setup/payload/cabinet_reader.h"

#include "setup/payload/cabinet_blocks.h"

namespace qx::cabinet {

namespace {

// One folder decoded front to back, handing out its output in order.
class FolderOutput {
public:
    FolderOutput(SourceWindow& source, std::string* why) : m_Source(source), m_Why(why) {}

    // Drops any slice left from the previous folder and resets the position, so the next Take asks
    // the decoder for the new folder's first block.
    void Start(const Folder& folder, std::uint8_t blockReserve) {
        m_Decoder.Start(folder, blockReserve);
        m_Position = 0;
        m_Data = nullptr;
        m_Left = 0;
    }
    std::uint64_t Position() const { return m_Position; }

    // Up to `most` bytes of the next output; false when the folder's data
    // ends or is damaged before that (`why` says which).
    bool Take(std::uint64_t most, const std::uint8_t** data, std::size_t* n) {
        if (m_Left == 0) {
            switch (m_Decoder.Next(m_Source, &m_Data, &m_Left, m_Why)) {
            case FolderDecoder::Step::kBlock:
                break;
            case FolderDecoder::Step::kEnd:
                if (m_Why) *m_Why = "an entry beyond its folder's data";
                return false;
            case FolderDecoder::Step::kDamaged:
                return false;
            }
        }
        // The cast happens only when `most` is below m_Left, so it fits size_t; e.g. most 100 with
        // 32768 left gives 100 and leaves 32668 of this block.
        const std::size_t given = most < m_Left ? static_cast<std::size_t>(most) : m_Left;
        *data = m_Data;
        *n = given;
        m_Data += given;
        m_Left -= given;
        m_Position += given;
        return true;
    }

private:
    SourceWindow& m_Source;
    std::string* m_Why;
    FolderDecoder m_Decoder;
    std::uint64_t m_Position = 0;
    const std::uint8_t* m_Data = nullptr;
    std::size_t m_Left = 0;
};

// kDamaged and kStopped end the walk as the matching WalkResult.
enum class Outcome { kGoOn, kDamaged, kStopped };

// One entry, from where its folder's output stands.
Outcome WalkEntry(FolderOutput& folder, const Entry& entry, IEntryOutput& output) {
    // With position 1000 and offset 5000, Take is asked for 4000 bytes, perhaps over several
    // blocks; an offset behind the position skips nothing and the entry begins where the output
    // stands.
    const std::uint8_t* data = nullptr;
    std::size_t n = 0;
    // The bytes between entries are decoded all the same: later blocks need them.
    while (folder.Position() < entry.offset)
        if (!folder.Take(entry.offset - folder.Position(), &data, &n)) return Outcome::kDamaged;
    const EntryAnswer answer = output.Begin(entry.info);
    if (answer == EntryAnswer::kStop) return Outcome::kStopped;
    // A skipped entry's bytes are still decoded below, but none reach the output and End is not
    // called.
    const bool writing = answer == EntryAnswer::kWrite;
    std::uint64_t left = entry.info.size;
    while (left > 0) {
        if (!folder.Take(left, &data, &n)) {
            // Only a written entry is ended, and as not whole; End's answer is not looked at,
            // since the walk ends here.
            if (writing) output.End(false);
            return Outcome::kDamaged;
        }
        left -= n;
        // A false from Bytes ends the entry as not whole and the walk as stopped.
        if (writing && !output.Bytes(data, n)) {
            output.End(false);
            return Outcome::kStopped;
        }
    }
    if (writing && !output.End(true)) return Outcome::kStopped;
    return Outcome::kGoOn;
}

}  // namespace

WalkResult WalkCabinet(ISource& source, IEntryOutput& output, std::string* why) {
    SourceWindow window(source);
    Layout layout;
    switch (ReadLayout(window, &layout, why)) {
    case Verdict::kTaken:
        break;
    case Verdict::kDeclined:
        return WalkResult::kDeclined;
    case Verdict::kDamaged:
        return WalkResult::kDamaged;
    }
    return WalkCabinet(window, layout, output, why);
}

WalkResult WalkCabinet(SourceWindow& source, const Layout& layout, IEntryOutput& output, std::string* why) {
    FolderOutput folder(source, why);
    // -1 matches no folder index, so the first entry always starts its folder; coming back to an
    // earlier folder decodes it again from its first block.
    int current = -1;
    for (const Entry& entry : layout.entries) {
        // Checked before the index is used, so a bad folder number ends the walk as damaged
        // instead of reading past the folders.
        if (entry.folder >= layout.folders.size()) {
            if (why) *why = "an entry of a folder that is not there";
            return WalkResult::kDamaged;
        }
        if (entry.folder != current) {
            current = entry.folder;
            folder.Start(layout.folders[entry.folder], layout.blockReserve);
        }
        switch (WalkEntry(folder, entry, output)) {
        case Outcome::kGoOn:
            break;
        case Outcome::kDamaged:
            return WalkResult::kDamaged;
        case Outcome::kStopped:
            if (why) *why = "the walk was stopped";
            return WalkResult::kStopped;
        }
    }
    // A finished walk leaves `why` empty.
    if (why) why->clear();
    return WalkResult::kDone;
}

}  // namespace qx::cabinet
