// Files of the file list that come from the web: setup.exe's run fetches them
// from a server the test runs on 127.0.0.1 (the address names its port) into
// the entry's folder, logs them there, and the page's confirmed cancel during
// a download ends setup without a partial file or the work folder. A web
// file whose entry names a SHA-256 (the builder fills it from the author's
// copy in web\) is placed only with those bytes; others fail it as a failed
// copy does.
#include "support/deployment_run.h"
#include "support/engine_package.h"
#include "tests/win/support/mc_http_server.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <atomic>

namespace qx::e2e {
namespace {

using namespace qx::testing_http;
using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

const std::vector<std::string> kOutcomes = {"Setup completed", "Trombela was not installed."};

// Builds one file-list entry whose source is a web address instead of a payload name: the address,
// a CRLF, then "Destination Computer\" plus the folder and the fixed tail "*0*0*0|". For example,
// WebEntry(url, "<InstallDir>docs\\") puts the file in the docs folder of the install folder.
std::string WebEntry(const std::string& url, const std::string& folder) {
    return url + "\r\nDestination Computer\\" + folder + "*0*0*0|\r\n";
}

// Returns n bytes that cycle through 'a' to 'z', so Text(28) is "abcdefghijklmnopqrstuvwxyzab";
// the content is predictable and can be compared byte for byte after the download.
std::string Text(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(EngineDownload, AWebFileIsFetchedIntoItsFolderAndLogged) {
    const std::string body = Text(300 * 1024);
    LocalHttpServer server;
    // The handler ignores the request and answers every request with the same 307200-byte body;
    // Requests() is checked below to show that exactly one request was made.
    ASSERT_TRUE(server.Start([&](const std::string&) { return Response(body); }, 0));
    EnginePackage pkg;
    pkg.name = "download";
    // The "{condition}" suffix is not part of the address.
    pkg.dataInf = Entry("app.exe", "<InstallDir>") +
                  WebEntry(server.Url("/files/manual.txt") + "{Fresh}", "<InstallDir>docs\\");
    // Payload names carry the entry's index in the list: app.exe is entry 0, so its payload is
    // "F0_app.exe". The web entry at index 1 has no payload.
    pkg.payload = {{"F0_app.exe", "app"}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    // CleanUp runs both before and after the run, so the checks below see only what this run
    // wrote.
    CleanUp(built);
    SetupRun run(built.folder);
    ASSERT_TRUE(run.Started());
    auto complete = WalkToComplete(run);
    ASSERT_TRUE(complete);
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");

    const std::string d = built.installDir;
    EXPECT_EQ(ReadFileOrEmpty(d + "docs\\manual.txt"), body);
    EXPECT_EQ(ReadFileOrEmpty(d + "app.exe"), "app");
    // Both entries count toward TOTALFILE. The downloaded file gets a DIR line for its docs folder
    // and a FILE line in list order, the same as a copied file.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built.logPath)),
              (Lines{"TOTALFILE=2", "DIR=" + d, "DIR=" + d, "DIR=" + d + "docs", "FILE=" + d + "app.exe",
                     "FILE=" + d + "docs\\manual.txt"}));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request must start with "GET /files/manual.txt " followed by a space, so the path ends
    // there and the "{Fresh}" suffix was not sent to the server.
    EXPECT_EQ(requests[0].rfind("GET /files/manual.txt ", 0), 0u) << requests[0];
    // The download's status line must appear after the copy phase starts and before the shortcut
    // phase.
    EXPECT_TRUE(InOrder(run.Monitor().Texts(), {"Please Wait, Copying Files...",
                                                "download: " + server.Url("/files/manual.txt") + " to " + d +
                                                    "docs\\manual.txt",
                                                "Please Wait, Creating Shortcuts..."}));
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFinished));
    CleanUp(built);
}

// The download's transfer file: it lies beside the destination under a
// temporary name until the whole file has come.
bool TransferUnderWay(const std::string& folder) {
    // Matches any "qxd*.tmp" name in the folder. The folder is joined to the pattern directly, so
    // it must end with a backslash. One match is enough, and the search handle is closed before
    // returning.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "qxd*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

TEST(EngineDownload, ThePagesCancelDuringADownloadEndsTheRunWithoutThePartialFile) {
    LocalHttpServer server;
    // The server thread sets this flag and the test thread reads it, so it is atomic.
    std::atomic<bool> sending{false};
    // 400 KB at 1 KB every 40 ms would take 16 s.
    ASSERT_TRUE(server.Start(
        [&](const std::string&, Connection& c) {
            sending = true;
            // The Content-Length of 409600 is 400 × 1024, which equals the 400 chunks below. If a
            // send fails, for example because setup has closed the connection, the handler stops.
            if (!c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 409600\r\n\r\n")) return;
            // Stopping() ends the loop when the server shuts down, so the test does not wait out
            // the full 16 s.
            for (int k = 0; k < 400 && !server.Stopping(); ++k) {
                if (!c.Send(std::string(1024, 'q'))) return;
                Sleep(40);
            }
        },
        0));
    EnginePackage pkg;
    pkg.name = "downloadcancel";
    // The web entry comes first and after.txt second, so after.txt is reached only after the
    // download. A cancel during the download must leave after.txt uninstalled.
    pkg.dataInf = WebEntry(server.Url("/big.zip"), "<InstallDir>") + Entry("after.txt", "<InstallDir>");
    pkg.payload = {{"F1_after.txt", "after"}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    // Waits until the handler is sending and the temporary transfer file exists, so the Cancel
    // below lands in the middle of the transfer and not before it.
    ASSERT_TRUE(ui::WaitUntil([&] { return sending.load() && TransferUnderWay(built.installDir); },
                              milliseconds(20000)))
        << "the download has begun";
    auto progress = CurrentPage(pid);
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->name, "progress");
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Press(*progress, "Cancel"));
    auto question = WaitForQuestion(pid);
    ASSERT_TRUE(question);
    // Pressing OK on the question confirms the cancel; only then does the run stop and roll back.
    ui::ClickButton(ui::FindChildById(question->hwnd, IDOK)->hwnd);
    // The run stops, is undone and ends on the Complete page.
    auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete);
    EXPECT_LT(GetTickCount() - start, 12000u) << "the download does not run to its end first";
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(30000));
    ASSERT_TRUE(code);
    // A confirmed cancel ends with kExitCancelled, and the process waits for Finish before it
    // exits.
    EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled));
    EXPECT_FALSE(FileExists(built.installDir + "big.zip")) << "no partial file is left";
    EXPECT_FALSE(TransferUnderWay(built.installDir)) << "no transfer file is left";
    EXPECT_FALSE(FileExists(built.installDir + "after.txt")) << "nothing after the cancelled download";
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is removed";
    CleanUp(built);
}

