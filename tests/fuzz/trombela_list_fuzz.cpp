// An address list from arbitrary bytes: the reader either refuses it with a
// fault and a line inside the file, or gives rows within every bound, each
// starting on a line of the file, in order; the default mapping of the rows
// names only columns that exist, and every row maps, summarises and is
// checked without fault.
#include "trombela/list/column_mapping.h"
#include "trombela/list/list_messages.h"
#include "trombela/list/list_reader.h"
#include "trombela/list/row_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace trombela;

void Check(bool ok) {
    if (!ok) std::abort();
}

class NoWideLetters : public GlyphSource {
public:
    std::wstring Missing(const std::wstring& text) const override {
        std::wstring out;
        for (wchar_t c : text)
            if (c > 0x17F) out += c;
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ListLimits limits;
    limits.max_rows = 200;
    limits.max_fields = 8;
    limits.max_field_chars = 64;
    const std::uint32_t lines = std::uint32_t(std::count(bytes.begin(), bytes.end(), '\n') +
                                              std::count(bytes.begin(), bytes.end(), '\r') + 1);
    auto result = ReadListFile(bytes, limits);
    if (auto* e = std::get_if<ListError>(&result)) {
        Check(e->line <= lines);
        Check(!ListErrorMessage(*e, limits, L"x").empty());
        return 0;
    }
    const ListTable& t = std::get<ListTable>(result);
    Check(!t.rows.empty() && t.rows.size() <= limits.max_rows);
    std::uint32_t last = 0;
    for (const ListRow& r : t.rows) {
        Check(r.line > last && r.line <= lines);
        last = r.line;
        Check(!r.fields.empty() && r.fields.size() <= limits.max_fields);
        for (const std::wstring& f : r.fields) Check(f.size() <= limits.max_field_chars);
    }
    const NoWideLetters font;
    for (bool header : {false, true}) {
        const ColumnMapping m = DefaultMapping(t, header);
        for (int c : m.column) Check(c == kNoColumn || (c >= 0 && std::size_t(c) < ColumnCount(t)));
        for (std::size_t i = FirstDataRow(m); i < t.rows.size(); ++i) {
            const Recipient r = MapRow(t.rows[i], m);
            (void)RecipientSummary(r);
            const RowFit fit = CheckRow(r, font);
            Check(fit.fits == fit.reason.empty());
        }
    }
    (void)LooksLikeHeader(t.rows.front().fields);
    return 0;
}
