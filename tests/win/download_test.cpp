// The downloader against an HTTP server that the test runs on 127.0.0.1: what
// lands in the file for each kind of answer, the status messages, the bounded
// wait on a server that stalls, and the cancel that deletes the partial file.
// A transfer is written beside the destination under a name of its own and
// replaces the destination only when it came whole; every destination starts
// with an earlier file in it, to show what a failure leaves.
#include "tests/win/support/mc_http_server.h"

#include "setup/controller/globals.h"
#include "setup/payload/download.h"
#include "setup/payload/sha256_sum.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>

namespace qx {
namespace {

using std::chrono::milliseconds;
using testing_http::Connection;
using testing_http::LocalHttpServer;
using testing_http::Response;

const std::string kEarlier = "the file that was there before";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FolderOf(const std::string& file) { return file.substr(0, file.rfind('\\') + 1); }

// Every file of the folder but the destination: the transfers under way or
// left behind.
std::vector<std::string> Others(const std::string& file) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((FolderOf(file) + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && FolderOf(file) + name != file) names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The transfer's file while it is written (empty when there is none).
std::string Transfer(const std::string& file) {
    const auto others = Others(file);
    return others.size() == 1 ? FolderOf(file) + others[0] : std::string();
}

// A folder of its own per destination, holding only an earlier file of that
// name.
std::string Destination(const std::string& name, bool earlier = true) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "qx_download_" + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + name;
    for (const std::string& other : Others(path)) DeleteFileA((folder + other).c_str());
    DeleteFileA(path.c_str());
    if (earlier) std::ofstream(path, std::ios::binary) << kEarlier;
    return path;
}

std::string Body(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 23);
    return s;
}

std::string Head(const char* status, long long length, const std::string& extra = "") {
    std::string head = std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\n" + extra;
    if (length >= 0) head += "Content-Length: " + std::to_string(length) + "\r\n";
    return head + "\r\n";
}

DWORD Since(DWORD start) { return GetTickCount() - start; }

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { g_CancelRequested = 0; }
    void TearDown() override {
        SetDownloadProgressTarget(nullptr);
        g_CancelRequested = 0;
    }
};

TEST_F(DownloadTest, SendsOneGetForTheObjectWithTheHeadersItAlwaysSent) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start([](const std::string&) { return Response("payload"); }, 0));
    const std::string file = Destination("request.bin");
    CDownload::Download(server.Url("/files/app.bin"), file);
    EXPECT_EQ(Contents(file), "payload");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    EXPECT_EQ(r.substr(0, r.find("\r\n")), "GET /files/app.bin HTTP/1.1");
    EXPECT_NE(r.find("Accept: */*\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("User-Agent: setup\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("no-cache"), std::string::npos) << r;
    EXPECT_EQ(g_CancelRequested, 0);
}

struct TransferCase {
    const char* name;
    std::string firstReply;  // to the first request
    std::string laterReply;  // to any later one (a redirect's target)
    std::string expected;    // the file afterwards (kEarlier: left as it was)
};

