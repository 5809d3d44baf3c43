#include "setup/base/text_replace.h"

namespace qx {

namespace {

// Counts the occurrences ReplaceAll would replace.
std::size_t CountOccurrences(const std::string& text, const std::string& from) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + from.size()))
        ++count;
    return count;
}

// One pass over the text: linear in its length however many occurrences there are.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to, std::size_t size) {
    std::string out;
    out.reserve(size);
    std::size_t start = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, start)) {
        out.append(text, start, pos - start);
        out += to;
        start = pos + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

}  // namespace

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    const std::size_t count = CountOccurrences(text, from);
    if (count == 0) return;
    text = Replaced(text, from, to, text.size() - count * from.size() + count * to.size());
}

bool ReplaceAllBounded(std::string& text, const std::string& from, const std::string& to, std::size_t limit) {
    if (from.empty()) return true;
    const std::size_t count = CountOccurrences(text, from);
    if (count == 0) return true;
    // Sizes are compared before anything is built; the subtraction cannot
    // wrap since every occurrence lies inside the text.
    const std::size_t kept = text.size() - count * from.size();
    if (kept > limit || (to.size() != 0 && count > (limit - kept) / to.size())) return false;
    text = Replaced(text, from, to, kept + count * to.size());
    return true;
}

}  // namespace qx
