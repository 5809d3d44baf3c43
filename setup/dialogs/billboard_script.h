// The billboard list of the setup script (section BILLBOARDSQX), where each
// picture is looked for, and when each one ends. Pure: read through
// KeyValueReader, paths given as texts.
#pragma once
#include "setup/base/key_value_reader.h"

#include <string>
#include <vector>

namespace qx {

struct BillboardItem {
    std::string fileName;  // B<i> after its last backslash or slash
    int seconds = 0;       // C<i>, clamped to kMaxBillboardSeconds
    int left = 1, top = 1; // D<i>, E<i>; 0 or not a number gives 1
};

// TOTAL as the script gives it (read with up to 100 characters); 0 when
// missing or not a number.
int BillboardTotal(const KeyValueReader& script);

// The billboards to show: the first kMaxBillboards of TOTAL.
std::vector<BillboardItem> ReadBillboards(const KeyValueReader& script);

// Where a billboard picture is looked for, in order: the work folder, then
// DiskImage1 and DiskImage2 below the current directory. The first that
// exists is used, otherwise the last.
std::vector<std::string> BillboardCandidates(const std::string& fileName, const std::string& tempPath,
                                             const std::string& workFolderName, const std::string& currentDirectory);

// Milliseconds from the start of the show to the end of billboard `index`:
// each billboard's time counts from the show's start, so a late timer does
// not push the later pictures back.
unsigned long BillboardEndMs(const std::vector<BillboardItem>& items, int index);

// Milliseconds left until `deadline` when `elapsed` have passed (0 when past).
inline unsigned long MillisecondsUntil(unsigned long deadline, unsigned long elapsed) {
    return deadline > elapsed ? deadline - elapsed : 0;
}

}  // namespace qx
