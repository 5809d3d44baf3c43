/*
 * Reads the leading number of a text into a 32-bit integer by hand, never failing; the wide form
 * keeps only the text's ASCII prefix and hands it to the narrow form, which does all the reading.
 */
#include "trombela/number_text.h"

#include <limits>
#include <string>

namespace trombela {
namespace {

// A digit valid in base, else -1: in decimal 'a' gives 10, which is not below 10, so "12ab" reads
// as 12.
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

}  // namespace

std::int32_t TextToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // The sign comes before the hexadecimal prefix: "-$10" gives -16.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // One past the largest magnitude, so the most negative value is reachable.
    constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0) break;
        value = value * base + d;
        // Capping after every digit keeps value * base within 64 bits, at most 2^31 * 16 + 15.
        if (value > kCap) value = kCap;
    }
    // Negated, the cap gives exactly the most negative 32-bit value; a positive value at the cap
    // becomes the largest.
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value >= kCap ? kCap - 1 : value);
}

std::int32_t TextToNumber(std::wstring_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (wchar_t c : text) {
        // Stops at the first character outside ASCII rather than skipping it, so "ą12" gives 0 and
        // "12ą3" gives 12.
        if (static_cast<std::uint32_t>(c) >= 0x80) break;
        ascii.push_back(static_cast<char>(c));
    }
    return TextToNumber(std::string_view(ascii));
}

}  // namespace trombela