class Transfers : public DownloadTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(Transfers, LeaveTheFileAsTheServerAnsweredIt) {
    LocalHttpServer server;
    std::atomic<int> count{0};
    const TransferCase c = GetParam();
    ASSERT_TRUE(server.Start([&](const std::string&) { return count++ == 0 ? c.firstReply : c.laterReply; }, 0));
    const std::string file = Destination(std::string(c.name) + ".bin");
    CDownload::Download(server.Url("/old/file.bin"), file);
    ASSERT_TRUE(Exists(file));
    EXPECT_EQ(Contents(file), c.expected);
    EXPECT_TRUE(Others(file).empty()) << "the transfer's file is left behind";
    EXPECT_EQ(g_CancelRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Transfers,
    ::testing::Values(
        TransferCase{"WithLength", Head("200 OK", 5000) + Body(5000), "", Body(5000)},
        // No length: everything up to the end of the connection.
        TransferCase{"WithoutLength", Head("200 OK", -1) + Body(70000), "", Body(70000)},
        // More body than announced: the file ends where the length said.
        TransferCase{"LongerThanAnnounced", Head("200 OK", 10) + Body(3000), "", Body(10)},
        // Less body than announced: a damaged file replaces nothing.
        TransferCase{"ShorterThanAnnounced", Head("200 OK", 9000) + Body(4000), "", kEarlier},
        TransferCase{"PartialContent", Head("206 Partial Content", 1500) + Body(1500), "", Body(1500)},
        TransferCase{"Empty", Head("200 OK", 0), "", ""},
        TransferCase{"Redirected", Head("302 Found", 0, "Location: /new/file.bin\r\n"),
                     Head("200 OK", 2048) + Body(2048), Body(2048)},
        // The connection closes without any answer.
        TransferCase{"NoAnswer", "", "", kEarlier}),
    [](const auto& info) { return std::string(info.param.name); });

// The checks a download may carry: the size bound and the digest of the
// whole body. A refused body never reaches the destination.
struct CheckCase {
    const char* name;
    std::string reply;
    unsigned long long maxBytes;
    std::string digestOf;  // the body whose SHA-256 is expected; "-": none
    DownloadOutcome outcome;
    std::string expected;  // the file afterwards (kEarlier: left as it was)
};

class Checks : public DownloadTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, PlaceOnlyABodyThatPassesThem) {
    LocalHttpServer server;
    const CheckCase c = GetParam();
    ASSERT_TRUE(server.Start([&](const std::string&) { return c.reply; }, 0));
    const std::string file = Destination(std::string("check_") + c.name + ".bin");
    DownloadLimits limits;
    limits.maxBytes = c.maxBytes;
    if (c.digestOf != "-") limits.sha256 = Sha256Of(c.digestOf);
    EXPECT_EQ(CDownload::Download(server.Url("/tool.exe"), file, limits), c.outcome);
    EXPECT_EQ(Contents(file), c.expected);
    EXPECT_TRUE(Others(file).empty()) << "the transfer's file is left behind";
    EXPECT_EQ(g_CancelRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Checks,
    ::testing::Values(
        CheckCase{"DigestMatches", Head("200 OK", 5000) + Body(5000), kMaxDownloadBytes, Body(5000),
                  DownloadOutcome::kArrived, Body(5000)},
        CheckCase{"NoDigest", Head("200 OK", 5000) + Body(5000), kMaxDownloadBytes, "-", DownloadOutcome::kArrived,
                  Body(5000)},
        CheckCase{"DigestDiffers", Head("200 OK", 5000) + Body(4999) + "!", kMaxDownloadBytes, Body(5000),
                  DownloadOutcome::kRefused, kEarlier},
        CheckCase{"DigestDiffersWithoutLength", Head("200 OK", -1) + Body(70000), kMaxDownloadBytes, Body(69999),
                  DownloadOutcome::kRefused, kEarlier},
        CheckCase{"EmptyBodyAndItsDigest", Head("200 OK", 0), kMaxDownloadBytes, "", DownloadOutcome::kArrived, ""},
        // Cut short: a failed transfer, not a refused one.
        CheckCase{"ShorterThanAnnouncedWithDigest", Head("200 OK", 9000) + Body(4000), kMaxDownloadBytes, Body(4000),
                  DownloadOutcome::kFailed, kEarlier},
        CheckCase{"LengthAboveTheBound", Head("200 OK", 5000) + Body(5000), 4096, "-", DownloadOutcome::kRefused,
                  kEarlier},
        CheckCase{"GrowsPastTheBound", Head("200 OK", -1) + Body(70000), 65536, "-", DownloadOutcome::kRefused,
                  kEarlier},
        CheckCase{"UpToTheBound", Head("200 OK", -1) + Body(4096), 4096, Body(4096), DownloadOutcome::kArrived,
                  Body(4096)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, RedirectFollowsToTheNewPlace) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start(
        [](const std::string& request) {
            if (request.rfind("GET /old", 0) == 0) return Head("301 Moved Permanently", 0, "Location: /new\r\n");
            return Head("200 OK", 3) + "new";
        },
        0));
    const std::string file = Destination("redirect.bin");
    CDownload::Download(server.Url("/old"), file);
    EXPECT_EQ(Contents(file), "new");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET /new HTTP/1.1");
}

TEST_F(DownloadTest, AddressesNoServerReachesEndSilentlyAndLeavesTheFileAsItWas) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start([](const std::string&) { return Response("never"); }, 0));
    const std::string port = std::to_string(server.Port());
    // Another scheme keeps its text as the server name; a text without "/"
    // names no server; a port with no listener refuses the connection.
    const std::string urls[] = {"ftp://127.0.0.1:" + port + "/a.bin", "127.0.0.1:" + port,
                                "http://127.0.0.1:1/a.bin"};
    for (const std::string& url : urls) {
        const std::string file = Destination("nowhere.bin");
        const DWORD start = GetTickCount();
        CDownload::Download(url, file);
        EXPECT_EQ(Contents(file), kEarlier) << url;
        EXPECT_TRUE(Others(file).empty()) << url;
        EXPECT_LT(Since(start), 20000u) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DownloadTest, AFileThatCannotBeCreatedEndsTheDownloadBeforeAnyRequest) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start([](const std::string&) { return Response("x"); }, 0));
    CDownload::Download(server.Url("/x"), "C:\\qx_no_such_folder\\sub\\x.bin");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Exists("C:\\qx_no_such_folder"));
}

