// The cabinet reader the file walk decodes the payload with: byte-exact
// output for the cabinets it takes, a safe end for damaged ones (the entry
// open then ended as not whole), and the cabinets it leaves to the system's
// library said up front, before any entry is offered.
#include <gtest/gtest.h>

#include "tests/support/cabinet_test_bytes.h"
#include "tests/support/cabinet_writer.h"
#include "setup/base/table_limits.h"
#include "setup/payload/cabinet_blocks.h"
#include "setup/payload/cabinet_reader.h"
#include "tools/qxpack/cabinet_writer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <unistd.h>

namespace {

using qx::cabinet::EntryAnswer;
using qx::cabinet::EntryInfo;
using qx::cabinet::WalkResult;

using cabtest::Random;
using cabtest::StringSource;
using cabtest::Text;

// One entry as the Recorder saw it: the fields Begin was given, every byte passed to Bytes for it
// in order, and how it was closed.
struct Seen {
    EntryInfo info;
    std::string bytes;
    int ended = 0;  // 0 not ended, 1 whole, 2 not whole
};

// Implements IEntryOutput by recording every call; by default it takes every entry and accepts
// every byte and close, while failBytes and failEnd make Bytes or End return false to test how the
// walk stops.
class Recorder : public qx::cabinet::IEntryOutput {
public:
    std::vector<Seen> seen;
    // Tests replace this to answer skip or stop by entry name; the entry is recorded before the
    // answer, so skipped and stopping entries still appear in seen.
    std::function<EntryAnswer(const EntryInfo&)> answer = [](const EntryInfo&) { return EntryAnswer::kWrite; };
    bool failBytes = false;
    bool failEnd = false;

    EntryAnswer Begin(const EntryInfo& entry) override {
        seen.push_back(Seen{entry, std::string(), 0});
        return answer(entry);
    }
    // The checks here require that bytes come only after a Begin and never after that entry's End.
    bool Bytes(const std::uint8_t* data, std::size_t n) override {
        EXPECT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().ended, 0);
        seen.back().bytes.append(reinterpret_cast<const char*>(data), n);
        return !failBytes;
    }
    // A second End for the same entry fails the test; seen.back() relies on Begin having been
    // called first.
    bool End(bool whole) override {
        EXPECT_EQ(seen.back().ended, 0) << "ended twice";
        seen.back().ended = whole ? 1 : 2;
        return !failEnd;
    }
};

// The walk here reads the layout from the raw source itself, so a cabinet it declines or finds
// damaged in its tables returns before any Begin. When the caller passes no why, the reason goes
// into a local string.
WalkResult Walk(const std::string& bytes, Recorder& out, std::string* why = nullptr) {
    StringSource source(bytes);
    std::string reason;
    return qx::cabinet::WalkCabinet(source, out, why ? why : &reason);
}

// Compares entries position by position; the size is checked with ASSERT first so the indexing
// below stays in range, and every entry must have ended whole (ended == 1).
void ExpectExact(const cabtest::Shape& shape, const Recorder& out) {
    ASSERT_EQ(out.seen.size(), shape.entries.size());
    for (std::size_t i = 0; i < shape.entries.size(); ++i) {
        const cabtest::Entry& e = shape.entries[i];
        const Seen& s = out.seen[i];
        EXPECT_EQ(s.info.name, e.name);
        EXPECT_EQ(s.info.size, e.content.size()) << e.name;
        EXPECT_EQ(s.info.attributes, e.attributes) << e.name;
        EXPECT_EQ(s.info.date, e.date) << e.name;
        EXPECT_EQ(s.info.time, e.time) << e.name;
        EXPECT_TRUE(s.bytes == e.content) << e.name << ": " << s.bytes.size() << " bytes, not " << e.content.size();
        EXPECT_EQ(s.ended, 1) << e.name;
    }
}

struct GoodCase {
    const char* what;
    cabtest::Shape shape;
};

