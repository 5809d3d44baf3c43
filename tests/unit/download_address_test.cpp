// How the downloader splits a web address into server, port and object.
#include "setup/payload/download_address.h"

#include <gtest/gtest.h>

namespace {

using namespace qx;

struct AddressCase {
    const char* url;
    const char* server;
    unsigned short port;
    const char* object;
};

TEST(DownloadAddress, SplitsServerPortAndObject) {
    const AddressCase cases[] = {
        {"http://files.example.com/dir/setup.zip", "files.example.com", 80, "/dir/setup.zip"},
        {"http://127.0.0.1:8080/a.bin", "127.0.0.1", 8080, "/a.bin"},
        {"127.0.0.1:1/x", "127.0.0.1", 1, "/x"},
        {"http://host:65535/x", "host", 65535, "/x"},
        // Ports out of range or not numbers stay part of the server name.
        {"http://host:65536/x", "host:65536", 80, "/x"},
        {"http://host:0/x", "host:0", 80, "/x"},
        {"http://host:/x", "host:", 80, "/x"},
        {"http://host:8a/x", "host:8a", 80, "/x"},
        {"http://:8080/x", ":8080", 80, "/x"},
        // Only http is spoken: another scheme keeps its text as the server.
        {"ftp://files.example.com/a.zip", "ftp:", 80, "//files.example.com/a.zip"},
        // Every "http://" goes, wherever it is.
        {"http://host/http://x", "host", 80, "/x"},
        {"http://host", "", 80, "host"},
        {"setup.zip", "", 80, "setup.zip"},
        {"", "", 80, ""},
        {"http://host/", "host", 80, "/"},
    };
    for (const auto& c : cases) {
        DownloadAddress a = SplitDownloadAddress(c.url);
        EXPECT_EQ(a.server, c.server) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
        EXPECT_EQ(a.object, c.object) << c.url;
    }
}

}  // namespace