// What a man in the middle sends in place of the product's program.
const std::string kForged = "MZ forged program";

TEST(EngineDownload, BytesOtherThanTheEntryNamesAreNeverPlacedAndRetryFetchesTheFileAgain) {
    const std::string good = Text(64 * 1024);
    LocalHttpServer server;
    std::atomic<int> count{0};
    // count++ == 0 makes the first request get the forged bytes and every later request get the
    // good ones. The counter is atomic because the handler runs on the server's thread.
    ASSERT_TRUE(server.Start([&](const std::string&) { return Response(count++ == 0 ? kForged : good); }, 0));
    EnginePackage pkg;
    pkg.name = "downloaddigest";
    pkg.dataInf = WebEntry(server.Url("/files/tool.exe"), "<InstallDir>") + Entry("app.exe", "<InstallDir>");
    pkg.payload = {{"F1_app.exe", "app"}};
    pkg.files = {{"web\\tool.exe", good}};  // the builder writes its digest into the entry
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "welcome");
    ASSERT_TRUE(page && Press(*page, "Next >"));
    // A digest mismatch raises the same copy-failure box that a failed copy does.
    auto box = WaitForCopyBox(pid);
    ASSERT_TRUE(box) << "the forged download fails the file";
    const std::string d = built.installDir;
    // Control 1000 of the box holds its message text.
    auto text = ui::FindChildById(box->hwnd, 1000);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Quendrix can't copy the file:\r\n" + d + "tool.exe\r\nWhat you would like to do ?");
    // Both checks run while the box is still open, so neither the final file nor the temporary
    // transfer file exists after the failed attempt.
    EXPECT_FALSE(FileExists(d + "tool.exe")) << "the forged bytes are never placed";
    EXPECT_FALSE(TransferUnderWay(d)) << "nor left beside it";
    auto retry = ui::FindChildByText(box->hwnd, "Retry");
    ASSERT_TRUE(retry && retry->visible);
    // Retry repeats the download; the second request gets the good bytes.
    ui::ClickButton(retry->hwnd);
    auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete);
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");
    EXPECT_EQ(ReadFileOrEmpty(d + "tool.exe"), good);
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built.logPath)),
              (Lines{"TOTALFILE=2", "DIR=" + d, "DIR=" + d, "FILE=" + d + "tool.exe", "FILE=" + d + "app.exe"}));
    // Exactly two requests were made: the forged one and the one after Retry.
    EXPECT_EQ(server.Requests().size(), 2u);
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFinished));
    CleanUp(built);
}

