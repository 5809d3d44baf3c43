// Every package carries the maintenance program as qxexec.exe among its
// loose files, where the uninstall registration copies it from.
#include <gtest/gtest.h>

#include <libgcab.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/text_files.h"
#include "tools/qxpack/maintenance_program.h"
#include "tools/qxpack/package_builder.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadText;
using testfiles::WriteText;

// Name -> content of the files of a cabinet.
std::map<std::string, std::string> CabinetFiles(const fs::path& cab, const fs::path& scratch) {
    std::map<std::string, std::string> files;
    GFile* file = g_file_new_for_path(cab.c_str());
    GFileInputStream* in = g_file_read(file, nullptr, nullptr);
    GCabCabinet* cabinet = gcab_cabinet_new();
    GError* error = nullptr;
    fs::create_directories(scratch);
    GFile* target = g_file_new_for_path(scratch.c_str());
    if (in && gcab_cabinet_load(cabinet, G_INPUT_STREAM(in), nullptr, &error) &&
        gcab_cabinet_extract_simple(cabinet, target, nullptr, nullptr, nullptr, &error)) {
        GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
        for (guint i = 0; folders && i < folders->len; ++i) {
            GSList* list = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
            for (GSList* l = list; l; l = l->next) {
                const std::string name = gcab_file_get_name(static_cast<GCabFile*>(l->data));
                files[name] = ReadText(scratch / name);
            }
            // g_slist_free releases only the list that gcab_folder_get_files returned; the
            // GCabFile objects in it stay with the cabinet and go when the cabinet is unreferenced
            // below.
            g_slist_free(list);
        }
    }
    if (error) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    g_object_unref(target);
    g_object_unref(cabinet);
    // The stream is null when g_file_read failed, so it is released only when it exists; the other
    // three objects are always created and always released.
    if (in) g_object_unref(in);
    g_object_unref(file);
    return files;
}

// The explicit length of 5 keeps the embedded NUL byte, which the plain C-string constructor would
// stop at. The content begins with MZ, unlike the notes.txt that a later test expects to be
// refused as not a Windows program. The tests compare the copies byte for byte against this
// string.
const std::string kProgram = std::string("MZ\x90\0\x03", 5) + "the maintenance program";

class QxpackMaintenance : public ::testing::Test {
protected:
    // Each test gets its own root, named after the test and the process id, so separate tests and
    // parallel runs never share folders. Leftovers from an earlier run are removed first. The
    // plain folder holds a one-entry data.inf whose payload/app.exe travels in a cabinet as
    // F0_app.exe.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qx_maintenance_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(getpid()));
        fs::remove_all(root_);
        plain_ = root_ / "plain";
        out_ = root_ / "out";
        WriteText(plain_ / "setup.inf", "[APPINFO]\r\na1=Demo\r\n");
        WriteText(plain_ / "data.inf", "C:\\Build\\app.exe\r\nDestination Computer\\<InstallDir>*0*0*0|Main\r\n");
        WriteText(plain_ / "payload" / "app.exe", "app");
        WriteText(root_ / "tools" / "qxexec.exe", kProgram);
        // Every package also gets a setup.exe; without one the build warns.
        WriteText(root_ / "tools" / "setup.exe", kProgram);
    }
    void TearDown() override { fs::remove_all(root_); }

    // given is an explicit maintenance program path and fallback is the one used when none is
    // given; an empty string means none. The setup program fallback is always set, so the only
    // warnings left concern qxexec.exe.
    bool Build(qx::PayloadForm form, const std::string& given, const std::string& fallback, std::string* error,
               qx::PackageBuildResult* result) {
        qx::PackageBuildOptions options;
        options.inputFolder = plain_.string();
        options.outputFolder = out_.string();
        options.form = form;
        options.maintenanceProgram = given;
        options.maintenanceProgramFallback = fallback;
        options.setupProgramFallback = (root_ / "tools" / "setup.exe").string();
        return qx::BuildPackage(options, error, result);
    }

    fs::path root_, plain_, out_;
};

