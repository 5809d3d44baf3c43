// The remembered column mappings from arbitrary bytes: whatever is read is
// within the file's bounds, is written back to bytes that read as the same
// entries, and gives mappings that name only columns the list has.
#include "trombela/list/mapping_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trombela;
    const auto read = ParseMappings(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(read.size() <= kMappingsKept);
    const auto again = ParseMappings(EncodeMappings(read));
    Check(again.size() == read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        Check(again[i].header == read[i].header && again[i].column == read[i].column);
        for (std::size_t columns : {std::size_t(0), std::size_t(3), std::size_t(32)}) {
            const auto m = FindMapping(read, read[i].header, columns);
            Check(m.has_value());
            for (int c : m->column) Check(c == kNoColumn || (c >= 0 && std::size_t(c) < columns));
        }
    }
    return 0;
}
