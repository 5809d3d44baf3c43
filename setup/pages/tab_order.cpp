/*
 * Works out keyboard movement between a page's controls from their rectangles. ReadingOrder groups
 * stops into rows. Arrange maps the ordered ids back to stops and numbers groups, letting adjacent
 * radio stops share one. NextTabStop and NextInRadioGroup rebuild that arrangement on every call,
 * so nothing is kept between calls.
 */
#include "setup/pages/tab_order.h"

#include <algorithm>

namespace qx::pages {

namespace {

// Returns the first stop with the id, so with duplicate ids every copy maps to the first.
const KeyStop* Find(const std::vector<KeyStop>& stops, int id) {
    for (const KeyStop& s : stops)
        if (s.id == id) return &s;
    return nullptr;
}

// The stops in reading order, each radio group collected together.
struct Ordered {
    std::vector<const KeyStop*> stops;
    std::vector<int> group;  // per stop: the index of its group (radio runs share one)
};

Ordered Arrange(const std::vector<KeyStop>& stops) {
    Ordered o;
    for (int id : ReadingOrder(stops)) o.stops.push_back(Find(stops, id));
    int group = -1;
    for (std::size_t i = 0; i < o.stops.size(); ++i) {
        // A radio joins the group before it only when the previous stop is also a radio: kinds
        // Plain, Radio, Radio, Plain, Radio get groups 0, 1, 1, 2, 3.
        const bool joins = i > 0 && o.stops[i]->kind == StopKind::Radio && o.stops[i - 1]->kind == StopKind::Radio;
        if (!joins) ++group;
        o.group.push_back(group);
    }
    return o;
}

}  // namespace

std::vector<int> ReadingOrder(const std::vector<KeyStop>& stops) {
    std::vector<const KeyStop*> byTop;
    for (const KeyStop& s : stops) byTop.push_back(&s);
    std::stable_sort(byTop.begin(), byTop.end(), [](const KeyStop* a, const KeyStop* b) {
        return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
    });
    std::vector<int> order;
    std::size_t rowStart = 0;
    while (rowStart < byTop.size()) {
        const KeyStop* anchor = byTop[rowStart];
        // Half the anchor's height (at least a pixel) decides who shares its row.
        const long long reach = static_cast<long long>(anchor->rect.top) +
                                std::max(1LL, (static_cast<long long>(anchor->rect.Height()) + 1) / 2);
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < byTop.size() && byTop[rowEnd]->rect.top < reach) ++rowEnd;
        // Tops within a row may differ, so the row is re-sorted by left alone.
        std::stable_sort(byTop.begin() + static_cast<long>(rowStart), byTop.begin() + static_cast<long>(rowEnd),
                         [](const KeyStop* a, const KeyStop* b) { return a->rect.left < b->rect.left; });
        for (std::size_t i = rowStart; i < rowEnd; ++i) order.push_back(byTop[i]->id);
        rowStart = rowEnd;
    }
    return order;
}

int NextTabStop(const std::vector<KeyStop>& stops, int current, bool forward) {
    const Ordered o = Arrange(stops);
    if (o.stops.empty()) return -1;
    const int groups = o.group.back() + 1;
    // The one stop each group offers to Tab.
    std::vector<int> entry(static_cast<std::size_t>(groups), -1);
    for (std::size_t i = 0; i < o.stops.size(); ++i) {
        int& e = entry[static_cast<std::size_t>(o.group[i])];
        // A group's entry is its first stop, replaced only by its first checked one.
        if (e < 0 || (o.stops[i]->checked && !o.stops[static_cast<std::size_t>(e)]->checked))
            e = static_cast<int>(i);
    }
    int at = -1;
    for (std::size_t i = 0; i < o.stops.size(); ++i)
        if (o.stops[i]->id == current) at = o.group[i];
    int next;
    if (at < 0) next = forward ? 0 : groups - 1;
    else next = ((forward ? at + 1 : at - 1) + groups) % groups;
    return o.stops[static_cast<std::size_t>(entry[static_cast<std::size_t>(next)])]->id;
}

int NextInRadioGroup(const std::vector<KeyStop>& stops, int current, bool forward) {
    const Ordered o = Arrange(stops);
    int at = -1;
    for (std::size_t i = 0; i < o.stops.size(); ++i)
        if (o.stops[i]->id == current && o.stops[i]->kind == StopKind::Radio) at = static_cast<int>(i);
    if (at < 0) return -1;
    std::vector<int> members;
    int self = -1;
    for (std::size_t i = 0; i < o.stops.size(); ++i) {
        if (o.group[i] != o.group[static_cast<std::size_t>(at)]) continue;
        if (static_cast<int>(i) == at) self = static_cast<int>(members.size());
        members.push_back(o.stops[i]->id);
    }
    const int n = static_cast<int>(members.size());
    // A lone radio has nowhere to move.
    if (n < 2) return -1;
    return members[static_cast<std::size_t>(((forward ? self + 1 : self - 1) + n) % n)];
}

}  // namespace qx::pages
