// trace_monitor [--out FILE] [--times]: owns the monitor window and writes
// every trace line it receives, one per line, to standard output or FILE,
// until closed (Ctrl+C, or the window closed). With --times each line starts
// with the time it arrived, in seconds since 1970 (UTC) to the microsecond,
// so the phases of a run can be timed and set against the clock of whoever
// started it (the lines' own stamps have whole seconds only).
#include "tools/trace_monitor/trace_monitor.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* outPath = nullptr;
    bool times = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outPath = argv[++i];
        } else if (std::strcmp(argv[i], "--times") == 0) {
            times = true;
        } else {
            std::fprintf(stderr, "usage: trace_monitor [--out FILE] [--times]\n");
            return 2;
        }
    }
    FILE* out = stdout;
    if (outPath && !(out = std::fopen(outPath, "ab"))) {
        std::fprintf(stderr, "trace_monitor: cannot open %s for writing\n", outPath);
        return 1;
    }
    qx::TraceMonitor monitor;
    bool ok = monitor.Start([out, times](const qx::TraceRecord& r) {
        if (times) {
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            // 100-nanosecond units since 1601 to microseconds since 1970.
            const unsigned long long ticks =
                (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
            const unsigned long long micros = (ticks - 116444736000000000ULL) / 10;
            std::fprintf(out, "%llu.%06llu ", micros / 1000000, micros % 1000000);
        }
        std::fwrite(r.line.data(), 1, r.line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
    if (!ok) {
        std::fprintf(stderr, "trace_monitor: cannot create the monitor window\n");
        return 1;
    }
    // The monitor thread does the work; this one just waits for the end.
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(nullptr, FALSE);
    WaitForSingleObject(stop, INFINITE);
    return 0;
}
