// The package checker on arbitrary package texts: the input is split at 0x01
// bytes into setup.inf, data.inf, one layout (theme/welcome.lcd) and
// language.lan. Whatever they hold, the checker ends, every finding names a
// file of the package and a line within it, and it reads no more than the
// texts hold (damaged counts of millions cost nothing).
#include "tools/qxpack/lint_package.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* names[] = {"setup.inf", "data.inf", "theme/welcome.lcd", "language.lan"};
    qx::lint::PlainFiles plain;
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t end = part == 3 ? input.size() : std::min(input.find('\x01', at), input.size());
        plain.texts[names[part]] = input.substr(std::min(at, input.size()), end - std::min(at, input.size()));
        at = end + 1;
    }
    plain.files["theme"] = {"welcome.lcd"};
    plain.files["payload"] = {"trombela.exe", "F1_a.txt"};
    // A copy of one web file, so the digest rule meets both cases.
    plain.files["web"] = {"tool.exe"};
    qx::lint::Report report;
    qx::lint::LintPackage(plain, qx::lint::Options(), &report);
    for (const auto& f : report.Findings()) {
        if (f.text.empty() || f.file.empty()) std::abort();
        auto it = plain.texts.find(f.file);
        if (it == plain.texts.end()) continue;
        // The script readers count LF lines, the file list CR lines.
        const auto breaks = std::max(std::count(it->second.begin(), it->second.end(), '\n'),
                                     std::count(it->second.begin(), it->second.end(), '\r'));
        if (f.line > static_cast<int>(breaks) + 1) std::abort();
    }
    return 0;
}
