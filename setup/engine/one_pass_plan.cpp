#include "setup/engine/one_pass_plan.h"

#include <algorithm>

namespace qx {

namespace {

std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

PayloadNameIndex PayloadNames(const std::vector<FileEntry>& list) {
    PayloadNameIndex index;
    index.sorted.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        index.sorted.emplace_back(Folded(PayloadPath("", static_cast<int>(i), list[i].fileName)),
                                  static_cast<int>(i));
    // Equal names keep list order, so the first entry of a name is found.
    std::stable_sort(index.sorted.begin(), index.sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

int CarriedEntry(const PayloadNameIndex& names, const std::string& flatName) {
    const std::string key = Folded(flatName);
    auto it = std::lower_bound(names.sorted.begin(), names.sorted.end(), key,
                               [](const auto& entry, const std::string& k) { return entry.first < k; });
    return it != names.sorted.end() && it->first == key ? it->second : -1;
}

OnePassPlan PlanOnePass(const std::vector<FileEntry>& list, const std::vector<std::string>& cabinetNames,
                        bool inSet) {
    OnePassPlan plan;
    const PayloadNameIndex names = PayloadNames(list);
    plan.carries.reserve(cabinetNames.size());
    int last = -1;
    bool ordered = true;
    for (const std::string& name : cabinetNames) {
        const int carried = CarriedEntry(names, name);
        plan.carries.push_back(carried);
        if (carried < 0) continue;
        // A payload twice, or one that comes after a later entry's: the walk
        // would have passed its entry already.
        if (carried <= last) ordered = false;
        last = std::max(last, carried);
    }
    plan.inOrder = ordered && !inSet;
    return plan;
}

}  // namespace qx
