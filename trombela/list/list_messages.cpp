/*
 * Builds the text shown for a refused list: a fixed heading, the file path and the reason, each on
 * its own line, then the file line when the error has one. A reason that names a limit puts the
 * value from ListLimits between two fixed texts.
 */
#include "trombela/list/list_messages.h"

#include "trombela/cp1250.h"
#include "trombela/polish_texts.h"

namespace trombela {
namespace {

std::wstring W(const char* cp1250) { return Cp1250ToWide(cp1250); }

std::wstring Reason(const ListError& e, const ListLimits& l) {
    switch (e.fault) {
    case ListFault::kEmpty: return W(texts::kListEmpty);
    case ListFault::kTooLarge:
        // The byte limit is shown in whole megabytes, rounded down; the default 8 MiB shows as 8.
        return W(texts::kListTooLarge) + std::to_wstring(l.max_bytes / (1024 * 1024)) + W(texts::kListMegabytes);
    case ListFault::kUtf16: return W(texts::kListUtf16);
    case ListFault::kBadUtf8: return W(texts::kListBadUtf8);
    case ListFault::kNulByte: return W(texts::kListNotText);
    case ListFault::kUnclosedQuote: return W(texts::kListUnclosedQuote);
    case ListFault::kAfterQuote: return W(texts::kListAfterQuote);
    case ListFault::kTooManyRows: return W(texts::kListTooManyRows) + std::to_wstring(l.max_rows) + W(texts::kListEnd);
    case ListFault::kTooManyFields:
        return W(texts::kListTooManyFields) + std::to_wstring(l.max_fields) + W(texts::kListEnd);
    case ListFault::kFieldTooLong:
        return W(texts::kListFieldTooLong) + std::to_wstring(l.max_field_chars) + W(texts::kListCharsEnd);
    }
    // Reached only for a fault value outside the listed enumerators, and falls back to the
    // not-a-text reason.
    return W(texts::kListNotText);
}

}  // namespace

std::wstring ListErrorMessage(const ListError& error, const ListLimits& limits, const std::wstring& path) {
    std::wstring m = W(texts::kListUnreadable) + L"\n" + path + L"\n" + Reason(error, limits);
    if (error.line > 0) m += L"\n" + W(texts::kListFileLine) + std::to_wstring(error.line);
    return m;
}

}  // namespace trombela