struct StatusCase {
    const char* name;
    std::string reply;
    int code;
};

class RefusedStatuses : public DownloadTest, public ::testing::WithParamInterface<StatusCase> {};

// The worker shows the message while this thread waits in the download; a
// helper reads the box and answers it as a user would.
TEST_P(RefusedStatuses, ShowTheStatusMessageAndLeaveTheFileAsItWas) {
    LocalHttpServer server;
    const std::string reply = GetParam().reply;
    ASSERT_TRUE(server.Start([reply](const std::string&) { return reply; }, 0));
    const std::string file = Destination(std::string(GetParam().name) + ".bin");
    auto answer = std::async(std::launch::async, [] {
        auto box = ui::WaitForMessageBox(GetCurrentProcessId(), milliseconds(15000));
        if (!box) return std::string("<no message>");
        const std::string seen = box->caption + "|" + box->text;
        ui::AnswerMessageBox(*box, "OK");
        return seen;
    });
    CDownload::Download(server.Url("/missing.zip"), file);
    EXPECT_EQ(answer.get(), "Setup|Failed to retrieve a HTTP 200 status, Status Code:" +
                                std::to_string(GetParam().code) +
                                "\r\nTry later or download using your browser and add this file to Quendrix Folder.");
    EXPECT_EQ(Contents(file), kEarlier);
    EXPECT_TRUE(Others(file).empty());
    EXPECT_EQ(g_CancelRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RefusedStatuses,
    ::testing::Values(StatusCase{"NotFound", Head("404 Not Found", 9) + "not found", 404},
                      // A refusal's body is read and dropped; no credentials
                      // are ever offered, so it ends like any other refusal.
                      StatusCase{"Unauthorized",
                                 Head("401 Unauthorized", 120, "WWW-Authenticate: Basic realm=\"q\"\r\n") + Body(120),
                                 401},
                      StatusCase{"ProxyAuthentication",
                                 Head("407 Proxy Authentication Required", 75,
                                      "Proxy-Authenticate: Basic realm=\"q\"\r\n") +
                                     Body(75),
                                 407},
                      StatusCase{"ServerError", Head("500 Internal Server Error", 0), 500}),
    [](const auto& info) { return std::string(info.param.name); });

// Headers and the first bytes, then nothing until the test ends.
void StallAfter(LocalHttpServer& server, Connection& c, const std::string& first) {
    c.Send(first);
    while (!server.Stopping()) Sleep(20);
}

TEST_F(DownloadTest, AServerThatStallsIsGivenUpAfterTheStallLimit) {
    struct Case {
        const char* name;
        std::string first;
    };
    const Case cases[] = {{"silent", ""}, {"body", Head("200 OK", 100000) + Body(3000)}};
    for (const Case& c : cases) {
        LocalHttpServer server;
        ASSERT_TRUE(server.Start(
            [&](const std::string&, Connection& connection) { StallAfter(server, connection, c.first); }, 0));
        const std::string file = Destination(std::string("stall_") + c.name);
        DownloadLimits limits;
        limits.stallMs = 1500;
        const DWORD start = GetTickCount();
        CDownload::Download(server.Url("/stall"), file, limits);
        const DWORD took = Since(start);
        EXPECT_GE(took, 1400u) << c.name;
        EXPECT_LT(took, 6000u) << c.name;
        // Given up like a failed read: the earlier file stays, nothing is cancelled.
        EXPECT_EQ(Contents(file), kEarlier) << c.name;
        EXPECT_TRUE(Others(file).empty()) << c.name;
        EXPECT_EQ(g_CancelRequested, 0);
    }
}

TEST_F(DownloadTest, ACancelStopsAStalledDownloadAtOnceAndDeletesTheFile) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start(
        [&](const std::string&, Connection& c) { StallAfter(server, c, Head("200 OK", 100000) + Body(4096)); }, 0));
    const std::string file = Destination("stall_cancel.bin");
    auto cancel = std::async(std::launch::async, [&] {
        // Once the download has begun writing, the user confirms a cancel.
        ui::WaitUntil([&] { return Contents(Transfer(file)).size() >= 1024; }, milliseconds(10000));
        g_CancelRequested = 1;
        return GetTickCount();
    });
    const DWORD start = GetTickCount();
    CDownload::Download(server.Url("/stall"), file);  // the default limit would wait a minute
    const DWORD cancelledAt = cancel.get();
    EXPECT_LT(GetTickCount() - cancelledAt, 2000u);
    EXPECT_LT(Since(start), 15000u);
    EXPECT_EQ(Contents(file), kEarlier);
    EXPECT_TRUE(Others(file).empty());
    EXPECT_EQ(g_CancelRequested, 1);
}

