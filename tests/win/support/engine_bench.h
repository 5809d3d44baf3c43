// An engine run's surroundings for tests of the engine's operations: its own
// work, installation and log folders below the temporary folder, the
// process-wide flags reset, and the snapshot values the operations read.
#pragma once
#include "setup/engine/qx_engine.h"

#include <string>
#include <vector>

namespace enginetest {

std::string TempFolder();  // with backslash
// A new empty folder below the temporary folder (with backslash).
std::string FreshFolder(const std::string& tag);
void RemoveTree(const std::string& folderWithBackslash);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// The lines of a CR LF text, without their CR LF; a last piece without CR LF
// is reported as "<unterminated>" followed by the piece.
std::vector<std::string> Lines(const std::string& text);

class EngineBench {
public:
    EngineBench();
    ~EngineBench();
    EngineBench(const EngineBench&) = delete;
    EngineBench& operator=(const EngineBench&) = delete;

    qx::CQXEngine engine;
    std::string workName;  // name of the work folder below the temporary folder
    std::string work;      // the work folder (data.inf, payload), with backslash
    std::string install;   // the installation folder, with backslash
    std::string installer; // the log's folder, with backslash

    void WriteFileList(const std::string& text) const;
    // F<index>_<name> in the source folder.
    void WritePayload(int index, const std::string& name, const std::string& bytes) const;
    std::vector<std::string> LogLines() const;
};

}  // namespace enginetest
