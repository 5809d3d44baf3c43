// The builder's payload: which plain files an entry takes, the names they
// travel under, and the package it writes in each form (read back with the
// cabinet library for the cabinet form).
#include <gtest/gtest.h>

#include <libgcab.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "setup/base/ini_text.h"
#include "tests/support/text_files.h"
#include "tools/qxpack/package_builder.h"
#include "tools/qxpack/payload_plan.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadText;
using testfiles::WriteText;

std::string Entry(const std::string& source, const std::string& destination = "Destination Computer\\<InstallDir>") {
    return source + "\r\n" + destination + "*0*0*0|Main\r\n";
}

// Entry name -> content of every file in a cabinet, read with libgcab.
std::map<std::string, std::string> CabinetContent(const fs::path& cab, const fs::path& scratch) {
    std::map<std::string, std::string> files;
    GFile* file = g_file_new_for_path(cab.c_str());
    GFileInputStream* in = g_file_read(file, nullptr, nullptr);
    GCabCabinet* cabinet = gcab_cabinet_new();
    GError* error = nullptr;
    // EXPECT records the failure without returning, so the cleanup at the end still runs.
    EXPECT_TRUE(in && gcab_cabinet_load(cabinet, G_INPUT_STREAM(in), nullptr, &error));
    fs::create_directories(scratch);
    GFile* target = g_file_new_for_path(scratch.c_str());
    // Extraction is tried only after a load that set no error.
    if (!error) {
        EXPECT_TRUE(gcab_cabinet_extract_simple(cabinet, target, nullptr, nullptr, nullptr, &error));
    }
    if (error) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    // The folders are walked whatever happened above, so a failed load or extraction still yields
    // whichever names the cabinet lists.
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
    for (guint i = 0; folders && i < folders->len; ++i) {
        GSList* list = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
        for (GSList* l = list; l; l = l->next) {
            std::string name = gcab_file_get_name(static_cast<GCabFile*>(l->data));
            files[name] = ReadText(scratch / name);
        }
        g_slist_free(list);
    }
    g_object_unref(target);
    g_object_unref(cabinet);
    if (in) g_object_unref(in);
    g_object_unref(file);
    return files;
}