TEST(EngineDownload, ASilentRunLeavesOutAWebFileOtherThanItsEntryNamesAndEndsFailed) {
    LocalHttpServer server;
    // Every request gets the forged bytes, so the digest never matches.
    ASSERT_TRUE(server.Start([&](const std::string&) { return Response(kForged); }, 0));
    EnginePackage pkg;
    pkg.name = "silentdigest";
    // The same building setting the silent-package test uses, so this run goes on without any
    // clicks.
    pkg.buildingExtra = "2=Yes\r\n";
    pkg.dataInf = WebEntry(server.Url("/files/tool.exe"), "<InstallDir>") + Entry("app.exe", "<InstallDir>");
    pkg.payload = {{"F1_app.exe", "app"}};
    pkg.files = {{"web\\tool.exe", Text(4096)}};
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    TempFolder logs("qx digest log");
    const std::string runLog = logs.Path() + "digest.log";
    // The /LOG path is quoted because the temporary folder's name contains spaces.
    const DeploymentOutcome o = RunWatched(built, "\"/LOG=" + runLog + "\"");
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    // The run ends failed even though app.exe is installed and the run went on without tool.exe.
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFailed));
    const std::string said = ReadFileOrEmpty(runLog);
    EXPECT_NE(said.find("failure: download: " + server.Url("/files/tool.exe") +
                        ": the file is not the one the file list names (its SHA-256 differs)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("failure: file " + server.Url("/files/tool.exe") + " -> " + built.installDir +
                        "tool.exe cannot be installed: the download is not the file the list names, or too large; "
                        "left out, the installation goes on"),
              std::string::npos)
        << said;
    // A silent run shows no window, not even the copy-failure box.
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    const std::string d = built.installDir;
    EXPECT_FALSE(FileExists(d + "tool.exe")) << "the forged bytes are never placed";
    EXPECT_EQ(ReadFileOrEmpty(d + "app.exe"), "app") << "the run goes on without the file";
    // Not the run's to remove: the file was never written.
    const std::string log = ReadFileOrEmpty(built.logPath);
    EXPECT_EQ(log.find("FILE=" + d + "tool.exe"), std::string::npos) << log;
    EXPECT_NE(log.find("FILEKEPT=" + d + "tool.exe"), std::string::npos) << log;
}

}  // namespace
}  // namespace qx::e2e
