/*
 * Turns an entry's attribute fields and the facts of the current run into decisions. These are the
 * decoded file flags, the final attributes, whether the system and feature fields pass, where a
 * web source points, and whether the entry is copied, only recorded, skipped or ends the walk.
 * DecideEntryWithReason applies its checks in a fixed order and EntrySkipText words the reason.
 * EntryChosen and FoldersToMake reuse the system, feature and Minimal tests to pick folders, and
 * LogLineFor picks the uninstall log line. Every function depends only on its arguments and the
 * callbacks in EntryFacts.
 */
#include "setup/engine/file_rules.h"

#include "setup/base/text_replace.h"

#include <set>

namespace qx {

// The substring test is case-sensitive.
bool IsFontDestination(const std::string& destination) { return destination.find("Fonts") != std::string::npos; }

FileFlags DecodeFileFlags(int bits) {
    FileFlags f;
    // Either read-only bit sets readOnly, and bits above 256 are ignored.
    f.readOnly = (bits & (kFileReadOnly1 | kFileReadOnly2)) != 0;
    f.hidden = (bits & kFileHidden) != 0;
    f.system = (bits & kFileSystem) != 0;
    f.critical = (bits & kFileCritical) != 0;
    f.keepExisting = (bits & kFileKeepExisting) != 0;
    f.notLogged = (bits & kFileNotLogged) != 0;
    f.registerServer = (bits & kFileRegister) != 0;
    f.expandContent = (bits & kFileExpandContent) != 0;
    return f;
}

unsigned WithFlagAttributes(unsigned current, const FileFlags& flags) {
    // As the system numbers them.
    constexpr unsigned kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04;
    // Example: current 0x03 with no flags gives 0x02, because read-only is cleared and hidden is
    // kept.
    unsigned wanted = flags.readOnly ? current | kReadOnly : current & ~kReadOnly;
    if (flags.hidden) wanted |= kHidden;
    if (flags.system) wanted |= kSystem;
    return wanted;
}

bool OsBitsPass(int osBits, const std::string& osName) {
    if (osBits == 0 || osBits == 255) return true;
    struct BitName {
        int bit;
        const char* name;
    };
    static const BitName kBits[] = {{256, "VIS"}, {128, "NET"}, {64, "XP"},  {32, "2000"}, {16, "NT4"},
                                    {8, "ME"},    {4, "98SE"},  {2, "98"},   {1, nullptr}};
    for (const BitName& b : kBits) {
        // Any matching set bit passes, so the table order does not change the result, and bit 1
        // has no name, so it passes every system. Example: osBits 96 with osName "2000" fails at
        // 64, then passes at 32.
        if (!(osBits & b.bit)) continue;
        if (!b.name || osName == b.name) return true;
    }
    return false;
}

bool FeaturePasses(const std::string& feature, const FeatureStateLookup& lookup) {
    if (feature.empty()) return true;
    std::string name = feature;
    ReplaceAll(name, "|", "");
    // No lookup counts as -1. A zero or negative state passes and only a positive one fails.
    // Example: feature "|Core" is looked up as "Core".
    const int state = lookup ? lookup(name) : -1;
    return state < 0 || state == 0;
}

bool MinimalPasses(const std::string& feature, bool minimal, const std::string& minimalFeatureList) {
    if (!minimal) return true;
    std::string list = minimalFeatureList;
    ReplaceAll(list, ";", "");
    // If the list is empty after the removal, find("") matches at 0 and every feature passes.
    // Example: list "Core;" matches feature "Core Docs".
    return feature.find(list) != std::string::npos;
}

bool IsWebSource(const std::string& sourceLine) {
    return sourceLine.find("http://") != std::string::npos || sourceLine.find("ftp://") != std::string::npos;
}

// Without a "{" the whole line is the address.
std::string WebAddress(const std::string& sourceLine) { return sourceLine.substr(0, sourceLine.find('{')); }

std::string WebFileName(const std::string& address) {
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

EntryDecision DecideEntryWithReason(const FileEntry& entry, const EntryFacts& facts) {
    // This is checked before cancellation, so marker entries still return kNext after the user
    // cancels.
    if (facts.destination.find("rcsemptyfolder") != std::string::npos)
        return {EntryAction::kNext, EntrySkip::kEmptyFolderMarker};
    if (facts.cancelled) return {EntryAction::kStop, EntrySkip::kCancelled};
    if (!OsBitsPass(entry.osBits, facts.osName)) return {EntryAction::kNext, EntrySkip::kOtherSystem};
    const FileFlags flags = DecodeFileFlags(entry.flags);
    // destinationExists is called only when the flag is set and the callback is present. Without a
    // callback the entry goes on to the feature checks.
    if (flags.keepExisting && facts.destinationExists && facts.destinationExists())
        return {EntryAction::kRecord, EntrySkip::kKeptExisting};
    // A system mismatch above returns kNext, while feature and Minimal misses return kRecord, so
    // those entries are still logged and given their attributes.
    if (!FeaturePasses(entry.feature, facts.featureState)) return {EntryAction::kRecord, EntrySkip::kFeatureNotChosen};
    if (!MinimalPasses(entry.feature, facts.minimal, facts.minimalFeatureList))
        return {EntryAction::kRecord, EntrySkip::kNotInMinimal};
    return {EntryAction::kCopy, EntrySkip::kNone};
}

EntryAction DecideEntry(const FileEntry& entry, const EntryFacts& facts) {
    return DecideEntryWithReason(entry, facts).action;
}

std::string EntrySkipText(EntrySkip why, const FileEntry& entry, const std::string& osName) {
    switch (why) {
    case EntrySkip::kNone: return "installed";
    case EntrySkip::kEmptyFolderMarker: return "only its folder is made";
    case EntrySkip::kCancelled: return "the installation was cancelled";
    case EntrySkip::kOtherSystem:
        return "its system bits (" + std::to_string(entry.osBits) + ") leave out this system (" + osName + ")";
    case EntrySkip::kKeptExisting: return "the file exists and the entry keeps an existing file";
    case EntrySkip::kFeatureNotChosen: return "its feature \"" + entry.feature + "\" is not chosen";
    case EntrySkip::kNotInMinimal: return "its feature \"" + entry.feature + "\" is not part of the Minimal set-up";
    }
    // Reached only for a value outside the enumerators, and gives empty text.
    return {};
}

bool EntryChosen(const FileEntry& entry, const EntryFacts& facts) {
    // Unlike DecideEntryWithReason, this leaves out the marker, cancel and keep-existing tests, so
    // the folder of a kept existing file is still made.
    return OsBitsPass(entry.osBits, facts.osName) && FeaturePasses(entry.feature, facts.featureState) &&
           MinimalPasses(entry.feature, facts.minimal, facts.minimalFeatureList);
}

std::vector<std::string> FoldersToMake(const std::vector<FileEntry>& entries, const EntryFacts& facts) {
    std::vector<std::string> folders;
    std::set<std::string> seen;
    for (const FileEntry& e : entries) {
        std::string folder = e.folder;
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        // Only chosen entries mark a folder as seen. A later chosen entry in a folder first met
        // through an unchosen entry still adds that folder.
        if (seen.count(folder) || !EntryChosen(e, facts)) continue;
        seen.insert(folder);
        folders.push_back(folder);
    }
    return folders;
}

LoggedAs LogLineFor(const FileFlags& flags, bool written, bool ownedBefore) {
    if (flags.notLogged) return LoggedAs::kNothing;
    // notLogged outranks everything else. Otherwise a file this run wrote, or one the product
    // owned before, is logged as the product's own.
    return written || ownedBefore ? LoggedAs::kFile : LoggedAs::kKept;
}

}  // namespace qx
