/*
 * Prints count pages on one printer context through the Windows document calls. Each page is drawn
 * by the caller's draw callback, and go_on is asked between pages whether to continue. When
 * StartPage or EndPage fails, the document is aborted before UserError is raised; an exception
 * from draw also aborts it and is then rethrown.
 */
#include "trombela/list/list_job_win.h"

#include "trombela/cp1250.h"
#include "trombela/polish_texts.h"
#include "trombela/user_error.h"

namespace trombela {
namespace {

[[noreturn]] void Fail(HDC dc, const char* text) {
    AbortDoc(dc);
    throw UserError(Cp1250ToWide(text));
}

}  // namespace

ListJobOutcome RunListJob(HDC dc, const std::wstring& title, const std::wstring& output, std::size_t count,
                          const std::function<void(HDC, std::size_t)>& draw,
                          const std::function<bool(std::size_t)>& go_on) {
    ListJobOutcome outcome;
    // Zero envelopes start no document at all and return 0 printed, not cancelled.
    if (count == 0) return outcome;
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    doc.lpszOutput = output.empty() ? nullptr : output.c_str();
    if (StartDocW(dc, &doc) <= 0) throw UserError(Cp1250ToWide(texts::kPrintErrorText));
    for (std::size_t i = 0; i < count; ++i) {
        if (StartPage(dc) <= 0) Fail(dc, texts::kPrintErrorText);
        // Every page starts from the same device state, whatever the last
        // one's drawing left selected.
        const int saved = SaveDC(dc);
        try {
            draw(dc, i);
        } catch (...) {
            // The document is aborted before the exception leaves, so no started document is left
            // open on the context.
            AbortDoc(dc);
            throw;
        }
        RestoreDC(dc, saved);
        if (EndPage(dc) <= 0) Fail(dc, texts::kPrintEndErrorText);
        outcome.printed = i + 1;
        // go_on is not asked after the last page. With count 3 it is asked with 1 and then 2 only,
        // so a finished job is never reported as cancelled.
        if (outcome.printed < count && !go_on(outcome.printed)) {
            // Breaking out still reaches EndDoc below, so the pages already ended are sent.
            outcome.cancelled = true;
            break;
        }
    }
    // A spooler that does not take the job says so only here.
    if (EndDoc(dc) <= 0) throw UserError(Cp1250ToWide(texts::kPrintEndErrorText));
    return outcome;
}

}  // namespace trombela
