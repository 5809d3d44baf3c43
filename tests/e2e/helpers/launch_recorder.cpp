// A stand-in product program for the finish actions: each run appends its
// command line and its current directory, separated by "|", as one line to
// "<its own path>.launch".
#include <windows.h>

#include <cstdio>

int main() {
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH - 8) return 1;
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    char record[MAX_PATH + 8];
    std::snprintf(record, sizeof record, "%s.launch", self);
    FILE* f = std::fopen(record, "ab");
    if (!f) return 1;
    std::fprintf(f, "%s|%s\n", GetCommandLineA(), current);
    std::fclose(f);
    return 0;
}