// Each shape's folders list gives one compression value per folder, with 0 used for stored and 1
// for MSZIP in the case names; an entry's third field picks its folder.
std::vector<GoodCase> GoodCases() {
    std::vector<GoodCase> cases;
    {
        GoodCase c{"stored", {}};
        c.shape.folders = {0};
        c.shape.entries = {{"a.txt", "alpha"}, {"F1_b.bin", Random(70000, 1)}};
        cases.push_back(c);
    }
    {
        GoodCase c{"MSZIP in one folder", {}};
        c.shape.entries = {{"license.rtf", Text(5000, 2)}, {"F0_app.exe", Text(200000, 3)}, {"F1_r.bin", Random(40000, 4)}};
        cases.push_back(c);
    }
    {
        GoodCase c{"several folders, MSZIP and stored", {}};
        c.shape.folders = {1, 0, 1};
        c.shape.entries = {{"a", Text(50000, 5), 0}, {"b", Text(100, 6), 0}, {"c", Random(33000, 7), 1},
                          {"d", Text(90000, 8), 2}, {"e", "", 2}};
        cases.push_back(c);
    }
    {
        GoodCase c{"empty files, at a folder's start and end and alone", {}};
        c.shape.folders = {1, 1};
        c.shape.entries = {{"empty0", "", 0}, {"x", Text(1000, 9), 0}, {"empty1", "", 0}, {"alone", "", 1}};
        cases.push_back(c);
    }
    {
        GoodCase c{"one file over many blocks", {}};
        // 5 * 32768 + 123 = 163,963 bytes of text followed by 70,000 random bytes, 233,963 in all,
        // so the change from text to random data falls 123 bytes into a 32 KiB span.
        c.shape.entries = {{"big.bin", Text(5 * 32768 + 123, 10) + Random(70000, 11)}};
        cases.push_back(c);
    }
    {
        // Blocks smaller than the history: it spans several of them.
        GoodCase c{"small blocks", {}};
        // With 1000-byte blocks, a 40,000-byte entry spans about forty blocks, and back-references
        // reach across many of them.
        c.shape.blockSize = 1000;
        c.shape.entries = {{"a", Text(40000, 12)}, {"b", Text(3000, 13)}};
        cases.push_back(c);
    }
    {
        // Reserved areas are nonzero in all three places, so the reader must skip each by its
        // stated size to find the fields that follow.
        GoodCase c{"reserved areas in header, folders and blocks", {}};
        c.shape.headerReserve = 20;
        c.shape.folderReserve = 5;
        c.shape.blockReserve = 7;
        c.shape.folders = {1, 0};
        c.shape.entries = {{"a", Text(70000, 14), 0}, {"b", "stored", 1}};
        cases.push_back(c);
    }
    {
        GoodCase c{"the reserve flag with empty areas", {}};
        c.shape.reserve = true;
        c.shape.entries = {{"a", Text(100, 15)}};
        cases.push_back(c);
    }
    {
        GoodCase c{"UTF-8 names and kept attribute bits", {}};
        // The attribute values are 0xA1 and 0x87; both must come back unchanged. The names include
        // bytes above 0x7F and, in the second, a backslash.
        c.shape.entries = {{"F0_\xc5\xa1ipka.txt", "arrow", 0, 0x80 | 0x21}, {"sub\\F1_\xc3\xa9t\xc3\xa9.txt", "summer", 0, 0x87}};
        cases.push_back(c);
    }
    {
        GoodCase c{"no checksums", {}};
        c.shape.checksums = false;
        c.shape.entries = {{"a", Text(40000, 16)}};
        cases.push_back(c);
    }
    {
        GoodCase c{"a name of the longest length", {}};
        // The name is exactly kMaxCabinetNameBytes long; the damage case that inserts ten more
        // bytes than this limit must fail instead.
        c.shape.entries = {{std::string(qx::kMaxCabinetNameBytes, 'n'), "long"}};
        cases.push_back(c);
    }
    {
        GoodCase c{"no entries at all", {}};
        // No folders and no entries: the walk must still return kDone, and ExpectExact then checks
        // that nothing was offered.
        c.shape.folders = {};
        cases.push_back(c);
    }
    return cases;
}

