// A tiny HTTP server on 127.0.0.1 for tests of the web variables and the
// downloader: a Winsock thread that answers each request with what the test's
// handler returns, or lets the handler write the answer at its own pace.
// Header-only so the Wine tier and the end-to-end tier share it.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qx::testing_http {

// Gets the raw request head; returns the raw response bytes (an empty answer
// closes the connection without a reply).
using Handler = std::function<std::string(const std::string& request)>;

// The open connection of a streaming answer: bytes go out as they are sent,
// so a test can pace, pause or stall a reply.
class Connection {
public:
    explicit Connection(SOCKET socket) : socket_(socket) {}
    // False once the client has gone.
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            int n = send(socket_, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    SOCKET socket_;
};
using StreamHandler = std::function<void(const std::string& request, Connection& connection)>;

inline std::string Response(const std::string& body, long long contentLength = -2) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (contentLength == -2) contentLength = static_cast<long long>(body.size());
    if (contentLength >= 0) head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    return head + "\r\n" + body;
}

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;
    ~LocalHttpServer() { Stop(); }

    // False when the port cannot be taken. Port 0 takes a free port, which
    // Port() then tells.
    bool Start(Handler handler, unsigned short port = 80) {
        return Start(
            [handler](const std::string& request, Connection& connection) {
                std::string reply = handler ? handler(request) : std::string();
                if (!reply.empty()) connection.Send(reply);
            },
            port);
    }

    bool Start(StreamHandler handler, unsigned short port) {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
        started_ = true;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (listener_ == INVALID_SOCKET) return false;
        BOOL reuse = TRUE;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        int length = sizeof address;
        if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
        port_ = ntohs(address.sin_port);
        if (listen(listener_, 4) != 0) return false;
        handler_ = std::move(handler);
        thread_ = std::thread([this] { Serve(); });
        return true;
    }

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        listener_ = INVALID_SOCKET;
        if (started_) WSACleanup();
        started_ = false;
    }

    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    bool Stopping() const { return stop_; }
    unsigned short Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!stop_) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener_, &readable);
            timeval tick = {0, 100000};
            if (select(0, &readable, nullptr, nullptr, &tick) <= 0) continue;
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) continue;
            std::string request;
            char buf[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            Connection connection(client);
            if (handler_) handler_(request, connection);
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    SOCKET listener_ = INVALID_SOCKET;
    bool started_ = false;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    StreamHandler handler_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace qx::testing_http
