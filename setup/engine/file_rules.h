// What the file installation decides for one entry of the file list: its
// flags, whether it belongs on this system, and whether it is copied, only
// recorded, or left out. Pure, so every combination can be tabled natively.
#pragma once
#include "setup/engine/file_list.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

// File-flag bits of the attribute line's B field.
enum FileFlagBit : int {
    kFileReadOnly1 = 1,
    kFileReadOnly2 = 2,
    kFileHidden = 4,
    kFileSystem = 8,
    kFileCritical = 16,
    kFileKeepExisting = 32,
    kFileNotLogged = 64,
    kFileRegister = 128,
    kFileExpandContent = 256,
};

struct FileFlags {
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
    bool critical = false;
    bool keepExisting = false;
    bool notLogged = false;
    bool registerServer = false;
    bool expandContent = false;
};

FileFlags DecodeFileFlags(int bits);

// The attributes an installed file ends with, from those it has: read-only
// as the flags say, hidden and system only ever added.
unsigned WithFlagAttributes(unsigned current, const FileFlags& flags);

// A file whose destination names the fonts folder is also put into the
// system's font table (by that word anywhere in the path, as packages have
// always been read).
bool IsFontDestination(const std::string& destination);

// C of 0 or 255 passes everywhere; otherwise the first set bit from 256 down
// to 1 whose system name equals osName passes it (bit 1 always does).
bool OsBitsPass(int osBits, const std::string& osName);

// The feature's state in the controller's table: 0 selected, another value
// not selected; -1 when the name is not in the table.
using FeatureStateLookup = std::function<int(const std::string& name)>;

// An empty feature or one not in the table passes; "|" signs are removed
// before the lookup.
bool FeaturePasses(const std::string& feature, const FeatureStateLookup& lookup);

// Without the Minimal set-up type everything passes; with it, the Minimal
// feature list with its ";" signs removed must occur in the feature text.
bool MinimalPasses(const std::string& feature, bool minimal, const std::string& minimalFeatureList);

// A source line naming "http://" or "ftp://" is downloaded, not copied.
bool IsWebSource(const std::string& sourceLine);
// The address without the condition suffix that starts at its first "{".
std::string WebAddress(const std::string& sourceLine);
// The part of an address after its last "/".
std::string WebFileName(const std::string& address);

enum class EntryAction {
    kNext,      // nothing at all: an empty-folder marker or another system's file
    kStop,      // the user cancelled: the walk ends
    kRecord,    // not copied, but logged, registered and given its attributes
    kCopy,      // copied, then as kRecord
};

struct EntryFacts {
    std::string destination;  // expanded
    std::string osName;
    bool cancelled = false;
    bool minimal = false;
    std::string minimalFeatureList;
    // Asked only when the entry keeps an existing file.
    std::function<bool()> destinationExists;
    FeatureStateLookup featureState;
};

// Why an entry is not copied (kNone when it is).
enum class EntrySkip {
    kNone,
    kEmptyFolderMarker,
    kCancelled,
    kOtherSystem,
    kKeptExisting,
    kFeatureNotChosen,
    kNotInMinimal,
};

struct EntryDecision {
    EntryAction action;
    EntrySkip why;
};

EntryDecision DecideEntryWithReason(const FileEntry& entry, const EntryFacts& facts);
// The reason as the run log says it to a package author.
std::string EntrySkipText(EntrySkip why, const FileEntry& entry, const std::string& osName);

EntryAction DecideEntry(const FileEntry& entry, const EntryFacts& facts);

// The entry belongs to this installation: its system, its feature and the
// set-up type all pass. Its folder is made only then.
bool EntryChosen(const FileEntry& entry, const EntryFacts& facts);

// The folders of the list (each without one trailing backslash, in list
// order, distinct as the directory table counts them) that hold at least one
// chosen entry: a feature not chosen leaves no empty folder behind.
std::vector<std::string> FoldersToMake(const std::vector<FileEntry>& entries, const EntryFacts& facts);

// How the uninstall log names an entry once the walk is through with it.
enum class LoggedAs {
    kNothing,  // flag 64: not logged at all
    kFile,     // FILE: the product's, removed with it
    kKept,     // FILEKEPT: named, never removed
};

// written: this run put the file in place. ownedBefore: an earlier
// installation of the same product logged it as its own (a re-run that keeps
// the existing file keeps the product's file).
LoggedAs LogLineFor(const FileFlags& flags, bool written, bool ownedBefore);

}  // namespace qx
