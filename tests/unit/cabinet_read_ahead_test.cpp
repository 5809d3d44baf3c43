// The walk that decodes on a thread of its own must be the plain walk as the
// output sees it: for every cabinet (good or damaged) and every way of
// answering (take, skip, stop, refuse bytes, refuse the close), the same
// entries reach the output in the same order with the same bytes and ends,
// and the walk's result and reason are the same. Cabinets far larger than
// what may wait between the threads show that a stop early on does not
// leave the decoding thread hanging.
#include <gtest/gtest.h>

#include "tests/support/cabinet_test_bytes.h"
#include "tests/support/cabinet_writer.h"
#include "setup/payload/cabinet_read_ahead.h"
#include "setup/payload/cabinet_reader.h"

#include <thread>

namespace {

using qx::cabinet::EntryAnswer;
using qx::cabinet::EntryInfo;
using qx::cabinet::WalkResult;

using cabtest::Random;
using cabtest::StringSource;
using cabtest::Text;

// How an output answers, by entry name.
struct Answers {
    std::string skip, stopAt, refuseBytes, refuseEnd;
};

// Writes down everything it is told, as one text, and notes the thread.
class Trail : public qx::cabinet::IEntryOutput {
public:
    explicit Trail(const Answers& a) : m_Answers(a) {}
    std::string text;
    bool otherThread = false;

    EntryAnswer Begin(const EntryInfo& entry) override {
        Note();
        m_Name = entry.name;
        text += "[" + entry.name + " " + std::to_string(entry.size) + " " + std::to_string(entry.attributes) + " " +
                std::to_string(entry.date) + " " + std::to_string(entry.time) + "]";
        if (entry.name == m_Answers.stopAt) return EntryAnswer::kStop;
        return entry.name == m_Answers.skip ? EntryAnswer::kSkip : EntryAnswer::kWrite;
    }
    bool Bytes(const std::uint8_t* data, std::size_t n) override {
        Note();
        if (m_Name == m_Answers.refuseBytes) {
            text += "<refused>";
            return false;
        }
        text.append(reinterpret_cast<const char*>(data), n);
        return true;
    }
    bool End(bool whole) override {
        Note();
        text += whole ? "<whole>" : "<not whole>";
        return m_Name != m_Answers.refuseEnd;
    }

private:
    void Note() {
        if (std::this_thread::get_id() != m_Caller) otherThread = true;
    }
    Answers m_Answers;
    std::string m_Name;
    std::thread::id m_Caller = std::this_thread::get_id();
};

struct Walked {
    WalkResult result;
    std::string why;
    std::string trail;
    bool otherThread;
};

Walked Walk(const std::string& cabinet, const Answers& answers, bool ahead) {
    StringSource bytes(cabinet);
    qx::cabinet::SourceWindow source(bytes);
    qx::cabinet::Layout layout;
    std::string why;
    Trail trail(answers);
    if (qx::cabinet::ReadLayout(source, &layout, &why) != qx::cabinet::Verdict::kTaken)
        return Walked{WalkResult::kDeclined, why, "", false};
    const WalkResult result = ahead ? qx::cabinet::WalkCabinetAhead(source, layout, trail, &why)
                                    : qx::cabinet::WalkCabinet(source, layout, trail, &why);
    return Walked{result, why, trail.text, trail.otherThread};
}

struct CabinetCase {
    const char* what;
    std::string bytes;
};

std::vector<CabinetCase> Cabinets() {
    std::vector<CabinetCase> cases;
    cabtest::Shape mixed;
    mixed.folders = {1, 0, 1};
    mixed.entries = {{"a", Text(300000, 1), 0}, {"b", "", 0}, {"c", Random(200000, 2), 1},
                     {"d", Text(70000, 3), 2}, {"e", Text(10, 4), 2}};
    cases.push_back({"MSZIP and stored folders, entries over several pieces", cabtest::Build(mixed).bytes});
    // Far more than may wait between the threads at once.
    cabtest::Shape many;
    for (int i = 0; i < 40; ++i)
        many.entries.push_back({"n" + std::to_string(i), i % 2 ? Random(90000, 10 + i) : Text(120000, 10 + i)});
    cases.push_back({"forty entries of about 100 KiB", cabtest::Build(many).bytes});
    {
        // A block's data changed: its checksum no longer holds, in the third entry.
        cabtest::Built built = cabtest::Build(many);
        built.bytes[built.blocksAt[8] + 20] ^= 0x5A;
        cases.push_back({"a damaged block in the middle", built.bytes});
    }
    {
        // The last folder's last block, in the last entry but one.
        cabtest::Built built = cabtest::Build(mixed);
        built.bytes[built.blocksAt.back() + 8] = 'X';
        cases.push_back({"a damaged last block", built.bytes});
    }
    return cases;
}

TEST(CabinetReadAhead, TheOutputSeesWhatThePlainWalkShowsIt) {
    const Answers answers[] = {
        {"", "", "", ""},            // every entry taken
        {"a", "", "", ""},           // a skipped entry's bytes go nowhere
        {"n3", "", "", ""},
        {"", "c", "", ""},           // a stop at an entry
        {"", "n1", "", ""},
        {"", "", "a", ""},           // bytes refused: the entry ends not whole
        {"", "", "n20", ""},
        {"", "", "", "a"},           // a refused close stops the walk
        {"", "", "", "n0"},
    };
    for (const CabinetCase& cabinet : Cabinets()) {
        for (const Answers& a : answers) {
            SCOPED_TRACE(std::string(cabinet.what) + " / skip " + a.skip + " stop " + a.stopAt + " bytes " +
                         a.refuseBytes + " end " + a.refuseEnd);
            const Walked plain = Walk(cabinet.bytes, a, false);
            const Walked ahead = Walk(cabinet.bytes, a, true);
            EXPECT_EQ(ahead.result, plain.result);
            EXPECT_EQ(ahead.why, plain.why);
            EXPECT_TRUE(ahead.trail == plain.trail) << "trails of " << ahead.trail.size() << " and "
                                                    << plain.trail.size() << " bytes differ";
            // The output's calls stay on the calling thread.
            EXPECT_FALSE(ahead.otherThread);
        }
    }
}

// The results the table above compares are not all one kind.
TEST(CabinetReadAhead, TheTableCoversEveryEnding) {
    const std::vector<CabinetCase> cabinets = Cabinets();
    EXPECT_EQ(Walk(cabinets[0].bytes, {}, true).result, WalkResult::kDone);
    EXPECT_EQ(Walk(cabinets[1].bytes, {"", "n1", "", ""}, true).result, WalkResult::kStopped);
    EXPECT_EQ(Walk(cabinets[2].bytes, {}, true).result, WalkResult::kDamaged);
    EXPECT_EQ(Walk(cabinets[3].bytes, {}, true).result, WalkResult::kDamaged);
}

}  // namespace