TEST(CabinetReader, ReadsEveryEntryByteExactWithItsFields) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.what);
        const cabtest::Built built = cabtest::Build(c.shape);
        Recorder out;
        std::string why;
        EXPECT_EQ(Walk(built.bytes, out, &why), WalkResult::kDone) << why;
        ExpectExact(c.shape, out);
    }
}

TEST(CabinetReader, ReadsACabinetOfTheBuildersWriter) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent runs apart. Cleanup removes the folder on
    // every exit, including a failed ASSERT, and uses the error_code overload so the destructor
    // cannot throw.
    const fs::path folder = fs::temp_directory_path() / ("qx_cabinet_reader_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Cleanup {
        fs::path p;
        ~Cleanup() { std::error_code ec; fs::remove_all(p, ec); }
    } cleanup{folder};
    const std::vector<std::pair<std::string, std::string>> files = {
        {"license.rtf", Text(3000, 20)}, {"F0_a.bin", Random(100000, 21)}, {"F1_b.txt", Text(150000, 22)}, {"F2_e", ""}};
    std::vector<qx::PayloadFile> payload;
    for (const auto& [name, content] : files) {
        std::ofstream(folder / name, std::ios::binary) << content;
        // Each payload file gives its path on disk, its name inside the cabinet and attribute
        // 0x20.
        payload.push_back({folder / name, name, 0x20});
    }
    std::string error;
    ASSERT_TRUE(qx::WriteCabinet(payload, folder / "file1.cab", &error)) << error;
    std::ifstream in(folder / "file1.cab", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recorder out;
    std::string why;
    ASSERT_EQ(Walk(bytes, out, &why), WalkResult::kDone) << why;
    ASSERT_EQ(out.seen.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(out.seen[i].info.name, files[i].first);
        EXPECT_TRUE(out.seen[i].bytes == files[i].second) << files[i].first;
        EXPECT_EQ(out.seen[i].ended, 1);
    }
}

TEST(CabinetReader, ReadsTheCabinetInBoundedChunksOnce) {
    cabtest::Shape shape;
    shape.folders = {0};
    // About 3.5 MB of random data in a stored folder: the source must never be asked for more than
    // one window chunk at a time.
    shape.entries = {{"a", Random(3 * 1024 * 1024, 30)}, {"b", Random(500000, 31)}};
    const cabtest::Built built = cabtest::Build(shape);
    StringSource source(built.bytes);
    Recorder out;
    std::string why;
    ASSERT_EQ(qx::cabinet::WalkCabinet(source, out, &why), WalkResult::kDone) << why;
    ExpectExact(shape, out);
    // bytesRead allows two extra chunks over the cabinet's size for the header reads made before
    // the data is streamed.
    EXPECT_LE(source.largestRead, qx::cabinet::SourceWindow::kChunk);
    // Each byte about once: the headers' reads at the start come on top.
    EXPECT_LE(source.bytesRead, built.bytes.size() + 2 * qx::cabinet::SourceWindow::kChunk);
}

TEST(CabinetReader, TheOutputsAnswersSkipAndStop) {
    cabtest::Shape shape;
    // The stop falls on the fourth entry, so "e" is never offered and seen ends at four entries.
    shape.entries = {{"a", Text(40000, 40)}, {"skip", Text(50000, 41)}, {"c", Text(1000, 42)}, {"stop", "x"}, {"e", "y"}};
    const cabtest::Built built = cabtest::Build(shape);
    Recorder out;
    out.answer = [](const EntryInfo& e) {
        return e.name == "skip" ? EntryAnswer::kSkip : e.name == "stop" ? EntryAnswer::kStop : EntryAnswer::kWrite;
    };
    EXPECT_EQ(Walk(built.bytes, out), WalkResult::kStopped);
    ASSERT_EQ(out.seen.size(), 4u);
    EXPECT_TRUE(out.seen[0].bytes == shape.entries[0].content);
    // A skipped entry is decoded (the next ones need it) but nothing is given.
    EXPECT_EQ(out.seen[1].bytes, "");
    EXPECT_EQ(out.seen[1].ended, 0);
    EXPECT_TRUE(out.seen[2].bytes == shape.entries[2].content);
    EXPECT_EQ(out.seen[2].ended, 1);
    // The entry answered with stop is recorded by Begin but never gets End.
    EXPECT_EQ(out.seen[3].ended, 0);
}