TEST_F(QxpackMaintenance, TravelsUnderItsOwnNameInTheCabinet) {
    std::string error;
    qx::PackageBuildResult result;
    // The program is given explicitly and must not cause a warning.
    ASSERT_TRUE(Build(qx::PayloadForm::Cabinet, (root_ / "tools" / "qxexec.exe").string(), "", &error, &result)) << error;
    EXPECT_TRUE(result.warnings.empty());
    // qxexec.exe is the one loose file. The entry's file travels under its entry-numbered name
    // F0_app.exe, but the maintenance program travels as plain qxexec.exe.
    EXPECT_EQ(result.looseFiles, 1);
    EXPECT_EQ(CabinetFiles(out_ / "file1.cab", root_ / "x"),
              (std::map<std::string, std::string>{{"F0_app.exe", "app"}, {"qxexec.exe", kProgram}}));
}

TEST_F(QxpackMaintenance, TravelsInTheDiskImage) {
    std::string error;
    qx::PackageBuildResult result;
    // Only the fallback names the program here, and the disk image form copies it into DiskImage1
    // under the same name.
    ASSERT_TRUE(Build(qx::PayloadForm::DiskImage, "", (root_ / "tools" / "qxexec.exe").string(), &error, &result))
        << error;
    EXPECT_EQ(ReadText(out_ / "DiskImage1" / "qxexec.exe"), kProgram);
}

TEST_F(QxpackMaintenance, WithoutOneThePackageIsBuiltWithAWarning) {
    std::string error;
    qx::PackageBuildResult result;
    // With neither a given program nor a fallback, the build still succeeds, but it produces
    // exactly one warning and copies no qxexec.exe.
    ASSERT_TRUE(Build(qx::PayloadForm::DiskImage, "", "", &error, &result)) << error;
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("ships no qxexec.exe"), std::string::npos) << result.warnings[0];
    EXPECT_FALSE(fs::exists(out_ / "DiskImage1" / "qxexec.exe"));
}

TEST_F(QxpackMaintenance, OneInThePayloadFolderTravelsAndWinsOverTheFallback) {
    // This copy differs in content and in letter case from the one under tools, so the read below
    // shows which copy travelled. The case-insensitive match keeps the name as written in the
    // payload folder.
    WriteText(plain_ / "payload" / "QXEXEC.EXE", kProgram + " of the author");
    std::string error;
    qx::PackageBuildResult result;
    ASSERT_TRUE(Build(qx::PayloadForm::DiskImage, "", (root_ / "tools" / "qxexec.exe").string(), &error, &result))
        << error;
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(ReadText(out_ / "DiskImage1" / "QXEXEC.EXE"), kProgram + " of the author");
    // Given explicitly as well, a different file is a clash; the same file is not.
    EXPECT_FALSE(Build(qx::PayloadForm::DiskImage, (root_ / "tools" / "qxexec.exe").string(), "", &error, &result));
    EXPECT_NE(error.find("two maintenance programs"), std::string::npos) << error;
    // The explicit path is the payload file itself, so it names the same program and the build
    // succeeds.
    EXPECT_TRUE(Build(qx::PayloadForm::DiskImage, (plain_ / "payload" / "QXEXEC.EXE").string(), "", &error, &result))
        << error;
}

TEST_F(QxpackMaintenance, AMissingOrWrongProgramIsRefusedBeforeWriting) {
    WriteText(root_ / "tools" / "notes.txt", "not a program");
    // The cases are a path that does not exist, a directory, and an existing file that is not a
    // program. A directory counts as missing rather than as a wrong file.
    const struct {
        std::string given;
        const char* message;
    } cases[] = {{(root_ / "tools" / "missing.exe").string(), "is missing"},
                 {(root_ / "tools").string(), "is missing"},
                 {(root_ / "tools" / "notes.txt").string(), "is not a Windows program"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        std::string error;
        qx::PackageBuildResult result;
        EXPECT_FALSE(Build(qx::PayloadForm::Cabinet, c.given, "", &error, &result));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // SetUp removed the root, so out_ can only exist if a refused build had started writing.
        EXPECT_FALSE(fs::exists(out_));
    }
}

TEST_F(QxpackMaintenance, TheBuilderFindsOneBesideItself) {
    // MaintenanceProgramBeside takes the builder's own path and looks for qxexec.exe in that same
    // folder. The plain folder has no qxexec.exe, so the second call returns an empty string.
    EXPECT_EQ(qx::MaintenanceProgramBeside(root_ / "tools" / "qxpack"), (root_ / "tools" / "qxexec.exe").string());
    EXPECT_EQ(qx::MaintenanceProgramBeside(root_ / "plain" / "qxpack"), "");
}

}  // namespace
