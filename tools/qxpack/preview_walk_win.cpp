#include "tools/qxpack/preview_walk_win.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "setup/base/ini_text.h"
#include "setup/pages/layout_reader.h"
#include "tools/qxpack/png_writer.h"
#include "setup/base/unique_handle.h"
#include "tools/trace_monitor/trace_monitor.h"
#include "tools/ui_driver/ui_driver.h"

namespace qx {

namespace {

using std::chrono::milliseconds;

// What the walk knows of a layout: the window ids of its named controls and
// how many controls setup makes of it.
struct LayoutIds {
    std::map<std::string, int> ids;
    std::size_t controls = 0;
    int width = 0;  // of the page window, as MAINWINDOW gives it
};

LayoutIds ControlIds(const std::string& layoutPath) {
    std::ifstream in(layoutPath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const IniText file(text);
    LayoutIds l;
    const pages::PageLayout page = pages::ReadLayout(file, layoutPath);
    l.controls = page.controls.size();
    l.width = LeadingNumber(page.window.width);
    for (const auto& r : page.controls)
        if (!r.idName.empty()) l.ids.emplace(r.idName, r.windowId);
    return l;
}

std::size_t DirectChildren(HWND page) {
    std::size_t n = 0;
    for (const auto& c : ui::Children(page))
        if (GetParent(c.hwnd) == page) ++n;
    return n;
}

// A page is a dialog window of setup's process not seen before. Strictly,
// only one with as many controls as the layout makes: the start page while
// the payload unpacks, say, is not the page expected.
HWND NewPage(DWORD process, const std::set<HWND>& seen, const LayoutIds& expected, bool strict) {
    for (const auto& w : ui::TopLevelWindows(process)) {
        if (w.className != "#32770" || seen.count(w.hwnd)) continue;
        if (!strict || DirectChildren(w.hwnd) == expected.controls) return w.hwnd;
    }
    return nullptr;
}

std::string Picture(HWND page, const std::string& path) {
    const auto capture = ui::CaptureClient(page);
    if (!capture) return "it could not be pictured";
    std::vector<unsigned char> rgb;
    rgb.reserve(capture->pixels.size() * 3);
    for (COLORREF c : capture->pixels) {
        rgb.push_back(GetRValue(c));
        rgb.push_back(GetGValue(c));
        rgb.push_back(GetBValue(c));
    }
    std::ofstream out(path, std::ios::binary);
    out << PngImage(capture->width, capture->height, rgb);
    return out ? std::string() : "its picture could not be written";
}

// Visible controls that reach beyond the page's client area.
std::string ControlsOutside(HWND page) {
    RECT client;
    GetClientRect(page, &client);
    POINT origin = {0, 0};
    ClientToScreen(page, &origin);
    std::string found;
    for (const auto& c : ui::Children(page)) {
        if (!c.visible || GetParent(c.hwnd) != page) continue;
        const RECT& r = c.rect;
        if (r.left < origin.x || r.top < origin.y || r.right > origin.x + client.right ||
            r.bottom > origin.y + client.bottom)
            found += (found.empty() ? "" : ", ") + (c.text.empty() ? "control " + std::to_string(c.id) : c.text);
    }
    return found.empty() ? found : "drawn outside the page: " + found;
}

void Click(HWND page, const std::map<std::string, int>& ids, const char* name) {
    auto it = ids.find(name);
    if (it == ids.end()) return;
    if (auto c = ui::FindChildById(page, it->second)) ui::ClickButton(c->hwnd);
}

// Ticked launch boxes would start the product the preview did not install.
void Untick(HWND page, const std::map<std::string, int>& ids, const char* name) {
    auto it = ids.find(name);
    if (it == ids.end()) return;
    if (auto c = ui::FindChildById(page, it->second))
        if (SendMessageA(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) ui::ClickButton(c->hwnd);
}

}  // namespace

PreviewWalk WalkPreview(const std::string& package, const std::vector<std::string>& layouts,
                        const std::string& language, const std::string& outFolder, const std::string& label) {
    PreviewWalk walk;
    walk.language = language;
    // The progress page of a preview run would pass before it is pictured:
    // the run's worker thread is held at its first trace line (setup waits for
    // the monitor to take each line) until the page has been pictured, while
    // the page itself keeps painting.
    unique_kernel_handle pictured(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    TraceMonitor monitor;
    monitor.Start([&](const TraceRecord& r) {
        if (r.line.find("StartCopyNowTH 1") != std::string::npos) WaitForSingleObject(pictured.get(), 30000);
    });
    ui::Process setup;
    if (!setup.Start(package + "setup.exe", package)) {
        for (const auto& l : layouts) walk.shots.push_back({l, "", "setup.exe could not be started"});
        return walk;
    }
    std::set<HWND> seen;
    bool stuck = false;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const std::string& layout = layouts[i];
        PreviewShot shot{layout, "", ""};
        if (stuck) {
            shot.problem = "not reached: the walk stopped at an earlier page";
            walk.shots.push_back(shot);
            continue;
        }
        const LayoutIds expected = ControlIds(package + "theme\\" + layout);
        const auto& ids = expected.ids;
        const bool progress = layout == "progress.lcd";
        HWND page = nullptr;
        // A page whose count of controls matches; after a while any new page,
        // so that a page with windows of its own beyond its controls is still
        // pictured. A page that passes too fast to be caught (the progress
        // page of a short preview run) is known by the next page coming.
        const bool hasNext = i + 1 < layouts.size();
        const LayoutIds following = hasNext ? ControlIds(package + "theme\\" + layouts[i + 1]) : LayoutIds{};
        bool skipped = false;
        // Polled closely: the progress page of a preview run is brief.
        const auto waitFor = [&](const std::function<bool()>& condition, milliseconds timeout) {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            while (!condition())
                if (std::chrono::steady_clock::now() >= deadline) return false;
                else Sleep(progress ? 5 : 50);
            return true;
        };
        waitFor(
            [&] {
                if ((page = NewPage(setup.Id(), seen, expected, true)) != nullptr) return true;
                // The progress page is caught while its controls are still
                // being made: any new page that is not the next one.
                if (layout == "progress.lcd") {
                    // A billboard is a dialog window too: the page is the one
                    // of the layout's width.
                    HWND any = NewPage(setup.Id(), seen, expected, false);
                    RECT r = {};
                    if (any) GetWindowRect(any, &r);
                    if (any && std::abs(r.right - r.left - expected.width) <= 16 && !(hasNext && DirectChildren(any) == following.controls))
                        return (page = any) != nullptr;
                }
                if (hasNext && following.controls != expected.controls && NewPage(setup.Id(), seen, following, true))
                    return skipped = true;
                return !setup.Running();
            },
            milliseconds(8000));
        if (skipped) {
            if (progress) SetEvent(pictured.get());
            shot.problem = "could not be shown: the next page came before it could be pictured";
            walk.shots.push_back(shot);
            continue;
        }
        if (!page)
            ui::WaitUntil(
                [&] { return (page = NewPage(setup.Id(), seen, expected, false)) != nullptr || !setup.Running(); },
                milliseconds(60000));
        if (!page) {
            shot.problem = "could not be shown: no page came";
            stuck = true;
            walk.shots.push_back(shot);
            continue;
        }
        seen.insert(page);
        char name[32];
        std::snprintf(name, sizeof name, "-%02d.png", static_cast<int>(i + 1));
        shot.picture = label + name;
        Sleep(700);
        shot.problem = Picture(page, outFolder + shot.picture);
        // The run may go on now.
        if (progress) SetEvent(pictured.get());
        if (!shot.problem.empty()) shot.picture.clear();
        else shot.problem = ControlsOutside(page);
        walk.shots.push_back(shot);
        if (progress) continue;  // it moves on by itself

        if (layout == "askuser.lcd") {
            auto combo = ids.find("IDC_LANGUAGE");
            if (combo != ids.end())
                if (auto c = ui::FindChildById(page, combo->second))
                    SendMessageA(c->hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(language.c_str()));
            Click(page, ids, "IDC_SETLANGUAGE");
            continue;
        }
        Click(page, ids, "IDC_ACCEPTLICENSE");
        Click(page, ids, "IDC_CUSTOM");  // so that the custom set-up page shows too
        Untick(page, ids, "IDC_LAUNCHFILE");
        Untick(page, ids, "IDC_LAUNCHREADME");
        Sleep(200);
        if (ids.count("IDC_FINISH")) Click(page, ids, "IDC_FINISH");
        else Click(page, ids, "IDC_NEXT");
    }
    SetEvent(pictured.get());
    if (!setup.WaitForExit(milliseconds(15000))) setup.Kill();
    monitor.Stop();
    return walk;
}

}  // namespace qx