TEST(CabinetReader, AFailedWriteOrCloseStopsTheWalk) {
    cabtest::Shape shape;
    shape.entries = {{"a", Text(40000, 50)}, {"b", "bee"}};
    const cabtest::Built built = cabtest::Build(shape);
    Recorder failing;
    failing.failBytes = true;
    // With bytes refused, "a" is closed as not whole and the walk stops before "b" is offered.
    EXPECT_EQ(Walk(built.bytes, failing), WalkResult::kStopped);
    ASSERT_EQ(failing.seen.size(), 1u);
    EXPECT_EQ(failing.seen[0].ended, 2);
    Recorder closing;
    closing.failEnd = true;
    // With the close refused, "a" still ends whole, yet the walk stops before "b".
    EXPECT_EQ(Walk(built.bytes, closing), WalkResult::kStopped);
    ASSERT_EQ(closing.seen.size(), 1u);
    EXPECT_EQ(closing.seen[0].ended, 1);
}

// Two entries in one MSZIP folder over several blocks, the first open when
// the second block is reached.
cabtest::Shape DamageShape() {
    cabtest::Shape shape;
    // 100,000 bytes of text, at most 32,768 per MSZIP block, need at least four blocks, so block
    // indexes 0 to 2 used by the damage cases exist.
    shape.entries = {{"a", Text(80000, 60)}, {"b", Text(20000, 61)}};
    return shape;
}

struct DamageCase {
    const char* what;
    std::function<void(cabtest::Built&)> damage;
    std::size_t offered;  // entries begun before the walk ends
};

