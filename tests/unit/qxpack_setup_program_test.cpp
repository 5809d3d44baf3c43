// Every build puts setup.exe beside the scripts, so the output folder is the
// whole package, and says which setup.exe it used.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/text_files.h"
#include "tools/qxpack/package_builder.h"
#include "tools/qxpack/shipped_programs.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadText;
using testfiles::WriteText;

// Three setup.exe contents that differ only in their text, so reading the output's copy tells
// which source was used.
const std::string kGiven = "MZ the given setup";
const std::string kBuilt = "MZ the built setup";
const std::string kAuthors = "MZ the author's setup";

// Each test gets its own folder in the temp directory, named after the test and the process id.
// SetUp removes any leftover folder before writing.
class QxpackSetupProgram : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qx_setupprog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(getpid()));
        fs::remove_all(root_);
        plain_ = root_ / "plain";
        out_ = root_ / "out";
        // The smallest package a build takes: a setup.inf, a data.inf with one entry whose source
        // is app.exe, and that file under payload.
        WriteText(plain_ / "setup.inf", "[APPINFO]\r\na1=Demo\r\n");
        WriteText(plain_ / "data.inf", "C:\\Build\\app.exe\r\nDestination Computer\\<InstallDir>*0*0*0|Main\r\n");
        WriteText(plain_ / "payload" / "app.exe", "app");
        WriteText(root_ / "given" / "setup.exe", kGiven);
        WriteText(root_ / "built" / "setup.exe", kBuilt);
        // A file that exists but is not a program, for the refusal test.
        WriteText(root_ / "given" / "notes.txt", "not a program");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_, plain_, out_;
};

// The cases rank the sources. A given program beats one at the top of the input folder, which
// beats the fallback. With none of them the build still succeeds but warns.
TEST_F(QxpackSetupProgram, TheOutputGetsTheSetupProgramItSays) {
    const struct {
        const char* what;
        bool authorsOwn;     // the plain folder carries a setup.exe at its top
        const char* given;   // under root_, or empty
        const char* built;   // under root_, or empty
        const std::string* expected;  // nullptr: none, with a warning
    } cases[] = {
        {"given wins over everything", true, "given/setup.exe", "built/setup.exe", &kGiven},
        {"the plain folder's own wins over the built one", true, "", "built/setup.exe", &kAuthors},
        {"the built one", false, "", "built/setup.exe", &kBuilt},
        {"none: a warning", false, "", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no output folder and no setup.exe in the input, because earlier
        // cases leave both behind.
        fs::remove_all(out_);
        fs::remove(plain_ / "setup.exe");
        if (c.authorsOwn) WriteText(plain_ / "setup.exe", kAuthors);
        qx::PackageBuildOptions options;
        options.inputFolder = plain_.string();
        options.outputFolder = out_.string();
        options.lint = false;
        options.form = qx::PayloadForm::Cabinet;
        // An empty string in the table means the option stays unset; *c.given is false exactly
        // then.
        if (*c.given) options.setupProgram = (root_ / c.given).string();
        if (*c.built) options.setupProgramFallback = (root_ / c.built).string();
        std::string error;
        qx::PackageBuildResult result;
        ASSERT_TRUE(qx::BuildPackage(options, &error, &result)) << error;
        bool warned = false;
        // The warning is found by its text among all warnings, so its wording must keep "has no
        // setup.exe".
        for (const auto& w : result.warnings) warned |= w.find("has no setup.exe") != std::string::npos;
        if (c.expected) {
            EXPECT_EQ(ReadText(out_ / "setup.exe"), *c.expected);
            // result.setupProgram names the source file that was used, so that file must hold the
            // expected content as well as the output's copy.
            EXPECT_EQ(ReadText(result.setupProgram), *c.expected) << result.setupProgram;
            EXPECT_FALSE(warned);
        } else {
            EXPECT_FALSE(fs::exists(out_ / "setup.exe"));
            EXPECT_TRUE(result.setupProgram.empty());
            EXPECT_TRUE(warned);
        }
    }
}

// A path to nothing, a folder and a file that is not a program are each refused. The error names
// the setup program, and the output folder is never created.
TEST_F(QxpackSetupProgram, AMissingOrWrongProgramIsRefusedBeforeWriting) {
    for (const char* given : {"given/missing.exe", "given", "given/notes.txt"}) {
        SCOPED_TRACE(given);
        qx::PackageBuildOptions options;
        options.inputFolder = plain_.string();
        options.outputFolder = out_.string();
        options.lint = false;
        options.setupProgram = (root_ / given).string();
        std::string error;
        EXPECT_FALSE(qx::BuildPackage(options, &error));
        EXPECT_NE(error.find("the setup program"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(out_));
    }
}

// A distribution keeps the programs beside qxpack; a Windows build tree keeps
// them in their own folders two levels up; a native build names the Windows
// build configured beside it.
TEST_F(QxpackSetupProgram, TheBuilderFindsTheProgramsBuiltWithIt) {
    WriteText(root_ / "dist" / "setup.exe", kBuilt);
    WriteText(root_ / "win" / "setup" / "setup.exe", kBuilt);
    WriteText(root_ / "win" / "tools" / "qxpack" / "qxpack.exe", "MZ");
    // The arguments are the builder's own path, the program's file name, the name of its folder in
    // a build tree, and a Windows build folder. The result is the found path, or empty.
    const auto found = [&](const fs::path& builder, const std::string& windowsBuild) {
        return qx::ProgramBuiltBeside(builder, "setup.exe", "setup", windowsBuild);
    };
    EXPECT_EQ(found(root_ / "dist" / "qxpack", ""), (root_ / "dist" / "setup.exe").string());
    // Going two levels up from win/tools/qxpack/qxpack.exe reaches win, where setup/setup.exe
    // sits.
    EXPECT_EQ(found(root_ / "win" / "tools" / "qxpack" / "qxpack.exe", ""),
              (root_ / "win" / "setup" / "setup.exe").string());
    // The native tree holds no setup.exe, so the program is found only through the Windows build
    // folder passed in; without that folder the result is empty.
    EXPECT_EQ(found(root_ / "native" / "tools" / "qxpack" / "qxpack", (root_ / "win").string()),
              (root_ / "win" / "setup" / "setup.exe").string());
    EXPECT_EQ(found(root_ / "native" / "tools" / "qxpack" / "qxpack", ""), "");
    // Started from the search path: nothing relative to the working folder.
    EXPECT_EQ(found("qxpack", ""), "");
}

}  // namespace
