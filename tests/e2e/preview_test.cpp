// qxpack preview on the demo: the package built in preview mode is walked
// once per language file with the real setup.exe, each page pictured; the
// contact sheet lists the pictures in the order of the page list, and the
// runs leave the machine as it was.
#include "support/demo_package.h"
#include "support/engine_package.h"
#include "support/package_fixture.h"
#include "support/system_readback.h"

#include "tools/qxpack/package_builder.h"
#include "tools/qxpack/preview_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

namespace qx::e2e {
namespace {

namespace fs = std::filesystem;

// Removes both folders when the test ends, so they go even when an ASSERT leaves the test early.
struct Gone {
    std::string folders[2];
    ~Gone() {
        for (const auto& f : folders) RemoveFolderTree(f);
    }
};

TEST(Preview, TheDemoGivesOnePicturePerPageAndLanguageInOrder) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string id = std::to_string(GetCurrentProcessId());
    Gone gone;
    // Folder names carry the process id, so runs of the test in other processes use other folders.
    const std::string plain = std::string(temp) + "qxe2e_previewplain_" + id + "\\";
    const std::string out = std::string(temp) + "qxe2e_preview_" + id + "\\";
    gone.folders[0] = plain;
    gone.folders[1] = out;
    // Clears anything left under these names, so the copy and the preview start from empty
    // folders.
    RemoveFolderTree(plain);
    RemoveFolderTree(out);
    std::error_code ec;
    // The error_code overload of copy reports a failure through the ASSERT below instead of
    // throwing.
    fs::copy(WinePath(QX_SOURCE_DIR) + "\\demo\\package", plain, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::string program = ReadFileBytes(WinePath(QX_BINARY_DIR) + "\\trombela\\trombela.exe");
    ASSERT_FALSE(program.empty());
    // The freshly built program replaces the payload in the copy only; the demo's own folder is
    // not written.
    WriteFileBytes(plain + "payload\\trombela.exe", program);
    RemoveDemoTraces();

    PackageBuildOptions programs;
    programs.setupProgramFallback = SetupExePath();
    programs.maintenanceProgramFallback = BuiltMaintenanceProgram();
    std::string message;
    // On failure the message from the preview is shown.
    EXPECT_EQ(RunPreview(plain, out, programs, &message), 0) << message;

    const std::string sheet = ReadFileBytes(out + "index.html");
    ASSERT_FALSE(sheet.empty()) << message;
    EXPECT_NE(sheet.find("Every page was shown"), std::string::npos) << sheet;
    const char* pages[] = {"askuser.lcd",      "welcome.lcd", "license.lcd",     "readme.lcd",
                           "customer.lcd",     "destination.lcd", "setuptype.lcd", "customsetup.lcd",
                           "ready.lcd",        "progress.lcd",    "complete.lcd"};
    // The search start moves forward past each caption found, so pictures and captions must appear
    // in page order, with all English pages before the Polish ones: "Polish-01.png" is looked for
    // only after "11. complete.lcd".
    std::size_t at = 0;
    for (const char* language : {"English", "Polish"}) {
        int n = 0;
        for (const char* page : pages) {
            char picture[64];
            // The number restarts for each language and is zero-padded: the first English page
            // gives "English-01.png", the eleventh "English-11.png".
            std::snprintf(picture, sizeof picture, "%s-%02d.png", language, ++n);
            SCOPED_TRACE(picture);
            // Checks the four-byte PNG signature; a missing file reads empty and fails too.
            EXPECT_EQ(ReadFileBytes(out + picture).substr(0, 4), "\x89PNG");
            const std::size_t shown = sheet.find(std::string("src=\"") + picture + "\"", at);
            ASSERT_NE(shown, std::string::npos);
            // Looked for after the picture's own place, so the caption is the one that follows
            // this picture.
            const std::size_t caption = sheet.find(std::to_string(n) + ". " + page, shown);
            ASSERT_NE(caption, std::string::npos);
            at = caption;
        }
    }
    // Preview mode: nothing installed, no entry in the list of programs.
    EXPECT_FALSE(FileExists(ProgramFilesFolder() + "\\Morvaine\\Trombela\\trombela.exe"));
    EXPECT_FALSE(RegistryKeyPresent(HKEY_LOCAL_MACHINE,
                                    std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kDemoCode));
    RemoveDemoTraces();
}

}  // namespace
}  // namespace qx::e2e
