// The engine's operations on a real (Wine) file system and registry: the
// uninstall log's format, folder creation, content expansion, self-
// registration through regsvr32, font registration, reading the file list,
// the file walk's decisions and the removal of the work folder.
#include "support/engine_bench.h"
#include "support/mc_http_server.h"

#include "setup/base/table_limits.h"
#include "setup/controller/feature_table.h"
#include "setup/controller/globals.h"
#include "qxexec/product_win.h"
#include "qxexec/uninstall_log.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using namespace enginetest;
using qx::CQXEngine;
using std::chrono::milliseconds;

using Lines = std::vector<std::string>;

// After each WriteLog, the file holds every line so far, each ending in CRLF. ReadUninstallLog
// reads them all back undamaged while the engine still has the log open.
TEST(EngineLog, AppendsKeyEqualsValueCrLfLinesEachReadableAtOnceByTheMaintenanceProgram) {
    EngineBench bench;
    // Only logPath is set, which points the reader at the bench's log.
    qx::ProductInfo product;
    product.logPath = bench.engine.m_LogPath;
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"TOTALFILE", "3"}, {"DIR", "C:\\Program Files\\Trombela\\"}, {"FILE", "C:\\Program Files\\Trombela\\a.txt"}};
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bench.engine.WriteLog(lines[i].first, lines[i].second);
        expected += lines[i].first + "=" + lines[i].second + "\r\n";
        // The run holds its log open; the reader of the removal shares
        // writing and finds every line written so far, whole.
        EXPECT_EQ(ReadBytes(bench.engine.m_LogPath), expected);
        const qx::UninstallLog read = qx::ReadUninstallLog(product);
        EXPECT_FALSE(read.Damaged()) << qx::LogProblemText(read.problem);
        EXPECT_EQ(read.lines.size(), i + 1);
    }
}

// The lines read back are only this run's two lines. The FILE line that was already in the file
// never reaches the removal.
TEST(EngineLog, AFileFoundWhereTheRunsLogIsToBeMadeIsNotAppendedTo) {
    EngineBench bench;
    WriteBytes(bench.engine.m_LogPath, "FILE=C:\\planted.dll\r\n");
    bench.engine.WriteLog("DIR", "mine");
    bench.engine.WriteLog("DIR", "mine too");
    EXPECT_EQ(bench.LogLines(), (Lines{"DIR=mine", "DIR=mine too"}));
}

