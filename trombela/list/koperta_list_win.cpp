// "Drukuj z listy...": envelopes for every checked row of an address list in
// one job, each printed as "Drukuj kopertę" prints the window's envelope but
// with the row as the recipient. The window's own fields are never written:
// the rows go straight into the job, so the envelope in the window and every
// stored setting are as they were, whatever happens to the job.
#include "trombela/cp1250.h"
#include "trombela/data_folder.h"
#include "trombela/envelope_printer_win.h"
#include "trombela/koperta_form_win.h"
#include "trombela/list/glyphs_win.h"
#include "trombela/list/list_file_win.h"
#include "trombela/list/list_job_win.h"
#include "trombela/list/list_messages.h"
#include "trombela/list/list_window_win.h"
#include "trombela/list/mapping_store.h"
#include "trombela/list/progress_window_win.h"
#include "trombela/polish_texts.h"
#include "trombela/preview_window_win.h"
#include "trombela/record_io_win.h"

namespace trombela {
namespace {

void SetRecipient(EnvelopeJob& job, const Recipient& recipient) {
    for (std::size_t p = 0; p < kRecipientParts; ++p) job.recipient[p] = recipient[p];
}

// The remembered mappings; a file that is missing or cannot be read is no
// mapping remembered (lists open with the mapping their header suggests).
std::vector<RememberedMapping> ReadMappings(const std::wstring& path) {
    unique_file_handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    // Read no more than the file may hold; ParseMappings drops a cut line.
    std::string bytes(kMappingFileBytes, '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr)) return {};
    bytes.resize(got);
    return ParseMappings(bytes);
}

}  // namespace

void Tkoperta_f::SpeedButton14Click() {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    FileDialog open(FileDialog::kOpen, texts::kListFilter, texts::kListDefExt);
    open.InitialDir = data_folder_;
    if (!open.Execute(hwnd_)) return;
    const ListLimits limits;
    auto read = ReadListFromFile(open.FileName, limits);
    if (const ListError* error = std::get_if<ListError>(&read)) {
        ErrorBox(hwnd_, ListErrorMessage(*error, limits, open.FileName));
        return;
    }
    const ListTable table = std::move(std::get<ListTable>(read));
    // The rows are checked against the font they will be printed in.
    font_f_.CzytajFonty(kFontFileName);
    const PrintFontGlyphs glyphs(font_f_.PrintFontValue());
    const std::wstring mapping_file = DataPath(kListMappingFile);
    std::vector<RememberedMapping> remembered = ReadMappings(mapping_file);
    const bool header = LooksLikeHeader(table.rows.front().fields);
    const std::optional<ColumnMapping> known =
        header ? FindMapping(remembered, HeaderKey(table), ColumnCount(table)) : std::nullopt;
    const ColumnMapping mapping = known ? *known : DefaultMapping(table, header);
    Tlista_f::Actions actions;
    actions.preview = [this](HWND owner, const Recipient& r) { PreviewListRow(owner, r); };
    actions.print = [this](HWND owner, std::size_t count, const Tlista_f::RecipientAt& at) {
        bool all = false;
        Guarded(owner, [&] { all = PrintList(owner, count, at); });
        return all;
    };
    const ColumnMapping chosen = Tlista_f::ShowModal(hwnd_, table, mapping, glyphs, std::move(actions));
    // Remembered only for a list with a header (the header is what the next
    // list is known by) and only when it differs from what was offered. Not
    // being able to remember is not worth a message: the settings the user
    // stores are not touched by this file.
    if (!chosen.has_header || (known && known->column == chosen.column) ||
        (!known && DefaultMapping(table, true).column == chosen.column))
        return;
    RememberMapping(remembered, HeaderKey(table), chosen);
    std::string text = EncodeMappings(remembered);
    while (text.size() > kMappingFileBytes && remembered.size() > 1) {
        remembered.pop_back();
        text = EncodeMappings(remembered);
    }
    if (text.size() > kMappingFileBytes) return;
    try {
        WriteRecord(mapping_file, Bytes(text.begin(), text.end()));
    } catch (const InOutError&) {
    }
}

void Tkoperta_f::PreviewListRow(HWND owner, const Recipient& recipient) {
    Guarded(owner, [&] {
        Tpodglad_f::Content content;
        content.job = JobFromWindow();
        SetRecipient(content.job, recipient);
        content.page = MeasureJobPage();
        content.description = PageDescription(content.page);
        // Printing from this preview prints the one envelope it shows.
        Tpodglad_f::ShowModal(owner, std::move(content), [this](HWND preview, Tpodglad_f::Content& shown) {
            Guarded(preview, [&] {
                const Recipient r{shown.job.recipient[0], shown.job.recipient[1], shown.job.recipient[2],
                                  shown.job.recipient[3], shown.job.recipient[4]};
                PrintList(preview, 1, [&](std::size_t) { return r; });
                shown.page = MeasureJobPage();
                shown.description = PageDescription(shown.page);
            });
        });
    });
}

bool Tkoperta_f::PrintList(HWND owner, std::size_t count, const std::function<Recipient(std::size_t)>& recipient) {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    std::wstring output;
    unique_memory_dc dc = OpenJobPrinter(owner, output);
    if (!dc) return false;
    // Sender, logo, offsets and font are read once; only the recipient
    // changes from page to page, so the job's memory does not grow with it.
    EnvelopeJob job = JobFromWindow();
    ListJobOutcome outcome;
    {
        Tpostep_f progress(owner, count);
        outcome = RunListJob(
            dc.get(), Cp1250ToWide(texts::kCaptionDefault), output, count,
            [&](HDC printer, std::size_t i) {
                SetRecipient(job, recipient(i));
                DrawEnvelope(printer, job);
            },
            [&](std::size_t done) { return progress.Next(done + 1); });
    }
    if (!outcome.cancelled) return true;
    const std::wstring text = Cp1250ToWide(texts::kListCancelled1) + std::to_wstring(outcome.printed) +
                              Cp1250ToWide(texts::kProgressOf) + std::to_wstring(count) +
                              Cp1250ToWide(texts::kListCancelled2);
    MessageBoxW(owner, text.c_str(), Cp1250ToWide(texts::kListInfoTitle).c_str(), MB_OK | MB_ICONINFORMATION);
    return false;
}

}  // namespace trombela
