// qxpack new: the folder it makes passes the checker without a finding and
// builds, for any product and maker name setup can carry; other names are
// refused before anything is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "setup/base/ini_text.h"
#include "tools/qxpack/lint_package.h"
#include "tools/qxpack/new_package.h"
#include "tools/qxpack/package_builder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CRLF line ends of setup.inf and the rich text as written. A file that
// cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every group opened is closed, escaped braces aside: a name with braces
// must not end the licence's rich text early.
bool BalancedRtf(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') ++i;
        else if (rtf[i] == '{') ++depth;
        else if (rtf[i] == '}' && --depth <= 0)
            return depth == 0 && rtf.find_first_not_of("\r\n", i + 1) == std::string::npos;
    }
    // This is reached only when no group ever closed at the top level, as with an empty or
    // unclosed text.
    return false;
}

class QxpackNew : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qx_new_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(QxpackNew, ThePackagePassesTheCheckerCleanAndCarriesTheNames) {
    const struct {
        const char* name;
        const char* maker;
        const char* folder;  // APPINFO a4 as written
    } cases[] = {
        {"Acme Notes", "Acme Tools", "<ProgramFilesFolder>\\Acme Tools\\Acme Notes"},
        // Characters a folder cannot hold leave the default folder only.
        {"Notes: {Pro} 2/3", "Acme \"Tools\" Inc.", "<ProgramFilesFolder>\\Acme Tools Inc\\Notes {Pro} 23"},
        {"  Spaced  ", "x", "<ProgramFilesFolder>\\x\\Spaced"},
    };
    // Each case gets its own folder p0, p1 and p2, because WriteNewPackage refuses a folder that
    // is not empty.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / ("p" + std::to_string(n++));
        std::string error;
        ASSERT_TRUE(qx::WriteNewPackage(folder, c.name, c.maker, &error)) << error;
        const qx::lint::Report report = qx::lint::LintFolder(folder);
        // Any finding at all fails the case, warnings included, so a new package must be fully
        // clean.
        for (const auto& f : report.Findings()) ADD_FAILURE() << qx::lint::FormatFinding(f);
        const qx::IniText script(ReadText(folder / "setup.inf"));
        std::string name = c.name;
        // These two lines trim the spaces at both ends, because a1 carries the trimmed name; "
        // Spaced  " becomes "Spaced".
        name = name.substr(name.find_first_not_of(' '));
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        EXPECT_EQ(script.Read("APPINFO", "a1"), name);
        EXPECT_EQ(script.Read("APPINFO", "a4"), c.folder);
        // The product code must be a brace-wrapped GUID in uppercase hex with the random (version
        // 4) layout: 4 opens the third group, and 8, 9, A or B opens the fourth.
        EXPECT_TRUE(std::regex_match(script.Read("APPINFO", "a3"),
                                     std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}")))
            << script.Read("APPINFO", "a3");
        // The licence stays rich text whatever the name holds.
        const std::string licence = ReadText(folder / "license.rtf");
        EXPECT_TRUE(BalancedRtf(licence)) << licence;
        EXPECT_TRUE(fs::exists(folder / "payload" / "readme.txt"));
        // "BM" is the bitmap file signature, so the side picture must at least start as a real
        // bitmap.
        EXPECT_EQ(ReadText(folder / "theme" / "side.bmp").substr(0, 2), "BM");
    }
}

TEST_F(QxpackNew, EachPackageGetsAProductCodeOfItsOwn) {
    std::map<std::string, std::string> a, b;
    // NewPackageFiles fills a name-to-content map in memory from the given product code without
    // touching the disk. Two calls with fresh codes must give different a3 values.
    ASSERT_TRUE(qx::NewPackageFiles("A", "M", qx::FreshProductCode(), &a, nullptr));
    ASSERT_TRUE(qx::NewPackageFiles("A", "M", qx::FreshProductCode(), &b, nullptr));
    EXPECT_NE(qx::IniText(a["setup.inf"]).Read("APPINFO", "a3"), qx::IniText(b["setup.inf"]).Read("APPINFO", "a3"));
    const unsigned char zeros[16] = {};
    EXPECT_EQ(qx::ProductCodeFrom(zeros), "{00000000-0000-4000-8000-000000000000}");
}

