/*
 * Records each visible top-level window of another process that appears after construction, as
 * "class 'title'" text. The constructor snapshots the windows already visible, then a thread polls
 * every 5 ms. Stop takes one last poll before ending the thread, so Seen covers everything up to
 * that moment.
 */
#include "window_watch.h"

namespace qx::e2e {

namespace {

struct Visible {
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Windows of this process are skipped. Returning TRUE keeps the enumeration going over every
    // top-level window.
    if (pid != GetCurrentProcessId() && IsWindowVisible(hwnd)) reinterpret_cast<Visible*>(lp)->windows.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> VisibleNow() {
    Visible v;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&v));
    return v.windows;
}

std::string Describe(HWND hwnd) {
    char cls[128] = "", title[256] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, title, sizeof title);
    return std::string(cls) + " '" + title + "'";
}

}  // namespace

VisibleWindowWatch::VisibleWindowWatch() {
    for (HWND h : VisibleNow()) before_.insert(h);
    thread_ = std::thread([this] {
        while (!stop_) {
            Poll();
            Sleep(5);
        }
    });
}

VisibleWindowWatch::~VisibleWindowWatch() { Stop(); }

void VisibleWindowWatch::Stop() {
    if (!thread_.joinable()) return;
    // The final poll catches a window shown since the thread's last pass.
    Poll();
    stop_ = true;
    thread_.join();
}

void VisibleWindowWatch::Poll() {
    for (HWND h : VisibleNow()) {
        // recorded_ keeps a window from being described twice while it stays visible or shows
        // again.
        if (before_.count(h) || recorded_.count(h)) continue;
        recorded_.insert(h);
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(Describe(h));
    }
}

std::vector<std::string> VisibleWindowWatch::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

}  // namespace qx::e2e
