// The builder's reading of data.inf on arbitrary text: it either refuses
// with a message or gives entries that setup would read the same way.
#include "tools/qxpack/file_list.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<qx::FileListEntry> list;
    std::string error;
    if (!qx::ReadFileList(text, &list, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        if (e.index != static_cast<int>(i) || e.sourceLine.size() > qx::kFileListFieldChars ||
            e.destination.size() > qx::kFileListFieldChars)
            std::abort();
        if (e.NeedsPayload()) {
            const std::string name = qx::PayloadName(e);
            if (name.find_first_of("\\/:*?\"<>|") != std::string::npos) std::abort();
        }
    }
    return 0;
}