TEST_F(DownloadTest, ACancelDuringASteadyTransferStopsAtTheNextReadAndDeletesTheFile) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start(
        [&](const std::string&, Connection& c) {
            if (!c.Send(Head("200 OK", 400000))) return;
            for (int i = 0; i < 400 && !server.Stopping(); ++i) {
                if (!c.Send(Body(1000))) return;
                Sleep(10);
            }
        },
        0));
    const std::string file = Destination("cancel.bin", false);
    std::atomic<std::size_t> sizeAtCancel{0};
    auto cancel = std::async(std::launch::async, [&] {
        ui::WaitUntil([&] { return Contents(Transfer(file)).size() >= 20000; }, milliseconds(10000));
        sizeAtCancel = Contents(Transfer(file)).size();
        g_CancelRequested = 1;
    });
    CDownload::Download(server.Url("/big.bin"), file);
    cancel.get();
    EXPECT_GE(sizeAtCancel.load(), 20000u) << "the transfer was under way";
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Others(file).empty());
}

TEST_F(DownloadTest, TheEndOfTheProcessDeletesThePartialFileWithoutWaitingForTheServer) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start(
        [&](const std::string&, Connection& c) { StallAfter(server, c, Head("200 OK", 100000) + Body(2048)); }, 0));
    const std::string file = Destination("exit.bin");
    auto exit = std::async(std::launch::async, [&] {
        ui::WaitUntil([&] { return Contents(Transfer(file)).size() >= 1024; }, milliseconds(10000));
        const std::string transfer = Transfer(file);
        const bool growing = !transfer.empty() && Exists(transfer);
        // What the controller's immediate end does before the process goes.
        CDownload::AbandonForExit();
        return growing && !Exists(transfer);
    });
    DownloadLimits limits;
    limits.stallMs = 4000;
    CDownload::Download(server.Url("/x"), file, limits);
    EXPECT_TRUE(exit.get()) << "deleted at once, while the worker still waited for the server";
    EXPECT_EQ(Contents(file), kEarlier);
    EXPECT_TRUE(Others(file).empty());
    // With no download under way it does nothing.
    CDownload::AbandonForExit();
}

// The page's cancel may come between the file walk's check and the
// download: it must not be lost, since the user interface then waits for the
// run to stop.
TEST_F(DownloadTest, ACancelConfirmedBeforeTheDownloadStandsAndNothingIsFetched) {
    LocalHttpServer server;
    std::atomic<int> requests{0};
    ASSERT_TRUE(server.Start(
        [&](const std::string&) {
            ++requests;
            return Response(Body(4000));
        },
        0));
    g_CancelRequested = 1;
    const std::string file = Destination("after_cancel.bin", false);
    CDownload::Download(server.Url("/a"), file);
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Others(file).empty());
    EXPECT_EQ(requests.load(), 0);
    EXPECT_EQ(g_CancelRequested, 1);
}

TEST_F(DownloadTest, ProgressReportsReachTheTargetAboutOnceASecond) {
    LocalHttpServer server;
    const std::size_t size = 60 * 1024;
    ASSERT_TRUE(server.Start(
        [&](const std::string&, Connection& c) {
            if (!c.Send(Head("200 OK", static_cast<long long>(size)))) return;
            for (std::size_t sent = 0; sent < size && !server.Stopping(); sent += 1024) {
                if (!c.Send(Body(1024))) return;
                Sleep(50);
            }
        },
        0));
    std::vector<std::string> reports;
    std::mutex lock;
    SetDownloadProgressTarget([&](const std::string& report) {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back(report);
    });
    const std::string file = Destination("reports.bin");
    const DWORD start = GetTickCount();
    CDownload::Download(server.Url("/slow.bin"), file);
    const DWORD took = Since(start);
    EXPECT_EQ(Contents(file).size(), size);
    std::lock_guard<std::mutex> guard(lock);
    // About one report per second of the transfer, never more.
    EXPECT_GE(reports.size(), 2u);
    EXPECT_LE(reports.size(), took / 1000 + 1);
    int last = -1;
    for (const std::string& r : reports) {
        const int percent = std::atoi(r.c_str());
        EXPECT_GT(percent, last) << r;
        EXPECT_LE(percent, 100) << r;
        last = percent;
        EXPECT_NE(r.find(" of 60.0 KB copied),"), std::string::npos) << r;
        EXPECT_NE(r.find("/Sec"), std::string::npos) << r;
    }
}

}  // namespace
}  // namespace qx
