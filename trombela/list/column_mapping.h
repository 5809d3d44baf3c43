// Which column of a list fills which part of the recipient: the form of
// address and the four address lines. A header line names the columns; a
// list without one is taken as form of address, then up to four lines.
#pragma once
#include "trombela/list/list_reader.h"

#include <array>
#include <string>
#include <vector>

namespace trombela {

constexpr int kNoColumn = -1;
constexpr std::size_t kRecipientParts = 5;  // form of address, lines 1..4

struct ColumnMapping {
    bool has_header = false;
    // Column index per part, kNoColumn for a part left empty.
    std::array<int, kRecipientParts> column{0, 1, 2, 3, 4};
};

using Recipient = std::array<std::wstring, kRecipientParts>;

// The widest row of the table (the number of columns the mapping can offer).
std::size_t ColumnCount(const ListTable& table);

// A first line is a header when more than half of its filled fields are
// column names this program knows (Forma, Imię i nazwisko, Ulica, Kod,
// Miejscowość, Wiersz 2, ...; case, Polish letters and spacing do not
// matter) and no field of it is a number.
bool LooksLikeHeader(const std::vector<std::wstring>& first_row);

// The mapping offered before the user changes it. With a header: the form
// from a column named like it, "Wiersz N"/"Linia N" columns to their line,
// the remaining columns in order to the free lines. Without: columns 0..4.
ColumnMapping DefaultMapping(const ListTable& table, bool has_header);

// The recipient of one row under a mapping; a missing field is empty.
Recipient MapRow(const ListRow& row, const ColumnMapping& mapping);

// The rows that are envelopes: all but the header.
std::size_t FirstDataRow(const ColumnMapping& mapping);

// One line for the list window: the non-empty parts joined by ", ".
std::wstring RecipientSummary(const Recipient& r);

// The header's names in one text, to remember a mapping by; fields are
// joined with a tab. A quoted name holding a tab itself gives the same key
// as the two names around it; such headers share their remembered mapping.
std::wstring HeaderKey(const ListTable& table);

}  // namespace trombela
