// Stands in for a product's own uninstall program (RUN3RD): appends its
// command line and its folder to %TEMP%\qxexec_test_uninstaller.txt, waits
// while a file named after "--wait" exists (so a test can look at the
// progress window meanwhile) and ends with the code after "--exit".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    char temp[MAX_PATH], folder[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string record = std::string(temp) + "qxexec_test_uninstaller.txt";
    if (FILE* f = std::fopen(record.c_str(), "ab")) {
        std::fprintf(f, "%s|%s\r\n", GetCommandLineA(), folder);
        std::fclose(f);
    }
    int code = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--exit") == 0) code = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--wait") == 0)
            for (int t = 0; t < 600 && GetFileAttributesA(argv[i + 1]) != INVALID_FILE_ATTRIBUTES; ++t) Sleep(100);
    }
    return code;
}