std::vector<DamageCase> DamageCases() {
    using cabtest::Put16;
    using cabtest::Put32;
    // The offset of block i's header in the built bytes.
    auto at = [](const cabtest::Built& b, int i) { return b.blocksAt[static_cast<std::size_t>(i)]; };
    return {
        {"no signature", [](cabtest::Built& b) { b.bytes[0] = 'X'; }, 0},
        {"cut short of its stated length",
         [](cabtest::Built& b) { b.bytes.resize(b.bytes.size() / 2); }, 0},
        {"cut short, the length made to match",
         [](cabtest::Built& b) {
             // Cutting ten bytes and rewriting the length at offset 8 keeps the header consistent,
             // so the fault is found only in the last block's data, after both entries have been
             // offered.
             b.bytes.resize(b.bytes.size() - 10);
             Put32(b.bytes, 8, static_cast<std::uint32_t>(b.bytes.size()));
         },
         2},
        {"a stated length below a header", [](cabtest::Built& b) { Put32(b.bytes, 8, 20); }, 0},
        {"a block's checksum", [at](cabtest::Built& b) { b.bytes[at(b, 1) + 20] ^= 0x10; }, 1},
        {"a block without CK",
         [at](cabtest::Built& b) {
             // The first data byte of block 1 is overwritten; the case name calls the marker at
             // that position CK.
             b.bytes[at(b, 1) + 8] = 'X';
             cabtest::Reseal(b, at(b, 1), 0);
         },
         1},
        {"a block of garbage",
         [at](cabtest::Built& b) {
             // n is block 1's data size, from offset 4. The loop starts at 2 so the first two data
             // bytes stay, and the rest become the pattern i * 37 + 11.
             const std::size_t n = cabtest::Get16(b.bytes, at(b, 1) + 4);
             for (std::size_t i = 2; i < n; ++i) b.bytes[at(b, 1) + 8 + i] = static_cast<char>(i * 37 + 11);
             cabtest::Reseal(b, at(b, 1), 0);
         },
         1},
        {"a block stating more output than it gives",
         [at](cabtest::Built& b) {
             // Offset 6 of a block header holds the output size the block claims; 32767 here is
             // more than the block decodes to.
             Put16(b.bytes, at(b, 0) + 6, 32767);
             cabtest::Reseal(b, at(b, 0), 0);
         },
         1},
        {"a block stating no output",
         [at](cabtest::Built& b) {
             Put16(b.bytes, at(b, 2) + 6, 0);
             cabtest::Reseal(b, at(b, 2), 0);
         },
         1},
        {"a block larger than the format allows",
         [at](cabtest::Built& b) {
             // A data size of 60000 is over the format's bound, as the case name states.
             Put16(b.bytes, at(b, 0) + 4, 60000);
             cabtest::Reseal(b, at(b, 0), 0);
         },
         1},
        {"a folder with fewer blocks than its entries need",
         [](cabtest::Built& b) { Put16(b.bytes, b.foldersAt + 4, 2); }, 0},
        {"an entry past its folder's blocks",
         [](cabtest::Built& b) { Put32(b.bytes, b.entriesAt + 4, 4 * 32768); }, 0},
        {"an entry longer than its folder's data",
         [](cabtest::Built& b) { Put32(b.bytes, b.entriesAt + 16 + 2, 25000); }, 2},
        {"an entry of a folder that is not there", [](cabtest::Built& b) { Put16(b.bytes, b.entriesAt + 8, 3); }, 0},
        {"the entry table past the end", [](cabtest::Built& b) { Put32(b.bytes, 16, 0x7FFFFFF0); }, 0},
        {"more entries than the table holds", [](cabtest::Built& b) { Put16(b.bytes, 28, 60000); }, 0},
        {"more folders than the cabinet holds", [](cabtest::Built& b) { Put16(b.bytes, 26, 900); }, 0},
        {"a folder's data past the end", [](cabtest::Built& b) { Put32(b.bytes, b.foldersAt, 0x7FFFFFF0); }, 0},
        {"a folder's data starting near the end",
         [](cabtest::Built& b) { Put32(b.bytes, b.foldersAt, static_cast<std::uint32_t>(b.bytes.size() - 3)); }, 1},
        {"a name without its end",
         [](cabtest::Built& b) {
             std::string& s = b.bytes;
             const std::size_t name = b.entriesAt + 16;
             s.insert(name, std::string(qx::kMaxCabinetNameBytes + 10, 'n'));
             Put32(s, 8, static_cast<std::uint32_t>(s.size()));
         },
         0},
        {"a header reserve over the format's bound",
         [](cabtest::Built& b) {
             std::string& s = b.bytes;
             // Header offset 30 is the flags word; setting 4 makes the reserve sizes at offset 36
             // present, and the inserted bytes give a header reserve of 65535.
             Put16(s, 30, 4);
             s.insert(36, std::string("\xff\xff\x00\x00", 4));
             Put32(s, 8, static_cast<std::uint32_t>(s.size()));
         },
         0},
        {"entries without a folder", [](cabtest::Built& b) { Put16(b.bytes, 26, 0); }, 0},
    };
}

// offered is how many entries reach Begin before the damage is found; with 0, the fault lies in
// the tables and stops the walk before the first entry.
TEST(CabinetReader, DamagedCabinetsEndTheWalkWithTheOpenEntryNotWhole) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.what);
        cabtest::Built built = cabtest::Build(DamageShape());
        // The damage functions index blocks 0 to 2, so fewer blocks would read outside blocksAt.
        ASSERT_GE(built.blocksAt.size(), 3u);
        c.damage(built);
        Recorder out;
        std::string why;
        EXPECT_EQ(Walk(built.bytes, out, &why), WalkResult::kDamaged);
        EXPECT_FALSE(why.empty());
        ASSERT_EQ(out.seen.size(), c.offered);
        // Entries before the damage are whole; the one it falls in is not.
        for (std::size_t i = 0; i + 1 < out.seen.size(); ++i) EXPECT_EQ(out.seen[i].ended, 1) << i;
        if (!out.seen.empty()) {
            EXPECT_EQ(out.seen.back().ended, 2);
        }
    }
}

