#include "setup/payload/download_address.h"

namespace qx {

namespace {

std::string WithoutScheme(std::string url) {
    static const std::string scheme = "http://";
    for (std::size_t at = url.find(scheme); at != std::string::npos; at = url.find(scheme, at))
        url.erase(at, scheme.size());
    return url;
}

// 1 to 65535 written with one to five digits; 0 for anything else.
unsigned ParsePort(const std::string& text) {
    if (text.empty() || text.size() > 5) return 0;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535 ? value : 0;
}

}  // namespace

DownloadAddress SplitDownloadAddress(const std::string& url) {
    const std::string rest = WithoutScheme(url);
    DownloadAddress address;
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) {
        address.object = rest;
        return address;
    }
    address.server = rest.substr(0, slash);
    address.object = rest.substr(slash);
    const std::size_t colon = address.server.rfind(':');
    // A server that begins with ":" stays whole; "host:0" or "host:99999" keep the colon text in
    // the server and port 80.
    if (colon != std::string::npos && colon > 0) {
        const unsigned port = ParsePort(address.server.substr(colon + 1));
        if (port != 0) {
            address.port = static_cast<unsigned short>(port);
            address.server.erase(colon);
        }
    }
    return address;
}

}  // namespace qx
