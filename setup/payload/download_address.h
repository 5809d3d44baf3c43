// How the downloader reads a web address: every "http://" removed, the server
// before the first "/", the object from that "/" on.
#pragma once
#include <string>

namespace qx {

constexpr unsigned short kDefaultHttpPort = 80;

struct DownloadAddress {
    std::string server;
    unsigned short port = kDefaultHttpPort;
    std::string object;  // with its leading "/"
};

// "http://host/dir/file.zip" gives host, 80 and /dir/file.zip. A server
// written "host:port" with a port of 1 to 65535 names that port; any other
// text after a colon stays part of the server name (so "ftp://host/x" keeps
// the server "ftp:", which no connection reaches). An address without "/"
// gives no server and the whole text as the object.
DownloadAddress SplitDownloadAddress(const std::string& url);

}  // namespace qx
