// Runs one cabinet extraction in a process of its own, so a test can answer
// its disk prompts from outside and see Cancel end the process.
//   cab_extract_runner <package-folder> <destination-folder> <split 0|1> <log-file>
// (folders without their trailing backslash, which would escape the quote
// around an argument).
// Exit code: 10 when UnCompress returned 1, 20 + status when it returned 0,
// 2 for bad arguments (Cancel at a disk prompt gives 20 + kExtractionCancelled).
#include "setup/base/uninstall_log.h"
#include "setup/controller/globals.h"
#include "setup/payload/compress.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The log lines of a split extraction, one per line as the engine writes them.
class FileLog : public qx::IUninstallLog {
public:
    explicit FileLog(const std::string& path) : path_(path) {}
    void WriteLog(const std::string& key, const std::string& value) override {
        FILE* f = std::fopen(path_.c_str(), "ab");
        if (!f) return;
        std::fprintf(f, "%s=%s\r\n", key.c_str(), value.c_str());
        std::fclose(f);
    }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    qx::g_PackageFolder = std::string(argv[1]) + "\\";
    qx::g_WorkFolder = std::string(argv[2]) + "\\";
    qx::g_InstallDir = argv[2];
    qx::g_SplitFilesMode = std::string(argv[3]) == "1" ? qx::kFlagOn : 0;
    FileLog log(argv[4]);
    qx::CCompress compress;
    int result = compress.UnCompress(nullptr, &log);
    return result == 1 ? 10 : 20 + qx::LastExtractionStatus();
}
