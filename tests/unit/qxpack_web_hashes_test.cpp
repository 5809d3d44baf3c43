// The builder's hash-filling step: the digest of a web entry comes from the
// author's copy in web\, lands in the encrypted list only, and a copy that
// contradicts the list stops the build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "setup/engine/web_hash.h"
#include "setup/payload/package_key.h"
#include "setup/payload/rijndael_file.h"
#include "setup/payload/sha256_sum.h"
#include "tests/support/text_files.h"
#include "tools/qxpack/package_builder.h"
#include "tools/qxpack/web_hashes.h"

namespace fs = std::filesystem;

namespace qx {
namespace {

using testfiles::ReadText;
using testfiles::WriteText;

// The destination line of a data.inf entry. Every source line in these tests is followed by it, so
// each entry takes two lines.
const std::string kTo = "\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n";

// Each test gets a private temp folder whose plain/web holds one copy, Tool.exe, for the entries
// to match.
class WebHashFilling : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qx_webhash_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()));
        fs::remove_all(root_);
        WriteText(root_ / "plain" / "web" / "Tool.exe", "the tool");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Web() const { return root_ / "plain" / "web"; }
    fs::path root_;
};

// Of the three entries, only the URL with a copy in web gets a digest, even though the copy's name
// is capitalised differently. The local path with the same file name is left alone. The digest
// goes after the braces already on the line.
TEST_F(WebHashFilling, FillsEntriesWithACopyAndLeavesTheOthers) {
    const std::string list = "http://h/tool.exe{Fresh}" + kTo + "http://h/other.exe" + kTo + "C:\\b\\tool.exe" + kTo;
    WebHashFill fill;
    std::string error;
    ASSERT_TRUE(FillWebHashes(list, Web(), &fill, &error)) << error;
    EXPECT_EQ(fill.filled, 1);
    EXPECT_EQ(fill.list, "http://h/tool.exe{Fresh}{sha256=" + Sha256Hex(Sha256Of("the tool")) + "}" + kTo +
                             "http://h/other.exe" + kTo + "C:\\b\\tool.exe" + kTo);
    // No folder of copies: the list as it was.
    ASSERT_TRUE(FillWebHashes(list, root_ / "none", &fill, &error)) << error;
    // A missing folder of copies is not an error: nothing is filled and the list comes back as it
    // was.
    EXPECT_EQ(fill.filled, 0);
    EXPECT_EQ(fill.list, list);
}

TEST_F(WebHashFilling, ACopyThatContradictsTheListOrALineTooLongStopsTheBuild) {
    WebHashFill fill;
    std::string error;
    // A digest that already agrees with the copy is left as it is, not written twice.
    const std::string same = "http://h/tool.exe{sha256=" + Sha256Hex(Sha256Of("the tool")) + "}" + kTo;
    EXPECT_TRUE(FillWebHashes(same, Web(), &fill, &error)) << error;
    EXPECT_EQ(fill.list, same);
    const std::string other = "C:\\a.txt" + kTo + "http://h/tool.exe{sha256=" + Sha256Hex(Sha256Of("older")) + "}" + kTo;
    EXPECT_FALSE(FillWebHashes(other, Web(), &fill, &error));
    EXPECT_EQ(error.rfind("data.inf line 3: the entry names the SHA-256 " + Sha256Hex(Sha256Of("older")), 0), 0u)
        << error;
    // 455 characters fit without the digest, not with it.
    const std::string longLine = "http://h/" + std::string(455 - 18, 'x') + "/tool.exe";
    // 9 + 437 + 9 characters make exactly 455. The digest would add 73 more: "{sha256=", 64 hex
    // digits and "}".
    ASSERT_EQ(longLine.size(), 455u);
    EXPECT_FALSE(FillWebHashes(longLine + kTo, Web(), &fill, &error));
    EXPECT_NE(error.find("data.inf line 1: with its SHA-256 the source line is longer than 455"), std::string::npos)
        << error;
}

TEST_F(WebHashFilling, TheBuiltPackageCarriesTheDigestAndNotTheCopies) {
    const fs::path plain = root_ / "plain", out = root_ / "out";
    const std::string list = "http://h/tool.exe" + kTo;
    WriteText(plain / "setup.inf", "[APPINFO]\r\na1=Demo\r\n");
    WriteText(plain / "data.inf", list);
    PackageBuildOptions options;
    options.inputFolder = plain.string();
    options.outputFolder = out.string();
    options.lint = false;
    std::string error;
    ASSERT_TRUE(BuildPackage(options, &error)) << error;
    CRijndaelFILE cipher;
    // The package key decrypts data.nsx to a plain file, which is compared only up to its first
    // NUL byte.
    package_key::SetPackageKey(cipher);
    cipher.DecryptToFile((out / "data.nsx").string().c_str(), (root_ / "data.plain").string().c_str());
    const std::string decrypted = ReadText(root_ / "data.plain");
    const std::string expected = "http://h/tool.exe{sha256=" + Sha256Hex(Sha256Of("the tool")) + "}" + kTo;
    EXPECT_EQ(decrypted.substr(0, decrypted.find('\0')), expected);
    // WebSourceHash reads the digest back from the written line, so the writer and the reader
    // agree on the format.
    EXPECT_EQ(WebSourceHash(expected).digest, Sha256Of("the tool"));
    EXPECT_EQ(ReadText(plain / "data.inf"), list) << "the author's list is left as it was";
    EXPECT_FALSE(fs::exists(out / "web"));
    EXPECT_FALSE(fs::exists(out / "data.inf.filled"));
}

}  // namespace
}  // namespace qx
