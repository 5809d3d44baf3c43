// qxpack --sign: every program of a package carries a signature that
// osslsigncode verifies against the throwaway certificate made here with
// openssl; other files and the author's own files stay as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/text_files.h"
#include "tools/qxpack/code_signing.h"
#include "tools/qxpack/package_builder.h"

namespace fs = std::filesystem;

namespace qx {
namespace {

using testfiles::ReadText;
using testfiles::WriteText;

void Put16(std::string& b, std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); }
void Put32(std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }

// The smallest program file the signing takes: DOS and PE headers of a
// 32-bit GUI program without sections; `mark` keeps the copies apart.
std::string TinyProgram(const std::string& mark) {
    std::string b(0x400, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    Put32(b, 0x3C, 0x40);
    std::memcpy(&b[0x40], "PE\0\0", 4);
    Put16(b, 0x44, 0x14C);   // i386
    Put16(b, 0x54, 0xE0);    // size of the optional header
    Put16(b, 0x56, 0x0102);  // executable, 32-bit
    const std::size_t o = 0x58;
    Put16(b, o, 0x10B);
    Put32(b, o + 32, 0x1000);  // section alignment
    Put32(b, o + 36, 0x200);   // file alignment
    Put16(b, o + 40, 4);
    Put16(b, o + 48, 4);
    Put32(b, o + 56, 0x1000);  // size of image
    Put32(b, o + 60, 0x200);   // size of headers
    Put16(b, o + 68, 2);       // GUI
    Put32(b, o + 92, 16);      // data directories
    std::memcpy(&b[0x300], mark.data(), std::min<std::size_t>(mark.size(), 0xFF));
    return b;
}

class Signing : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qx_sign_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const std::string r = root_.string();
        // A throwaway certificate, its key and a PKCS#12 file with a password.
        ASSERT_EQ(Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + r + "/key.pem -out " + r +
                      "/cert.pem -days 2 -subj /CN=QxTest"),
                  0);
        ASSERT_EQ(Run("openssl pkcs12 -export -out " + r + "/cert.pfx -inkey " + r + "/key.pem -in " + r +
                      "/cert.pem -passout pass:s3cret"),
                  0);
        WriteText(root_ / "password", "s3cret\n");
        plain_ = root_ / "plain";
        WriteText(plain_ / "setup.inf", "[APPINFO]\r\na1=Demo\r\n[BUILDING]\r\nCURRENTBUILD=Disk Image\r\n");
        WriteText(plain_ / "data.inf", "C:\\b\\app.exe\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n"
                                       "C:\\b\\notes.txt\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n");
        WriteText(plain_ / "payload" / "app.exe", TinyProgram("app"));
        WriteText(plain_ / "payload" / "notes.txt", "notes");
        WriteText(plain_ / "payload" / "Helper.DLL", TinyProgram("helper"));
        WriteText(root_ / "tools" / "qxexec.exe", TinyProgram("qxexec"));
        WriteText(root_ / "tools" / "setup.exe", TinyProgram("setup"));
        unsetenv(kSigningPasswordVariable);
    }
    void TearDown() override {
        unsetenv(kSigningPasswordVariable);
        fs::remove_all(root_);
    }

    static int Run(const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Verified(const fs::path& program) const {
        return Run("osslsigncode verify -in " + program.string() + " -CAfile " + (root_ / "cert.pem").string()) == 0;
    }
    PackageBuildOptions Options() const {
        PackageBuildOptions o;
        o.inputFolder = plain_.string();
        o.outputFolder = (root_ / "out").string();
        o.lint = false;
        o.maintenanceProgram = (root_ / "tools" / "qxexec.exe").string();
        o.setupProgram = (root_ / "tools" / "setup.exe").string();
        o.signing.certificate = (root_ / "cert.pfx").string();
        return o;
    }

    fs::path root_, plain_;
};

TEST_F(Signing, EveryProgramOfThePackageIsSignedAndNothingElseChanges) {
    PackageBuildOptions o = Options();
    o.signing.passwordFile = (root_ / "password").string();
    std::string error;
    ASSERT_TRUE(BuildPackage(o, &error)) << error;
    const fs::path out = root_ / "out", image = out / "DiskImage1";
    for (const fs::path& program : {out / "setup.exe", image / "F0_app.exe", image / "Helper.DLL", image / "qxexec.exe"})
        EXPECT_TRUE(Verified(program)) << program;
    EXPECT_EQ(ReadText(image / "F1_notes.txt"), "notes");
    // The author's files keep no signature, and no signing leftovers travel.
    EXPECT_FALSE(Verified(plain_ / "payload" / "app.exe"));
    EXPECT_EQ(ReadText(plain_ / "payload" / "app.exe"), TinyProgram("app"));
    EXPECT_EQ(ReadText(root_ / "tools" / "setup.exe"), TinyProgram("setup"));
    EXPECT_FALSE(fs::exists(out / ".qxpack-signed"));
    // Without --sign the same programs travel as they are.
    o.signing.certificate.clear();
    ASSERT_TRUE(BuildPackage(o, &error)) << error;
    EXPECT_EQ(ReadText(image / "F0_app.exe"), TinyProgram("app"));
    EXPECT_EQ(ReadText(out / "setup.exe"), TinyProgram("setup"));
}

TEST_F(Signing, ThePasswordMayComeFromTheEnvironmentAndAWrongOneStopsTheBuild) {
    std::string error;
    setenv(kSigningPasswordVariable, "wrong", 1);
    EXPECT_FALSE(BuildPackage(Options(), &error));
    EXPECT_EQ(error.rfind("cannot sign ", 0), 0u) << error;
    setenv(kSigningPasswordVariable, "s3cret", 1);
    // What a build cut short left behind does not stand in the way.
    WriteText(root_ / "out" / ".qxpack-signed" / "password", "stale");
    ASSERT_TRUE(BuildPackage(Options(), &error)) << error;
    EXPECT_TRUE(Verified(root_ / "out" / "DiskImage1" / "F0_app.exe"));
    EXPECT_FALSE(fs::exists(root_ / "out" / ".qxpack-signed" / "password"));
}

TEST_F(Signing, OnlyOsslsigncodeIsTakenForTheSigning) {
    for (const char* tool : {"false", "true", "/nonexistent/osslsigncode"}) {
        PackageBuildOptions o = Options();
        o.signing.tool = tool;
        std::string error;
        EXPECT_FALSE(BuildPackage(o, &error)) << tool;
        EXPECT_NE(error.find("signing needs osslsigncode"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(root_ / "out")) << "nothing is written before the tool is known";
    }
    for (const char* name : {"a.exe", "B.DLL", "c.Exe"}) EXPECT_TRUE(IsSignedProgramName(name)) << name;
    for (const char* name : {"a.txt", ".exe", "exe", "a.exe.bak", "a.ocx"}) EXPECT_FALSE(IsSignedProgramName(name)) << name;
}

}  // namespace
}  // namespace qx
