/*
 * Turns decoded list text into rows of fields. DetectSeparator picks a semicolon, tab or comma
 * from the first line's unquoted characters. Splitter then walks the text once with a position and
 * a line counter, reading CSV-style fields in which a quoted field may hold separators, doubled
 * quotes and line breaks. Every limit is checked as the text is read, and the first fault stops
 * reading with the line it was found on. ReadListFile decodes bytes first, while ReadListTable
 * starts from text.
 */
#include "trombela/list/list_reader.h"

#include "trombela/list/list_text.h"

namespace trombela {
namespace {

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Past the line break at `i` (CR LF counts as one).
std::size_t SkipBreak(std::wstring_view t, std::size_t i) {
    // CR LF counts as one break, and a lone CR or LF also ends a line.
    if (t[i] == L'\r' && i + 1 < t.size() && t[i + 1] == L'\n') return i + 2;
    return i + 1;
}

bool AllEmpty(const std::vector<std::wstring>& fields) {
    for (const std::wstring& f : fields)
        if (f.find_first_not_of(L" \t") != std::wstring::npos) return false;
    return true;
}

class Splitter {
public:
    Splitter(std::wstring_view text, wchar_t separator, const ListLimits& limits)
        : t_(text), sep_(separator), limits_(limits) {}

    std::variant<ListTable, ListError> Run() {
        ListTable table;
        table.separator = sep_;
        while (pos_ < t_.size()) {
            ListRow row;
            row.line = line_;
            if (auto fault = ReadRow(row.fields)) return ListError{*fault, fault_line_};
            // Blank rows are dropped without counting toward max_rows, but they have already
            // advanced line_, so later rows keep their file line numbers.
            if (AllEmpty(row.fields)) continue;
            // Checked before adding, so exactly max_rows rows are allowed and the next non-blank
            // row fails.
            if (table.rows.size() >= limits_.max_rows) return ListError{ListFault::kTooManyRows, row.line};
            table.rows.push_back(std::move(row));
        }
        // Text that is empty or holds only blank rows is kEmpty.
        if (table.rows.empty()) return ListError{ListFault::kEmpty, 0};
        return table;
    }

private:
    using Fault = std::optional<ListFault>;

    Fault Fail(ListFault f, std::uint32_t line) {
        fault_line_ = line;
        return f;
    }

    // One row from pos_ up to and past its line break (or the end).
    Fault ReadRow(std::vector<std::wstring>& fields) {
        for (;;) {
            // Checked before each new field, so a row may have exactly max_fields fields and one
            // more separator fails.
            if (fields.size() >= limits_.max_fields) return Fail(ListFault::kTooManyFields, line_);
            fields.emplace_back();
            if (Fault f = ReadField(fields.back())) return f;
            // Text that ends without a line break ends the last row here.
            if (pos_ >= t_.size()) return std::nullopt;
            if (t_[pos_] == sep_) {
                ++pos_;
                continue;
            }
            // A line break ends the row.
            pos_ = SkipBreak(t_, pos_);
            ++line_;
            return std::nullopt;
        }
    }

    // One field; leaves pos_ on the separator, the line break or the end.
    Fault ReadField(std::wstring& out) {
        // An unclosed quote reports the line its field began on; other faults inside a multi-line
        // quoted field report the current line.
        const std::uint32_t start_line = line_;
        std::size_t i = pos_;
        // Spaces before an opening quote are the writer's padding.
        std::size_t q = i;
        while (q < t_.size() && t_[q] == L' ') ++q;
        // Only spaces, not tabs, are skipped before a quote. When no quote follows, reading
        // restarts at i, so leading spaces stay part of an unquoted field.
        if (q < t_.size() && t_[q] == L'"') {
            i = q + 1;
            for (;;) {
                if (i >= t_.size()) return Fail(ListFault::kUnclosedQuote, start_line);
                const wchar_t c = t_[i];
                if (c == L'"') {
                    // A doubled quote is one quote character in the field: "a""b" reads as a"b.
                    if (i + 1 < t_.size() && t_[i + 1] == L'"') {
                        if (Fault f = Put(out, L'"')) return f;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (IsBreak(c)) {
                    // Kept as one LF whatever the file used.
                    const std::size_t next = SkipBreak(t_, i);
                    ++line_;
                    i = next;
                    if (Fault f = Put(out, L'\n')) return f;
                    continue;
                }
                if (Fault f = Put(out, c)) return f;
                ++i;
            }
            while (i < t_.size() && t_[i] == L' ') ++i;
            if (i < t_.size() && t_[i] != sep_ && !IsBreak(t_[i])) return Fail(ListFault::kAfterQuote, line_);
            pos_ = i;
            return std::nullopt;
        }
        // An unquoted field keeps every character, quotes and spaces included, up to the separator
        // or line break.
        while (i < t_.size() && t_[i] != sep_ && !IsBreak(t_[i])) {
            if (Fault f = Put(out, t_[i])) return f;
            ++i;
        }
        pos_ = i;
        return std::nullopt;
    }

    Fault Put(std::wstring& out, wchar_t c) {
        // The count is of characters after unquoting, with each kept line break as one.
        if (out.size() >= limits_.max_field_chars) return Fail(ListFault::kFieldTooLong, line_);
        out.push_back(c);
        return std::nullopt;
    }

    std::wstring_view t_;
    wchar_t sep_;
    const ListLimits& limits_;
    std::size_t pos_ = 0;
    std::uint32_t line_ = 1;
    std::uint32_t fault_line_ = 0;
};

}  // namespace

wchar_t DetectSeparator(std::wstring_view text) {
    std::size_t semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'"') quoted = !quoted;  // a doubled quote toggles twice
        else if (quoted) continue;
        else if (IsBreak(c)) break;
        else if (c == L';') ++semicolons;
        else if (c == L'\t') ++tabs;
        else if (c == L',') ++commas;
    }
    // With no separator on the first line, as in a one-column list, the semicolon is used.
    if (semicolons == 0 && tabs == 0 && commas == 0) return L';';
    // Ties go to the semicolon, then the tab: one semicolon and one comma gives ';'.
    if (semicolons >= tabs && semicolons >= commas) return L';';
    if (tabs >= commas) return L'\t';
    return L',';
}

std::variant<ListTable, ListError> ReadListTable(std::wstring_view text, const ListLimits& limits) {
    return Splitter(text, DetectSeparator(text), limits).Run();
}

std::variant<ListTable, ListError> ReadListFile(std::string_view bytes, const ListLimits& limits) {
    auto decoded = DecodeListText(bytes, limits);
    if (auto* e = std::get_if<ListError>(&decoded)) return *e;
    return ReadListTable(std::get<ListText>(decoded).text, limits);
}

}  // namespace trombela
