/*
 * Builds replaced copies of a text in one pass. ReplacedAll walks from hit to hit, copying each
 * gap and then the replacement, and stops at the limit. ReplaceAll returns early when there is
 * nothing to replace. ReplaceAllBounded first counts the hits to learn the result's size, and
 * refuses before any string is built.
 */
#include "setup/base/text_replace.h"

#include <algorithm>

namespace qx {

namespace {

// Counts the occurrences a replacement would replace.
std::size_t CountOccurrences(const std::string& text, const std::string& from) {
    std::size_t count = 0;
    // The search resumes after the whole match, so overlapping occurrences count once ("aaa" holds
    // "aa" once), the same way ReplacedAll walks.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + from.size()))
        ++count;
    return count;
}

}  // namespace

std::string ReplacedAll(const std::string& text, const std::string& from, const std::string& to,
                        std::size_t limit) {
    // With nothing to search for, the result is the text itself, cut to the limit.
    if (from.empty()) return text.substr(0, limit);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hit = text.find(from, start);
        const std::size_t end = hit == std::string::npos ? text.size() : hit;
        // The loop breaks as soon as out reaches limit, so limit - out.size() never wraps; with
        // the default npos limit the gap is copied whole.
        out.append(text, start, std::min(end - start, limit - out.size()));
        if (hit == std::string::npos || out.size() >= limit) break;
        out.append(to, 0, std::min(to.size(), limit - out.size()));
        if (out.size() >= limit) break;
        start = hit + from.size();
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || text.find(from) == std::string::npos) return;
    text = ReplacedAll(text, from, to);
}

bool ReplaceAllBounded(std::string& text, const std::string& from, const std::string& to, std::size_t limit) {
    if (from.empty()) return true;
    const std::size_t count = CountOccurrences(text, from);
    if (count == 0) return true;
    // Sizes are compared before anything is built; the subtraction cannot
    // wrap since every occurrence lies inside the text.
    const std::size_t kept = text.size() - count * from.size();
    // Division keeps count * to.size() from overflowing. Example: "a<X>b" (5), from "<X>", to
    // "path" (4), count 1, kept 2: a limit of 5 gives (5-2)/4 = 0 < 1, refused; a limit of 6 gives
    // 1, giving "apathb".
    if (kept > limit || (to.size() != 0 && count > (limit - kept) / to.size())) return false;
    text = ReplacedAll(text, from, to);
    return true;
}

}  // namespace qx
