// The file-list reader, the directory table and the per-entry decisions on
// arbitrary bytes: nothing may crash, and every accepted list must respect
// the limits the engine relies on.
#include "setup/base/table_limits.h"
#include "setup/engine/expand_path.h"
#include "setup/engine/file_list.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/web_hash.h"

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const FileList list = ParseFileList(reinterpret_cast<const char*>(data), size);
    if (list.status != FileListStatus::kOk) {
        Check(list.entries.empty() && !list.problem.empty());
        return 0;
    }
    Check(list.entries.size() <= static_cast<std::size_t>(kMaxFileListEntries));
    DirectoryTable table;
    std::string problem;
    const bool fits = FillDirectoryTable(list.entries, table, &problem);
    Check(table.Count() <= kMaxDirectories);
    Check(fits || !problem.empty());

    EngineValues values;
    values[kValueInstallDir] = "C:\\Program Files\\App\\";
    values[kValueProgramFiles] = "C:\\Program Files";
    values[kValueProductName] = "<InstallDir><InstallDir>";
    // The entries' own texts serve as variables, so markers in the list meet
    // values that repeat them.
    std::vector<EngineVariable> variables;
    for (const FileEntry& e : list.entries) {
        if (variables.size() >= static_cast<std::size_t>(kMaxVariables)) break;
        variables.push_back({e.feature, "", e.folder + e.folder});
    }
    const LiveInstallValues live{"{code}", "D:\\Mine\\", "C:\\Program Files\\App\\"};
    for (const FileEntry& e : list.entries) {
        const std::size_t cap = static_cast<std::size_t>(kMaxFileEntryText);
        Check(e.sourceLine.size() <= cap && e.fileName.size() <= cap && e.folder.size() <= cap &&
              e.feature.size() <= cap);
        const std::string destination = ExpandPath(DestinationText(e), values, variables, live);
        Check(destination.size() <= static_cast<std::size_t>(kMaxExpandedPath));
        EntryFacts facts;
        facts.destination = destination;
        facts.osName = "VIS";
        facts.minimal = (e.flags & 1) != 0;
        facts.minimalFeatureList = e.folder + ";";
        facts.destinationExists = [] { return true; };
        facts.featureState = [](const std::string& name) { return name.size() % 3 == 0 ? 255 : -1; };
        DecideEntry(e, facts);
        WebFileName(WebAddress(e.sourceLine));
        // A digest is 32 bytes or nothing; writing one back reads as it.
        const WebHash hash = WebSourceHash(e.sourceLine);
        Check(hash.state == WebHash::State::kGiven ? hash.digest.size() == 32 : hash.digest.empty());
        if (hash.state == WebHash::State::kGiven)
            Check(WebSourceHash(WithWebHash(e.sourceLine, hash.digest)).digest == hash.digest);
    }
    return 0;
}