TEST_F(QxpackNew, NamesSetupCannotCarryAreRefusedBeforeWriting) {
    const struct {
        std::string name, maker;
        const char* message;
    } cases[] = {
        {"", "M", "product name is empty"},
        {"   ", "M", "product name is empty"},
        {"A", "", "maker name is empty"},
        {"Line\r\nbreak", "M", "control character"},
        {"A", std::string("Tab\tbed"), "control character"},
        {"<ProgramFiles>", "M", "path variables"},
        {"A", "[InstallDir]", "path variables"},
        {std::string(qx::kMaxNewName + 1, 'a'), "M", "longer than"},
        {"...", "M", "folder name may hold"},
        {"A", "\\/:*?|", "folder name may hold"},
    };
    for (const auto& c : cases) {
        // The traced case names both fields, since either one may be the refused name.
        SCOPED_TRACE(c.name + " / " + c.maker);
        std::string error;
        EXPECT_FALSE(qx::WriteNewPackage(root_ / "refused", c.name, c.maker, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Refusal comes before the target folder is even created.
        EXPECT_FALSE(fs::exists(root_ / "refused"));
    }
}

TEST_F(QxpackNew, AnAuthorsFolderIsNeverWrittenInto) {
    fs::create_directories(root_ / "mine");
    std::ofstream(root_ / "mine" / "setup.inf") << "the author's own";
    std::string error;
    EXPECT_FALSE(qx::WriteNewPackage(root_ / "mine", "A", "M", &error));
    EXPECT_NE(error.find("not an empty folder"), std::string::npos) << error;
    // The author's file keeps its content after the refusal.
    EXPECT_EQ(ReadText(root_ / "mine" / "setup.inf"), "the author's own");
    // An empty folder is taken.
    fs::create_directories(root_ / "empty");
    // A folder that exists but is empty is accepted, so only content, and not existence, causes
    // the refusal.
    EXPECT_TRUE(qx::WriteNewPackage(root_ / "empty", "A", "M", &error)) << error;
}

// A warning stays a warning unless the author asks for --strict.
TEST_F(QxpackNew, StrictMakesAWarningAnError) {
    std::string error;
    ASSERT_TRUE(qx::WriteNewPackage(root_ / "plain", "A", "M", &error)) << error;
    // This appends a second [BUILDING] section whose key is misspelled on purpose. That gives the
    // two warnings counted below and no errors.
    std::ofstream(root_ / "plain" / "setup.inf", std::ios::app) << "[BUILDING]\r\nCURRENTBUIILD=Compressed\r\n";
    qx::lint::Options options;
    const qx::lint::Report relaxed = qx::lint::LintFolder(root_ / "plain", options);
    EXPECT_EQ(relaxed.Errors(), 0);
    EXPECT_EQ(relaxed.Warnings(), 2);  // the unknown key, and the section written twice
    // strict turns each warning into an error: 2 warnings and 0 errors become 0 warnings and 2
    // errors.
    options.strict = true;
    const qx::lint::Report strict = qx::lint::LintFolder(root_ / "plain", options);
    EXPECT_EQ(strict.Errors(), 2);
    EXPECT_EQ(strict.Warnings(), 0);
    qx::PackageBuildOptions build;
    build.inputFolder = (root_ / "plain").string();
    build.outputFolder = (root_ / "out").string();
    // With strict set, BuildPackage runs the checker and refuses on its errors. The error names
    // the offending key, and the refusal comes before the output folder exists, so no setup or
    // maintenance fallback is needed here.
    build.strict = true;
    EXPECT_FALSE(qx::BuildPackage(build, &error));
    EXPECT_NE(error.find("CURRENTBUIILD"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(QxpackNew, ItBuildsIntoACompletePackage) {
    std::string error;
    ASSERT_TRUE(qx::WriteNewPackage(root_ / "plain", "Acme Notes", "Acme Tools", &error)) << error;
    std::ofstream(root_ / "setup.exe", std::ios::binary) << "MZ setup";
    std::ofstream(root_ / "qxexec.exe", std::ios::binary) << "MZ qxexec";
    qx::PackageBuildOptions options;
    options.inputFolder = (root_ / "plain").string();
    options.outputFolder = (root_ / "out").string();
    options.setupProgramFallback = (root_ / "setup.exe").string();
    options.maintenanceProgramFallback = (root_ / "qxexec.exe").string();
    qx::PackageBuildResult result;
    ASSERT_TRUE(qx::BuildPackage(options, &error, &result)) << error;
    EXPECT_TRUE(result.lintLines.empty());
    EXPECT_TRUE(result.warnings.empty());
    // The new package's one payload file is the readme.txt that WriteNewPackage puts in payload.
    EXPECT_EQ(result.payloadFiles, 1);
    for (const char* f : {"setup.exe", "setup.nsx", "data.nsx", "file1.cab", "language.lan", "theme/welcome.lcd",
                          "theme/side.bmp", "license.rtf"})
        EXPECT_TRUE(fs::exists(root_ / "out" / f)) << f;
    // The payload folder is not copied out; its file travels inside file1.cab.
    EXPECT_FALSE(fs::exists(root_ / "out" / "payload"));
}

}  // namespace