class QxpackPayload : public ::testing::Test {
protected:
    // Only a minimal setup.inf is written here; each test adds its own data.inf and payload files,
    // or replaces the script.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qx_payload_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()));
        fs::remove_all(root_);
        plain_ = root_ / "plain";
        out_ = root_ / "out";
        WriteText(plain_ / "setup.inf", "[APPINFO]\r\na1=Demo\r\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The list text is parsed into entries first, and a parse error stops the call before any
    // planning. PlanPayload then works against plain_, with the script given as INI text, which is
    // empty by default.
    bool Plan(const std::string& list, qx::PayloadForm form, qx::PayloadPlan* plan, std::string* error,
              const std::string& script = "") {
        std::vector<qx::FileListEntry> entries;
        if (!qx::ReadFileList(list, &entries, error)) return false;
        return qx::PlanPayload(plain_, entries, form, qx::IniText(script), plan, error);
    }

    // This maps each travelling name to the file name of its source, so a test sees which plain
    // file each name came from.
    static std::map<std::string, std::string> Names(const std::vector<qx::PayloadFile>& files) {
        std::map<std::string, std::string> out;
        for (const auto& f : files) out[f.name] = f.source.filename().string();
        return out;
    }

    bool Build(qx::PayloadForm form, std::string* error, qx::PackageBuildResult* result = nullptr) {
        qx::PackageBuildOptions options;
        options.inputFolder = plain_.string();
        options.outputFolder = out_.string();
        options.form = form;
        // These packages test the builder's own rules; the checker has its own tests.
        options.lint = false;
        return qx::BuildPackage(options, error, result);
    }

    fs::path root_, plain_, out_;
};

TEST_F(QxpackPayload, EntriesTakeTheirNumberedFileFirstThenTheirName) {
    WriteText(plain_ / "payload" / "app.exe", "plain app");
    WriteText(plain_ / "payload" / "F1_readme.txt", "readme for entry 1");
    WriteText(plain_ / "payload" / "F2_readme.txt", "readme for entry 2");
    WriteText(plain_ / "payload" / "Help.CHM", "help");
    const std::string list = Entry("C:\\Build\\app.exe") + Entry("C:\\Build\\en\\readme.txt") +
                             Entry("C:\\Build\\pl\\readme.txt") + Entry("C:\\Build\\help.chm") +
                             Entry("C:\\Build\\app.exe", "Destination Computer\\<SystemFolder>");
    qx::PayloadPlan plan;
    std::string error;
    ASSERT_TRUE(Plan(list, qx::PayloadForm::Cabinet, &plan, &error)) << error;
    // Names travel as F<entry index>_<entry's file name>. Entries 1 and 2 are both readme.txt, so
    // only their numbered files tell them apart. Entry 3 finds Help.CHM without regard to case,
    // yet travels under the entry's spelling, F3_help.chm. Entry 4 reuses app.exe found by name.
    EXPECT_EQ(Names(plan.entries), (std::map<std::string, std::string>{{"F0_app.exe", "app.exe"},
                                                                       {"F1_readme.txt", "F1_readme.txt"},
                                                                       {"F2_readme.txt", "F2_readme.txt"},
                                                                       {"F3_help.chm", "Help.CHM"},
                                                                       {"F4_app.exe", "app.exe"}}));
    // Every payload file is taken by some entry, so nothing is left to travel loose.
    EXPECT_TRUE(plan.loose.empty());
    EXPECT_TRUE(plan.warnings.empty());
}

TEST_F(QxpackPayload, AMissingFileIsNamedWithBothPlacesLookedAt) {
    WriteText(plain_ / "payload" / "app.exe", "x");
    qx::PayloadPlan plan;
    std::string error;
    EXPECT_FALSE(Plan(Entry("C:\\Build\\app.exe") + Entry("C:\\Build\\lib\\core.dll"), qx::PayloadForm::Cabinet,
                      &plan, &error));
    EXPECT_NE(error.find("data.inf entry 1 (line 3, C:\\Build\\lib\\core.dll)"), std::string::npos) << error;
    EXPECT_NE(error.find((plain_ / "payload" / "F1_core.dll").string()), std::string::npos) << error;
    EXPECT_NE(error.find((plain_ / "payload" / "core.dll").string()), std::string::npos) << error;
}

TEST_F(QxpackPayload, FoldersAndDownloadsNeedNoFile) {
    fs::create_directories(plain_ / "payload");
    qx::PayloadPlan plan;
    std::string error;
    // A destination ending in rcsemptyfolder and the http and ftp sources need no payload file, so
    // the plan holds no entries and no error.
    ASSERT_TRUE(Plan(Entry("C:\\x\\keep", "Destination Computer\\<InstallDir>\\rcsemptyfolder") +
                         Entry("http://example.invalid/big.zip") + Entry("ftp://example.invalid/a.zip"),
                     qx::PayloadForm::Cabinet, &plan, &error))
        << error;
    EXPECT_TRUE(plan.entries.empty());
}

TEST_F(QxpackPayload, OtherFilesAndTheTextsTravelLoose) {
    WriteText(plain_ / "payload" / "app.exe", "x");
    WriteText(plain_ / "payload" / "tool.exe", "resource");
    WriteText(plain_ / "payload" / "license.rtf", "{\\rtf1 licence}");
    WriteText(plain_ / "payload" / "F7_stray.txt", "stray");
    WriteText(plain_ / "readme.rtf", "{\\rtf1 readme}");
    const std::string script = "[DIALOGLIST]\r\nCT0=C:\\Texts\\license.rtf\r\nCT2=readme.rtf\r\n";
    qx::PayloadPlan plan;
    std::string error;
    // The licence is also installed by entry 1: it travels both ways.
    ASSERT_TRUE(Plan(Entry("C:\\Build\\app.exe") + Entry("C:\\Build\\license.rtf"), qx::PayloadForm::Cabinet, &plan,
                     &error, script))
        << error;
    EXPECT_EQ(Names(plan.entries),
              (std::map<std::string, std::string>{{"F0_app.exe", "app.exe"}, {"F1_license.rtf", "license.rtf"}}));
    // Loose files keep their plain names. They are the payload files no entry takes (tool.exe,
    // F7_stray.txt) and the texts DIALOGLIST names. CT0 gives a foreign absolute path but is still
    // found by its file name in payload, and CT2 is found at the plain root.
    EXPECT_EQ(Names(plan.loose), (std::map<std::string, std::string>{{"F7_stray.txt", "F7_stray.txt"},
                                                                     {"license.rtf", "license.rtf"},
                                                                     {"readme.rtf", "readme.rtf"},
                                                                     {"tool.exe", "tool.exe"}}));
    ASSERT_EQ(plan.warnings.size(), 1u);
    // No entry 7 exists, so F7_stray.txt travels loose and draws the one warning.
    EXPECT_NE(plan.warnings[0].find("F7_stray.txt looks like an entry's payload name"), std::string::npos);
}

TEST_F(QxpackPayload, AMissingTextIsRefused) {
    fs::create_directories(plain_ / "payload");
    qx::PayloadPlan plan;
    std::string error;
    // With an empty list, the only requirement is the text CT2 names, and it is in neither payload
    // nor the plain root.
    EXPECT_FALSE(Plan("", qx::PayloadForm::Cabinet, &plan, &error, "[DIALOGLIST]\r\nCT2=notes.rtf\r\n"));
    EXPECT_NE(error.find("the text notes.rtf that setup.inf names in DIALOGLIST CT2 is missing"), std::string::npos)
        << error;
}

TEST_F(QxpackPayload, SplitSetsUseThePlainNames) {
    WriteText(plain_ / "payload" / "app.exe", "x");
    WriteText(plain_ / "payload" / "data.bin", "d");
    qx::PayloadPlan plan;
    std::string error;
    // The same source twice is one file in the set.
    ASSERT_TRUE(Plan(Entry("C:\\Build\\data.bin") + Entry("C:\\Build\\data.bin") +
                         Entry("C:\\Build\\app.exe", "Destination Computer\\<InstallDir>\\bin\\"),
                     qx::PayloadForm::Split, &plan, &error))
        << error;
    // Split sets use the plain names with no F prefix. The repeated data.bin source becomes one
    // file, and the destination with a bin subfolder draws the single warning below.
    EXPECT_EQ(Names(plan.entries),
              (std::map<std::string, std::string>{{"data.bin", "data.bin"}, {"app.exe", "app.exe"}}));
    ASSERT_EQ(plan.warnings.size(), 1u);
    EXPECT_NE(plan.warnings[0].find("unpacks every file into the installation folder itself"), std::string::npos);
    // Two different files of one name would overwrite each other.
    EXPECT_FALSE(Plan(Entry("C:\\Build\\app.exe") + Entry("C:\\Other\\APP.exe"), qx::PayloadForm::Split, &plan,
                      &error));
    // app.exe and APP.exe clash although their sources differ, so names are compared without
    // regard to case.
    EXPECT_NE(error.find("are both named"), std::string::npos) << error;
}

TEST_F(QxpackPayload, CabinetHoldsTheEntriesAndLooseFiles) {
    // 300000 bytes at up to 32768 per cabinet data block take ten blocks.
    const std::string app(300000, 'A');  // several cabinet data blocks
    WriteText(plain_ / "payload" / "trombela.exe", app);
    WriteText(plain_ / "payload" / "font.dat", "font");
    WriteText(plain_ / "license.rtf", "{\\rtf1 licence}");
    // CURRENTBUILD=Compressed makes the FromScript form resolve to Cabinet. The licence that CT0
    // names sits at the plain root and travels loose inside the cabinet.
    WriteText(plain_ / "setup.inf", "[DIALOGLIST]\r\nCT0=license.rtf\r\n[BUILDING]\r\nCURRENTBUILD=Compressed\r\n");
    WriteText(plain_ / "data.inf", Entry("C:\\Build\\trombela.exe") +
                                       Entry("C:\\Build\\FONT\\font.dat", "Destination Computer\\<InstallDir>\\FONT"));
    std::string error;
    qx::PackageBuildResult result;
    ASSERT_TRUE(Build(qx::PayloadForm::FromScript, &error, &result)) << error;
    EXPECT_EQ(result.form, qx::PayloadForm::Cabinet);
    // The two entries count as payload files and the licence counts as the one loose file.
    EXPECT_EQ(result.payloadFiles, 2);
    EXPECT_EQ(result.looseFiles, 1);
    EXPECT_EQ(CabinetContent(out_ / "file1.cab", root_ / "x"),
              (std::map<std::string, std::string>{
                  {"F0_trombela.exe", app}, {"F1_font.dat", "font"}, {"license.rtf", "{\\rtf1 licence}"}}));
    // MSZIP: the repetitive payload is stored much smaller.
    EXPECT_LT(fs::file_size(out_ / "file1.cab"), 20000u);
    EXPECT_FALSE(fs::exists(out_ / "payload"));
    EXPECT_FALSE(fs::exists(out_ / "DiskImage1"));
}

TEST_F(QxpackPayload, DiskImageHoldsTheFilesUnderTheirPayloadNames) {
    WriteText(plain_ / "payload" / "trombela.exe", "exe");
    WriteText(plain_ / "payload" / "tool.exe", "tool");
    // "Disk Image" selects the disk image form. The entry file gets its numbered name, while the
    // loose tool.exe keeps its plain name.
    WriteText(plain_ / "setup.inf", "[BUILDING]\r\nCURRENTBUILD=Disk Image\r\n");
    WriteText(plain_ / "data.inf", Entry("C:\\Build\\trombela.exe"));
    std::string error;
    ASSERT_TRUE(Build(qx::PayloadForm::FromScript, &error)) << error;
    EXPECT_EQ(ReadText(out_ / "DiskImage1" / "F0_trombela.exe"), "exe");
    EXPECT_EQ(ReadText(out_ / "DiskImage1" / "tool.exe"), "tool");
    EXPECT_FALSE(fs::exists(out_ / "file1.cab"));
    EXPECT_FALSE(fs::exists(out_ / "payload"));
}

TEST_F(QxpackPayload, ARebuildInAnotherFormLeavesNothingOfTheOld) {
    WriteText(plain_ / "payload" / "a.exe", "a");
    WriteText(plain_ / "data.inf", Entry("C:\\Build\\a.exe"));
    std::string error;
    ASSERT_TRUE(Build(qx::PayloadForm::DiskImage, &error)) << error;
    ASSERT_TRUE(fs::exists(out_ / "DiskImage1"));
    // This planted file stands for what an earlier split build leaves behind.
    WriteText(out_ / "file2.cab", "from an old split build");
    ASSERT_TRUE(Build(qx::PayloadForm::Cabinet, &error)) << error;
    // A stale DiskImage1 would make setup ignore the new cabinet.
    EXPECT_FALSE(fs::exists(out_ / "DiskImage1"));
    EXPECT_FALSE(fs::exists(out_ / "file2.cab"));
    EXPECT_TRUE(fs::exists(out_ / "file1.cab"));
}

TEST_F(QxpackPayload, RefusesBeforeWritingAnything) {
    const struct {
        const char* name;
        std::string setupInf, dataInf;
        qx::PayloadForm form;
        std::vector<std::string> files;
        const char* message;
    } cases[] = {
        {"missing payload", "", Entry("C:\\x\\gone.dll"), qx::PayloadForm::Cabinet, {}, "its payload file is missing"},
        {"broken list", "", "a.exe\r\n", qx::PayloadForm::Cabinet, {}, "data.inf line 1"},
        {"DiskImage1 beside a cabinet", "", "", qx::PayloadForm::Cabinet, {"DiskImage1/x.txt"},
         "setup ignores file1.cab when DiskImage1"},
        {"split without disk size", "[BUILDING]\r\nCURRENTBUILD=Split Files\r\n", "", qx::PayloadForm::Split, {},
         "needs the size of a disk"},
        {"split against the script", "", "", qx::PayloadForm::Split, {}, "CURRENTBUILD=Split Files"},
        {"cabinet against the script", "[BUILDING]\r\nCURRENTBUILD=Split Files\r\n", "", qx::PayloadForm::Cabinet, {},
         "--form split"},
        {"name beyond ASCII", "", Entry("C:\\x\\\xb1\xea.txt"), qx::PayloadForm::Cabinet, {"payload/\xb1\xea.txt"},
         "characters outside ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp give each case a fresh root. The setup.inf that SetUp writes is then
        // replaced with the case's own.
        TearDown();
        SetUp();
        WriteText(plain_ / "setup.inf", c.setupInf);
        WriteText(plain_ / "data.inf", c.dataInf);
        for (const auto& f : c.files) WriteText(plain_ / f, "x");
        std::string error;
        // Case by case: a broken list is a lone line with no destination line; "split against the
        // script" asks for split when the script does not say so; the reverse case points to
        // --form split; the last case uses a file name with bytes above 127.
        EXPECT_FALSE(Build(c.form, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The ASCII check is the cabinet writer's own, after the copy.
        if (std::string(c.name) != "name beyond ASCII") {
            EXPECT_FALSE(fs::exists(out_));
        }
    }
}

TEST_F(QxpackPayload, SplitSetsNeedTheWindowsBuild) {
    WriteText(plain_ / "setup.inf", "[BUILDING]\r\nCURRENTBUILD=Split Files\r\n");
    WriteText(plain_ / "data.inf", "");
    qx::PackageBuildOptions options;
    options.inputFolder = plain_.string();
    options.outputFolder = out_.string();
    // The disk size is given, which passes the "needs the size of a disk" refusal and leaves only
    // the refusal about the build the tool runs in.
    options.diskSize = 1474560;
    std::string error;
    EXPECT_FALSE(qx::BuildPackage(options, &error));
    EXPECT_NE(error.find("run qxpack.exe under Wine for --form split"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out_));
}

}  // namespace
