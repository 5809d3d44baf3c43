// A job of many envelopes, one a page, on one printer device context.
#pragma once
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace trombela {

struct ListJobOutcome {
    std::size_t printed = 0;  // pages the printer took
    bool cancelled = false;
};

// StartDoc (into `output` for "Print to file"), then for each envelope
// StartPage, `draw`, EndPage, then EndDoc. `go_on(done)` is asked after each
// page with the number of pages done; false stops the job there, and the
// pages done so far are still sent (the user stopped after the envelope
// being printed). Every step is checked; one that fails aborts the job and
// raises UserError.
ListJobOutcome RunListJob(HDC dc, const std::wstring& title, const std::wstring& output, std::size_t count,
                          const std::function<void(HDC, std::size_t)>& draw,
                          const std::function<bool(std::size_t)>& go_on);

}  // namespace trombela
