// The package checker against a table of broken packages: each folder of
// tests/fixtures/lint is laid over a copy of the demo package and seeds one
// fault; the checker must report exactly the findings its expect.txt lists.
// The demo itself passes clean.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qxpack/lint_package.h"

namespace fs = std::filesystem;

namespace {

// Package folders below are found relative to this source root, so the test can run from any
// working directory.
const fs::path kSource = QX_SOURCE_DIR;
const fs::path kCases = kSource / "tests" / "fixtures" / "lint";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits on newlines and drops empty lines, so blank lines in remove.txt or expect.txt count for
// nothing; a missing file reads as empty text and gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// One line of expect.txt, split up; written keeps the whole line for failure messages.
struct Expected {
    qx::lint::Severity severity;
    std::string file;
    int line = 0;
    std::string fragment;
    std::string written;
};

// "error setup.inf:15 text" or "warning theme/x.lcd:0 text".
Expected Parse(const std::string& written) {
    Expected e;
    e.written = written;
    const std::size_t space = written.find(' ');
    const std::size_t second = written.find(' ', space + 1);
    // Any first word other than exactly "error" counts as a warning.
    e.severity = written.substr(0, space) == "error" ? qx::lint::Severity::Error : qx::lint::Severity::Warning;
    const std::string where = written.substr(space + 1, second - space - 1);
    // The last colon splits file from line, so a file part that holds a colon of its own still
    // parses.
    const std::size_t colon = where.rfind(':');
    e.file = where.substr(0, colon);
    e.line = std::stoi(where.substr(colon + 1));
    e.fragment = written.substr(second + 1);
    return e;
}

// A copy of the demo package as the demo script builds it: with its product
// program in payload\.
class LintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep concurrent runs and different tests out of each
        // other's folders; anything left there by an earlier run is cleared first.
        root_ = fs::temp_directory_path() /
                ("qx_lint_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path DemoCopy(const std::string& name) {
        const fs::path plain = root_ / name;
        fs::create_directories(plain);
        // A recursive copy without overwrite, so each call needs a name not yet used under root_.
        fs::copy(kSource / "demo" / "package", plain, fs::copy_options::recursive);
        fs::create_directories(plain / "payload");
        std::ofstream(plain / "payload" / "trombela.exe", std::ios::binary) << "stand-in program";
        return plain;
    }

    fs::path root_;
};

TEST_F(LintFixture, TheDemoPackagePassesClean) {
    for (auto form : {qx::PayloadForm::FromScript, qx::PayloadForm::Cabinet, qx::PayloadForm::DiskImage}) {
        qx::lint::Options options;
        options.form = form;
        // The form's number goes into the folder name, so each of the three forms gets its own
        // fresh copy.
        const qx::lint::Report report = qx::lint::LintFolder(DemoCopy("demo" + std::to_string(int(form))), options);
        // Every finding becomes its own failure, showing the text the checker would print.
        for (const auto& f : report.Findings()) ADD_FAILURE() << qx::lint::FormatFinding(f);
    }
}

TEST_F(LintFixture, TheDemoWithoutItsProgramMissesExactlyThat) {
    const fs::path plain = DemoCopy("demo");
    fs::remove(plain / "payload" / "trombela.exe");
    const qx::lint::Report report = qx::lint::LintFolder(plain);
    ASSERT_EQ(report.Findings().size(), 1u);
    // The message names both spellings setup accepts for the payload of entry 0.
    EXPECT_EQ(qx::lint::FormatFinding(report.Findings()[0]),
              "data.inf:1: error: the payload file of entry 0 is missing: put it in payload/ as F0_trombela.exe or "
              "trombela.exe");
}

TEST_F(LintFixture, EachSeededFaultIsFound) {
    std::vector<fs::path> cases;
    for (const auto& entry : fs::directory_iterator(kCases))
        if (entry.is_directory()) cases.push_back(entry.path());
    // Sorted so the cases run, and fail, in the same order on every file system.
    std::sort(cases.begin(), cases.end());
    // The table of broken packages is there and was read.
    ASSERT_GE(cases.size(), 40u);
    for (const auto& folder : cases) {
        const std::string name = folder.filename().string();
        SCOPED_TRACE(name);
        const fs::path plain = DemoCopy(name);
        // Paths in remove.txt are relative to the package; the assertion fails when a listed file
        // is not in the demo, so the list has to match it.
        for (const auto& removed : Lines(ReadText(folder / "remove.txt"))) ASSERT_TRUE(fs::remove(plain / removed)) << removed;
        // Every other file of the case is laid over the copy at the same relative path, replacing
        // a demo file or adding a new one, with new folders made as needed.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const fs::path relative = fs::relative(entry.path(), folder);
            // Only the two control files at the case's top level are left out; a file of the same
            // name deeper down is copied.
            if (!entry.is_regular_file() || relative == "remove.txt" || relative == "expect.txt") continue;
            fs::create_directories((plain / relative).parent_path());
            fs::copy_file(entry.path(), plain / relative, fs::copy_options::overwrite_existing);
        }
        std::vector<Expected> expected;
        for (const auto& line : Lines(ReadText(folder / "expect.txt"))) expected.push_back(Parse(line));
        ASSERT_FALSE(expected.empty()) << "a case must seed a fault";

        const qx::lint::Report report = qx::lint::LintFolder(plain);
        // Each finding can satisfy only one expected line, so an expect.txt that lists a finding
        // twice needs the checker to report it twice.
        std::vector<bool> used(report.Findings().size(), false);
        for (const auto& e : expected) {
            bool found = false;
            for (std::size_t i = 0; i < report.Findings().size() && !found; ++i) {
                const auto& f = report.Findings()[i];
                // File, line and severity must be equal; the text only has to contain the
                // fragment.
                if (!used[i] && f.file == e.file && f.line == e.line && f.severity == e.severity &&
                    f.text.find(e.fragment) != std::string::npos)
                    used[i] = found = true;
            }
            EXPECT_TRUE(found) << "not reported: " << e.written;
        }
        // Findings left unmatched fail the case, so extra findings count as much as missing ones.
        for (std::size_t i = 0; i < used.size(); ++i)
            EXPECT_TRUE(used[i]) << "not expected: " << qx::lint::FormatFinding(report.Findings()[i]);
    }
}

}  // namespace
