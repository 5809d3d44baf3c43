// A hostile file list against hostile cabinet entry names: the plan must name
// only entries of the list, by their own payload name, and call a cabinet in
// order only when the carried entries strictly increase.
// Input: the file list, a 0x01 byte, then the entry names one a line.
#include "setup/engine/one_pass_plan.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\x01');
    const qx::FileList list = qx::ParseFileList(input.substr(0, cut));
    std::vector<std::string> names;
    if (cut != std::string::npos) {
        std::size_t at = cut + 1;
        while (at <= input.size()) {
            const std::size_t end = std::min(input.find('\n', at), input.size());
            names.push_back(input.substr(at, end - at));
            at = end + 1;
        }
    }
    for (bool inSet : {false, true}) {
        const qx::OnePassPlan plan = qx::PlanOnePass(list.entries, names, inSet);
        if (plan.carries.size() != names.size()) std::abort();
        if (inSet && plan.inOrder) std::abort();
        int last = -1;
        bool increasing = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int carried = plan.carries[i];
            if (carried < -1 || carried >= static_cast<int>(list.entries.size())) std::abort();
            if (carried < 0) continue;
            const std::string expected =
                qx::PayloadPath("", carried, list.entries[static_cast<std::size_t>(carried)].fileName);
            if (Folded(expected) != Folded(names[i])) std::abort();
            if (carried <= last) increasing = false;
            last = carried;
        }
        if (!inSet && plan.inOrder != increasing) std::abort();
    }
    return 0;
}
