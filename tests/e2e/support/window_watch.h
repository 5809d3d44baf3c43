// Every visible top-level window that appears on the desktop while a watch
// runs, whatever process shows it (the run's setup.exe has no id before it
// starts, and a window shown during its start-up must not slip past): the
// windows already visible when the watch starts and this test's own are left
// out. A thread polls every few milliseconds.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qx::e2e {

class VisibleWindowWatch {
public:
    VisibleWindowWatch();
    ~VisibleWindowWatch();
    VisibleWindowWatch(const VisibleWindowWatch&) = delete;
    VisibleWindowWatch& operator=(const VisibleWindowWatch&) = delete;
    // Stops the watch; what it saw stays readable.
    void Stop();
    // "class 'title'" of each window seen, in the order first seen.
    std::vector<std::string> Seen() const;

private:
    void Poll();
    std::set<HWND> before_;
    std::set<HWND> recorded_;
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qx::e2e