// A skipped entry gets no End, even when its data is damaged.
TEST(CabinetReader, ASkippedEntryInDamagedDataIsNotEnded) {
    cabtest::Built built = cabtest::Build(DamageShape());
    built.bytes[built.blocksAt[1] + 20] ^= 0x10;
    Recorder out;
    out.answer = [](const EntryInfo&) { return EntryAnswer::kSkip; };
    EXPECT_EQ(Walk(built.bytes, out), WalkResult::kDamaged);
    ASSERT_EQ(out.seen.size(), 1u);
    EXPECT_EQ(out.seen[0].ended, 0);
}

struct DeclineCase {
    const char* what;
    std::function<void(cabtest::Shape&)> shape;
    std::function<void(cabtest::Built&)> edit;
};

TEST(CabinetReader, DeclinesWhatItDoesNotTakeBeforeAnyEntry) {
    using cabtest::Put16;
    using cabtest::Put32;
    const DeclineCase cases[] = {
        {"a previous cabinet", [](cabtest::Shape& s) { s.flags = 1; }, nullptr},
        {"a next cabinet", [](cabtest::Shape& s) { s.flags = 2; }, nullptr},
        {"LZX", [](cabtest::Shape& s) { s.folders = {0x1503}; }, nullptr},
        {"Quantum", [](cabtest::Shape& s) { s.folders = {0x0702}; }, nullptr},
        {"MSZIP with parameter bits", [](cabtest::Shape& s) { s.folders = {0x0101}; }, nullptr},
        {"another format version", nullptr, [](cabtest::Built& b) { b.bytes[24] = 4; }},
        {"more folders than the walk keeps", nullptr,
         [](cabtest::Built& b) { Put16(b.bytes, 26, qx::kMaxCabinetFolders + 1); }},
        {"an entry continued from another cabinet", nullptr,
         [](cabtest::Built& b) { Put16(b.bytes, b.entriesAt + 8, 0xFFFD); }},
        {"overlapping entries", nullptr,
         [](cabtest::Built& b) { Put32(b.bytes, b.entriesAt + 16 + 2 + 4, 79999); }},
        {"entries going backwards", nullptr, [](cabtest::Built& b) { Put32(b.bytes, b.entriesAt + 16 + 2 + 4, 0); }},
        {"entries out of folder order",
         [](cabtest::Shape& s) {
             // The first entry is moved to the second folder, so the entry table no longer follows
             // folder order.
             s.folders = {1, 1};
             s.entries[0].folder = 1;
         },
         nullptr},
    };
    for (const DeclineCase& c : cases) {
        SCOPED_TRACE(c.what);
        cabtest::Shape shape = DamageShape();
        if (c.shape) c.shape(shape);
        cabtest::Built built = cabtest::Build(shape);
        if (c.edit) c.edit(built);
        Recorder out;
        std::string why;
        EXPECT_EQ(Walk(built.bytes, out, &why), WalkResult::kDeclined);
        EXPECT_FALSE(why.empty());
        // A declined cabinet must offer no entry at all, so the caller can hand the whole cabinet
        // elsewhere.
        EXPECT_TRUE(out.seen.empty());
    }
}

TEST(CabinetReader, TheChecksumFollowsTheFormat) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    // Whole words little-endian; the tail with its first byte highest.
    EXPECT_EQ(qx::cabinet::Checksum(bytes, 4, 0), 0x04030201u);
    EXPECT_EQ(qx::cabinet::Checksum(bytes, 7, 0), 0x04030201u ^ 0x050607u);
    // Five bytes: the word 0x04030201, then the one-byte tail 0x05, each XORed into the seed
    // 0xFFFFFFFF.
    EXPECT_EQ(qx::cabinet::Checksum(bytes, 5, 0xFFFFFFFFu), 0xFFFFFFFFu ^ 0x04030201u ^ 0x05u);
    // With length 0, the seed comes back unchanged.
    EXPECT_EQ(qx::cabinet::Checksum(bytes, 0, 7u), 7u);
}

}  // namespace
