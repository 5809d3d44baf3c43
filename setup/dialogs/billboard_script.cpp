/*
 * Reads the BILLBOARDSQX section into billboard items, keeps each value in range, and gives both
 * the places a picture is looked for and the moment each billboard ends.
 */
#include "setup/dialogs/billboard_script.h"

#include "setup/base/table_limits.h"

#include <algorithm>

namespace qx {

namespace {

constexpr const char* kSection = "BILLBOARDSQX";

std::string Key(char letter, int i) { return letter + std::to_string(i); }

int Position(const std::string& text) {
    // Clamped to the window position limit; 0 becomes 1, so "0" and "1" give the same place.
    int v = std::clamp(LeadingNumber(text), -kMaxWindowPosition, kMaxWindowPosition);
    return v == 0 ? 1 : v;
}

// Both separators count: a name must never lead out of the folders it is
// looked for in.
std::string NamePart(const std::string& path) {
    // For "..\\pics/a.bmp" the name is "a.bmp".
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int BillboardTotal(const KeyValueReader& script) {
    return LeadingNumber(script.Read(kSection, "TOTAL", kShortValueBuffer));
}

std::vector<BillboardItem> ReadBillboards(const KeyValueReader& script) {
    // At most kMaxBillboards items; a total of zero or less gives none.
    const int total = std::min(BillboardTotal(script), kMaxBillboards);
    std::vector<BillboardItem> items;
    for (int i = 0; i < total; ++i) {
        BillboardItem item;
        item.fileName = NamePart(script.Read(kSection, Key('B', i)));
        item.seconds = std::clamp(LeadingNumber(script.Read(kSection, Key('C', i))), 0, kMaxBillboardSeconds);
        item.left = Position(script.Read(kSection, Key('D', i)));
        item.top = Position(script.Read(kSection, Key('E', i)));
        items.push_back(item);
    }
    return items;
}

std::vector<std::string> BillboardCandidates(const std::string& fileName, const std::string& tempPath,
                                             const std::string& workFolderName, const std::string& currentDirectory) {
    std::string current = currentDirectory;
    if (current.empty() || current.back() != '\\') current += '\\';
    // The order matters, since the caller uses the first one that exists: the work folder, then
    // DiskImage1, then DiskImage2.
    return {tempPath + workFolderName + "\\" + fileName, current + "DiskImage1\\" + fileName,
            current + "DiskImage2\\" + fileName};
}

unsigned long BillboardEndMs(const std::vector<BillboardItem>& items, int index) {
    unsigned long end = 0;
    // Sums the seconds of items 0 to index: seconds 5, 3 and 4 give 5000, 8000 and 12000 ms. An
    // index past the end gives the length of the whole show.
    for (int i = 0; i <= index && i < static_cast<int>(items.size()); ++i)
        end += static_cast<unsigned long>(std::max(items[i].seconds, 0)) * 1000ul;
    return end;
}

}  // namespace qx