// The missing parent folders are not created; WriteLog just drops the line.
TEST(EngineLog, AnUnwritableLogIsIgnored) {
    EngineBench bench;
    bench.engine.m_LogPath = bench.installer + "missing\\folder\\uninstall.log";
    bench.engine.WriteLog("DIR", "x");
    EXPECT_FALSE(IsFile(bench.engine.m_LogPath));
    // A log another program holds without sharing loses the line, nothing else.
    bench.engine.m_LogPath = bench.installer + "uninstall.log";
    // Share mode 0 makes the engine's own open fail while this handle is held. CREATE_ALWAYS
    // leaves the file empty, so "kept" is the only line afterwards.
    HANDLE held = CreateFileA(bench.engine.m_LogPath.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    bench.engine.WriteLog("DIR", "lost");
    CloseHandle(held);
    bench.engine.WriteLog("DIR", "kept");
    EXPECT_EQ(bench.LogLines(), Lines{"DIR=kept"});
}

TEST(EngineFolders, CreatesMissingParentsWithinTenAttempts) {
    EngineBench bench;
    const std::string five = bench.install + "a\\b\\c\\d\\e\\";
    EXPECT_TRUE(bench.engine.CreateFolderPath(five));
    EXPECT_TRUE(IsFolder(five));
    // An existing path counts as success, so repeated calls for shared folders cannot fail.
    EXPECT_TRUE(bench.engine.CreateFolderPath(five)) << "an existing folder";
    // Six new levels need eleven attempts: refused, as the original did.
    const std::string six = bench.install + "1\\2\\3\\4\\5\\6";
    EXPECT_FALSE(bench.engine.CreateFolderPath(six));
    EXPECT_FALSE(IsFolder(six));
    // A file in the way is another error.
    WriteBytes(bench.install + "file", "x");
    // The path needs "file" to be a folder, but it is a file, so creating "sub" fails.
    EXPECT_FALSE(bench.engine.CreateFolderPath(bench.install + "file\\sub"));
}

// The source is already in the work folder, so the copy goes beside it under the same name with
// "2" added. Text after an embedded NUL is still expanded, so the whole byte content is handled,
// not only up to the first terminator.
TEST(EngineContent, ExpandsPathVariablesIntoACopyInTheWorkFolder) {
    EngineBench bench;
    const std::string source = bench.work + "F3_app.ini";
    const std::string text = std::string("[Paths]\r\nHome=<InstallDir>data\r\nName=<ProductName>\r\n") +
                             std::string(1, '\0') + "after NUL <ProductName>";
    WriteBytes(source, text);
    const std::string copy = bench.engine.ExpandFileContent(source);
    EXPECT_EQ(copy, source + "2");
    EXPECT_EQ(ReadBytes(copy), "[Paths]\r\nHome=" + bench.install + "data\r\nName=Trombela\r\n" +
                                   std::string(1, '\0') + "after NUL Trombela");
    EXPECT_EQ(ReadBytes(source), text) << "the extracted copy stays as it was";
}

// A source elsewhere is expanded into the work folder under its own file name plus "2".
TEST(EngineContent, ASourceOutsideTheWorkFolderIsExpandedIntoIt) {
    EngineBench bench;
    const std::string disk = FreshFolder("diskimage");
    WriteBytes(disk + "F0_a.txt", "<ProductName>");
    const std::string copy = bench.engine.ExpandFileContent(disk + "F0_a.txt");
    EXPECT_EQ(copy, bench.work + "F0_a.txt2");
    EXPECT_EQ(ReadBytes(copy), "Trombela");
    EXPECT_FALSE(IsFile(disk + "F0_a.txt2")) << "nothing is written beside a disk image";
    RemoveTree(disk);
}

// An unreadable source is returned unchanged, and no "2" file is made, so the later copy fails on
// the missing file itself.
TEST(EngineContent, AnUnreadableSourceIsHandedBackSoTheCopyFailsVisibly) {
    EngineBench bench;
    const std::string missing = bench.work + "F9_missing.ini";
    EXPECT_EQ(bench.engine.ExpandFileContent(missing), missing);
    EXPECT_FALSE(IsFile(missing + "2"));
}

// The helper library sits beside the test executable. rfind('\\') cuts off the executable's file
// name.
std::string TestServerLibrary() {
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    folder = folder.substr(0, folder.rfind('\\'));        // ...\tests
    return folder + "\\engine_test_server.dll";
}

// RegisterServer returns before regsvr32 ends, so the test polls up to 60 s for the marker file
// the library writes. Deleting the library is retried up to 30 s because the delete fails while
// regsvr32 still has it loaded.
TEST(EngineRegistration, RunsRegsvr32OnTheLibraryWithoutWaiting) {
    EngineBench bench;
    // A folder with a blank checks the quoting of the command line.
    const std::string folder = bench.install + "Common Files\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string library = folder + "server.dll";
    ASSERT_TRUE(CopyFileA(TestServerLibrary().c_str(), library.c_str(), FALSE)) << TestServerLibrary();
    bench.engine.RegisterServer(library);
    EXPECT_TRUE(qx::ui::WaitUntil([&] { return IsFile(library + ".registered"); }, milliseconds(60000)))
        << "DllRegisterServer of " << library << " did not run";
    EXPECT_EQ(ReadBytes(library + ".registered"), "registered\r\n");
    // The library is released once regsvr32 has ended.
    EXPECT_TRUE(qx::ui::WaitUntil([&] { return DeleteFileA(library.c_str()) != FALSE; }, milliseconds(30000)));
}

std::string FontValue(const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ |
                      KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return "<no key>";
    char data[MAX_PATH] = "";
    DWORD size = sizeof data, type = 0;
    const LONG r = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return "<none>";
    return type == REG_SZ ? std::string(data) : "<not a string>";
}

// Given a full path, only the file name is stored, as both the value name and the data.
TEST(EngineFonts, RegistersTheFileNameUnderTheSystemFontList) {
    EngineBench bench;
    bench.engine.RegisterFont("C:\\windows\\Fonts\\qxengine_test_font.ttf");
    EXPECT_EQ(FontValue("qxengine_test_font.ttf"), "qxengine_test_font.ttf");
}

TEST(EngineFileList, AMissingListStopsTheRun) {
    EngineBench bench;
    // With no file list, the run stops before the log is created.
    EXPECT_EQ(bench.engine.LoadFileData(), 0);
    EXPECT_FALSE(IsFile(bench.engine.m_LogPath));
}

// Each entry is a source line followed by a destination line. The text after '|' names the entry's
// feature. An rcsemptyfolder source makes only its folder.
TEST(EngineFileList, ReadsCountsAndCreatesEveryFolderInOrder) {
    EngineBench bench;
    bench.WriteFileList(
        "C:\\b\\a.exe\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n"
        "C:\\b\\h.txt\r\nDestination Computer\\<InstallDir>help\\*0*0*0|Help\r\n"
        "C:\\b\\rcsemptyfolder\r\nDestination Computer\\<InstallDir>empty\\*0*0*0|\r\n"
        "C:\\b\\i.txt\r\nDestination Computer\\<InstallDir>help\\*0*0*0|Help\r\n");
    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    // The folder-only entry counts toward m_FileCount. The help folder is named twice but is
    // created and logged once.
    EXPECT_EQ(bench.engine.m_FileCount, 4);
    EXPECT_TRUE(IsFolder(bench.install + "help"));
    EXPECT_TRUE(IsFolder(bench.install + "empty"));
    // The table's folders lose their trailing backslash; the installation
    // folder itself is logged as the snapshot holds it, then again as the
    // first folder of the list.
    EXPECT_EQ(bench.LogLines(), (Lines{"TOTALFILE=4", "DIR=" + bench.install, "DIR=" + bench.install,
                                       "DIR=" + bench.install + "help", "DIR=" + bench.install + "empty"}));
}

// The removal takes a folder only when the log names it: the parents the
// run made for the product ("Maker" above "Maker\Product", "data" above
// "data\sub") follow the list's folders, each once; the installation folder
// stays the first DIR line, and a folder that was there is not logged.
TEST(EngineFileList, LogsTheParentFoldersItMadeAfterTheListsFolders) {
    // The installation folder is set in the engine's value and in both globals, so the expanded
    // destinations and the logged installation folder agree.
    EngineBench bench;
    const std::string product = bench.install + "Maker\\Product\\";
    bench.engine.SetValue(qx::kValueInstallDir, product);
    qx::g_InstallDir = product;
    qx::g_DefaultInstallDir = product;
    bench.WriteFileList(
        "C:\\b\\a.exe\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n"
        "C:\\b\\d.dat\r\nDestination Computer\\<InstallDir>data\\sub\\*0*0*0|\r\n"
        "C:\\b\\e.dat\r\nDestination Computer\\<InstallDir>data\\other\\*0*0*0|\r\n");
    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    EXPECT_TRUE(IsFolder(product + "data\\sub"));
    EXPECT_EQ(bench.LogLines(),
              (Lines{"TOTALFILE=3", "DIR=" + product, "DIR=" + product, "DIR=" + product + "data\\sub",
                     "DIR=" + product + "data\\other", "DIR=" + bench.install + "Maker\\",
                     "DIR=" + product + "data\\"}));
}

// A folder that could not be made is not logged: the removal would look for
// a folder the run never made.
TEST(EngineFileList, AFolderThatCannotBeMadeIsNotLogged) {
    // '?' cannot appear in a file name and drive Q: is taken not to exist, so both folders fail.
    // The run still continues and logs only the folder it made.
    EngineBench bench;
    bench.WriteFileList(
        "C:\\b\\a.exe\r\nDestination Computer\\<InstallDir>good\\*0*0*0|\r\n"
        "C:\\b\\b.exe\r\nDestination Computer\\<InstallDir>bad?name\\*0*0*0|\r\n"
        "C:\\b\\c.exe\r\nDestination Computer\\Q:\\NoSuchDrive\\*0*0*0|\r\n");
    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    ASSERT_FALSE(IsFolder(bench.install + "bad?name"));
    ASSERT_FALSE(IsFolder("Q:\\NoSuchDrive"));
    EXPECT_EQ(bench.LogLines(), (Lines{"TOTALFILE=3", "DIR=" + bench.install, "DIR=" + bench.install + "good"}));
}

// One distinct folder more than kMaxDirectories overflows the folder table. LoadFileData returns 0
// before any folder is created or any line is logged, so the limit is checked before work starts.
TEST(EngineFileList, AListBeyondTheFolderTableInstallsNothing) {
    EngineBench bench;
    std::string list;
    for (int i = 0; i <= qx::kMaxDirectories; ++i)
        list += "C:\\b\\f" + std::to_string(i) + "\r\nDestination Computer\\<InstallDir>d" + std::to_string(i) +
                "\\*0*0*0|\r\n";
    bench.WriteFileList(list);
    EXPECT_EQ(bench.engine.LoadFileData(), 0);
    EXPECT_FALSE(IsFile(bench.engine.m_LogPath)) << "nothing is logged";
    EXPECT_FALSE(IsFolder(bench.install + "d0")) << "nothing is created";
}

// One file list for every scenario below; the scenarios change the system,
// the feature choice and the set-up type.
const char* const kTableList =
    "C:\\b\\plain.txt\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n"                   // 0
    "C:\\b\\vista.txt\r\nDestination Computer\\<InstallDir>*0*256*0|\r\n"                  // 1
    "C:\\b\\old.txt\r\nDestination Computer\\<InstallDir>*0*6*0|\r\n"                      // 2
    "C:\\b\\help.txt\r\nDestination Computer\\<InstallDir>help\\*0*0*0|Help\r\n"           // 3
    "C:\\b\\keep.txt\r\nDestination Computer\\<InstallDir>*32*0*0|\r\n"                    // 4
    "C:\\b\\nolog.txt\r\nDestination Computer\\<InstallDir>*64*0*0|\r\n"                   // 5
    "C:\\b\\attrs.txt\r\nDestination Computer\\<InstallDir>*5*0*0|\r\n"                    // 6
    "C:\\b\\rcsemptyfolder\r\nDestination Computer\\<InstallDir>empty\\*0*0*0|\r\n"        // 7
    "C:\\b\\prog.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Program Files\r\n"        // 8
    "C:\\b\\xp.txt\r\nDestination Computer\\<InstallDir>*0*64*0|Program Files\r\n";        // 9

// One parameter row: the system name to simulate, whether Help is selected, whether the set-up is
// minimal, and the expected copied, FILE and FILEKEPT names.
struct TableCase {
    const char* name;
    const char* osName;
    bool helpSelected;
    bool minimal;
    const char* installed;  // file names copied, in list order, separated by blanks
    const char* logged;     // FILE lines, in list order, separated by blanks
    const char* kept;       // FILEKEPT lines: named, not written by the run, never removed
};

class EngineFileTable : public ::testing::TestWithParam<TableCase> {};

// Splits on single blanks and skips empty pieces, so an empty string gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The minimal feature list names only "Program Files". keep.txt is placed beforehand with other
// content, so the run must leave it alone and name it FILEKEPT.
TEST_P(EngineFileTable, InstallsExactlyTheExpectedFiles) {
    const TableCase& c = GetParam();
    EngineBench bench;
    bench.engine.m_OsName = c.osName;
    qx::AddFeature("Program Files");
    qx::AddFeature("Help");
    qx::FindFeature("Help")->state = c.helpSelected ? qx::kFeatureSelected : qx::kFeatureNotSelected;
    qx::g_MinimalSetup = c.minimal ? qx::kFlagOn : 0;
    qx::g_MinimalFeatureList = "Program Files;";
    bench.WriteFileList(kTableList);
    const char* names[] = {"plain.txt", "vista.txt", "old.txt", "help.txt", "keep.txt",
                           "nolog.txt", "attrs.txt", "rcsemptyfolder", "prog.txt", "xp.txt"};
    // The payload index i matches the entry's position in kTableList.
    for (int i = 0; i < 10; ++i) bench.WritePayload(i, names[i], std::string("new ") + names[i]);
    WriteBytes(bench.install + "keep.txt", "kept");

    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    ASSERT_EQ(bench.engine.InstallFiles(), 1);

    std::vector<std::string> installed;
    for (const char* name : names) {
        const std::string path = bench.install + (std::string(name) == "help.txt" ? "help\\" : "") + name;
        // A file counts as installed only if it holds this run's payload. keep.txt keeps "kept",
        // so it is never counted.
        if (ReadBytes(path) == std::string("new ") + name) installed.push_back(name);
    }
    EXPECT_EQ(installed, Words(c.installed));
    EXPECT_EQ(ReadBytes(bench.install + "keep.txt"), "kept") << "an existing file is kept";
    // Only the folders of entries that are installed are made.
    EXPECT_EQ(IsFolder(bench.install + "empty"), !c.minimal);
    EXPECT_EQ(IsFolder(bench.install + "help"), c.helpSelected && !c.minimal);
    // The folder-only entry creates its folder but never a file of that name.
    EXPECT_FALSE(IsFile(bench.install + "empty\\rcsemptyfolder"));

    std::vector<std::string> logged, kept;
    for (const std::string& line : bench.LogLines()) {
        // rfind(prefix, 0) == 0 is a starts-with test. "FILEKEPT=" does not match "FILE=" because
        // its fifth character is 'K', so the two lists stay separate.
        if (line.rfind("FILE=", 0) == 0) logged.push_back(line.substr(5));
        if (line.rfind("FILEKEPT=", 0) == 0) kept.push_back(line.substr(9));
    }
    const auto paths = [&bench](const char* names) {
        std::vector<std::string> expected;
        for (const std::string& name : Words(names))
            expected.push_back(bench.install + (name == "help.txt" ? "help\\" : "") + name);
        return expected;
    };
    EXPECT_EQ(logged, paths(c.logged));
    EXPECT_EQ(kept, paths(c.kept));

    // Attributes are checked only when the entry was copied; it is not copied in the minimal case.
    if (IsFile(bench.install + "attrs.txt")) {
        const DWORD a = GetFileAttributesA((bench.install + "attrs.txt").c_str());
        EXPECT_TRUE(a & FILE_ATTRIBUTE_READONLY);
        EXPECT_TRUE(a & FILE_ATTRIBUTE_HIDDEN);
        EXPECT_FALSE(a & FILE_ATTRIBUTE_SYSTEM);
    }
    if (IsFile(bench.install + "plain.txt")) {
        EXPECT_FALSE(GetFileAttributesA((bench.install + "plain.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    }
}

// In MinimalOnXp, only prog.txt and xp.txt belong to "Program Files", the sole minimal feature, so
// only they are copied. plain, help and attrs are named FILEKEPT instead. nolog.txt is copied in
// other cases but never gets a FILE or FILEKEPT line. The last argument turns each case's name
// into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineFileTable,
    ::testing::Values(
        TableCase{"VistaEverythingSelected", "VIS", true, false,
                  "plain.txt vista.txt help.txt nolog.txt attrs.txt prog.txt",
                  "plain.txt vista.txt help.txt attrs.txt prog.txt", "keep.txt"},
        TableCase{"VistaHelpNotSelected", "VIS", false, false, "plain.txt vista.txt nolog.txt attrs.txt prog.txt",
                  "plain.txt vista.txt attrs.txt prog.txt", "help.txt keep.txt"},
        TableCase{"Windows98", "98", true, false, "plain.txt old.txt help.txt nolog.txt attrs.txt prog.txt",
                  "plain.txt old.txt help.txt attrs.txt prog.txt", "keep.txt"},
        TableCase{"WindowsXp", "XP", true, false, "plain.txt help.txt nolog.txt attrs.txt prog.txt xp.txt",
                  "plain.txt help.txt attrs.txt prog.txt xp.txt", "keep.txt"},
        TableCase{"MinimalOnXp", "XP", true, true, "prog.txt xp.txt", "prog.txt xp.txt",
                  "plain.txt help.txt keep.txt attrs.txt"},
        TableCase{"UnknownSystem", "", true, false, "plain.txt help.txt nolog.txt attrs.txt prog.txt",
                  "plain.txt help.txt attrs.txt prog.txt", "keep.txt"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(EngineFileWalk, ACancelStopsBeforeTheNextCopy) {
    EngineBench bench;
    bench.WriteFileList("C:\\b\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n");
    bench.WritePayload(0, "a.txt", "a");
    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    // The cancel flag is set after loading, so the walk returns 0 before its first copy.
    qx::g_CancelRequested = 1;
    EXPECT_EQ(bench.engine.InstallFiles(), 0);
    EXPECT_FALSE(IsFile(bench.install + "a.txt"));
}

TEST(EngineFileWalk, AWebSourceIsDownloadedIntoItsFolderAndLoggedThere) {
    qx::testing_http::LocalHttpServer server;
    ASSERT_TRUE(server.Start([](const std::string&) { return qx::testing_http::Response("tool bytes"); }, 0));
    EngineBench bench;
    // The destination file takes the last part of the URL path, tool.zip. The "{Fresh}" text after
    // the URL is not part of that name.
    bench.WriteFileList(server.Url("/files/tool.zip") + "{Fresh}\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n");
    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    EXPECT_EQ(bench.engine.InstallFiles(), 1);
    EXPECT_EQ(ReadBytes(bench.install + "tool.zip"), "tool bytes");
    EXPECT_EQ(bench.LogLines().back(), "FILE=" + bench.install + "tool.zip");
}

TEST(EngineFileWalk, AWebSourceThatCannotBeFetchedDoesNotStopTheRun) {
    EngineBench bench;
    // Nothing listens on the discard port.
    bench.WriteFileList("http://127.0.0.1:9/files/tool.zip\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n");
    ASSERT_EQ(bench.engine.LoadFileData(), 1);
    // The empty file is named FILEKEPT, not FILE, so the removal will not delete a file this run
    // did not fill.
    EXPECT_EQ(bench.engine.InstallFiles(), 1) << "a failed download is not an error";
    // The downloader leaves what came, which is nothing, as the original did;
    // the run names the file but did not write it.
    EXPECT_EQ(ReadBytes(bench.install + "tool.zip"), "");
    EXPECT_EQ(bench.LogLines().back(), "FILEKEPT=" + bench.install + "tool.zip");
}

TEST(EngineTemporaryFiles, RemovesTheWorkFolderFromWhereverTheProcessStands) {
    EngineBench bench;
    const std::string inner = bench.work + "inner\\";
    CreateDirectoryA(inner.c_str(), nullptr);
    WriteBytes(inner + "x", "x");
    char before[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, before);
    // A folder that is a process's current directory cannot be removed, so RemoveTemporaryFiles
    // has to move the process out before deleting.
    ASSERT_TRUE(SetCurrentDirectoryA(inner.c_str()));
    bench.engine.RemoveTemporaryFiles();
    char now[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, now);
    // The old directory is restored before any check, so a failure does not leave the process
    // inside the temp folder.
    SetCurrentDirectoryA(before);
    EXPECT_FALSE(IsFolder(bench.work)) << "the work folder is gone";
    std::string temp = TempFolder();
    // GetCurrentDirectoryA reports no trailing backslash, so TempFolder's backslash is dropped
    // before comparing.
    temp.pop_back();
    EXPECT_STREQ(now, temp.c_str()) << "the process moved up to the folder that holds it";
}

TEST(EngineTemporaryFiles, KeptWhileLaterStepsNeedThem) {
    EngineBench bench;
    // Either pending flag keeps the work folder. Each flag is cleared again because these globals
    // persist into later tests.
    qx::g_FileActionsPending = qx::kFlagOn;
    bench.engine.RemoveTemporaryFiles();
    EXPECT_TRUE(IsFolder(bench.work));
    qx::g_FileActionsPending = 0;
    qx::g_MergeModulesPending = qx::kFlagOn;
    bench.engine.RemoveTemporaryFiles();
    EXPECT_TRUE(IsFolder(bench.work));
    qx::g_MergeModulesPending = 0;
}

}  // namespace
