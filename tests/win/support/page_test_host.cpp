/*
 * Implements the out-of-line parts of PageTestHost and the file and path helpers for page tests
 * that are built on Linux and run under Wine. Build-system paths come from the QX_SOURCE_DIR and
 * QX_BINARY_DIR macros and pass through ToWindows.
 */
#include "page_test_host.h"

#include "setup/pages/page_font.h"

#include <fstream>
#include <iterator>

namespace pagetest {

namespace {
// Linux paths from the build system become paths on Wine's drive Z:.
std::string ToWindows(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    // For example, /home/b/build becomes Z:\home\b\build, while a path already holding a drive
    // letter keeps it.
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}
}  // namespace

PageTestHost::PageTestHost() {
    tokens["<ProductName>"] = "Trombela";
    tokens["<InstallDir>"] = "C:\\Program Files\\Trombela\\";
    workFolder = ScratchFolder("page_work");
}

std::string PageTestHost::ExpandTokens(const std::string& text) {
    std::string out = text;
    // Each search resumes just past the inserted value, so a value that contains its own token is
    // not expanded again and the loop ends.
    for (const auto& [token, value] : tokens) {
        for (std::size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
            out.replace(at, token.size(), value);
    }
    return out;
}

void PageTestHost::SetPageFont(const std::string& face, int height, int bold, int italic, int pointSize) {
    fontCalls.push_back({face, height, bold, italic, pointSize});
    // A nonzero height wins; otherwise a positive point size is converted, and anything else gives
    // 0. Only 255 turns bold or italic on.
    int h = height != 0 ? height : (pointSize > 0 ? qx::pages::PointsToHeight(pointSize) : 0);
    previousFont_ = std::move(font_);
    font_ = qx::pages::MakeFont({face, h, bold == 255, italic == 255, false});
}

std::string SourcePath(const std::string& relative) { return ToWindows(std::string(QX_SOURCE_DIR) + "/" + relative); }

std::string BuildPath(const std::string& relative) { return ToWindows(std::string(QX_BINARY_DIR) + "/" + relative); }

std::string ScratchFolder(const std::string& name) {
    std::string folder = BuildPath("page_scratch");
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PumpMessages(int milliseconds) {
    // The signed difference keeps the deadline correct when GetTickCount wraps. The do-loop makes
    // at least one pass, even for 0 ms.
    DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

}  // namespace pagetest
