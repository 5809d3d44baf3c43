// Sizes of the fixed tables that the package formats imply. Every insert into
// one of these tables checks its limit; entries beyond it are ignored.
#pragma once

namespace qx {

constexpr int kMaxPages = 20;
constexpr int kMaxFeatures = 100;
constexpr int kMaxVariables = 50;
constexpr int kMaxFileActions = 13;
constexpr int kMaxConditions = 30;
// Actions per condition: the format sets no limit, so a damaged count could
// otherwise make start-up read keys for ever.
constexpr int kMaxConditionActions = 100;
// Layout controls a language file can caption: the "30%i" key form names
// record 3000 + i only while i has two digits.
constexpr int kMaxLanguageControls = 100;
// Cabinets of one split set that the extraction walks; a damaged set whose
// cabinets name each other in a ring ends there.
constexpr int kMaxCabinetsInSet = 999;
// The payload cabinet as the file walk decodes it in-process. A cabinet with
// more folders is left to the system's library; the builder makes one. Its
// entry count is a 16-bit field, so the entry table read at the start holds
// at most 65535 entries, names of at most the bound below.
constexpr int kMaxCabinetFolders = 1000;
// The bytes an entry's name or a cabinet name may have before its NUL.
constexpr int kMaxCabinetNameBytes = 256;
// The reserved area of a cabinet's header, as the format bounds it.
constexpr int kMaxCabinetHeaderReserve = 60000;
// One data block: at most 32 KiB of output, and the format's bound on its
// compressed bytes (32 KiB plus what a block that does not compress grows by).
constexpr int kMaxCabinetBlockOutput = 32768;
constexpr int kMaxCabinetBlockInput = 32768 + 6144;

// The file list (data.inf). Each text of an entry (the source line, its
// file-name part, the destination folder and the feature name) held 455
// characters; the directory table of the product's folders held 1600 paths.
// A list that goes beyond either is refused as a whole before anything is
// installed, since a cut path would install to the wrong place.
constexpr int kMaxFileEntryText = 455;
constexpr int kMaxDirectories = 1600;
// Far beyond any product; they only keep a damaged list from taking all memory.
constexpr int kMaxFileListEntries = 100000;
constexpr long long kMaxFileListBytes = 64LL * 1024 * 1024;

// Folder creation tries at most this many CreateDirectory calls, on paths of
// at most this many characters.
constexpr int kMaxFolderCreationAttempts = 10;
constexpr int kMaxFolderPath = 259;

// The expansion of a text file's content never makes it longer than this, and
// a larger file is copied as it is.
constexpr long long kMaxExpandedText = 16LL * 1024 * 1024;
// A path never needs more than the longest one the system accepts (with the
// "\\?\" prefix), so the expansion of a path, a script value or a caption
// stops there. Variables that name each other can multiply a text at every
// step; with a larger bound one short file-list entry kept the engine busy
// for seconds.
constexpr long long kMaxExpandedPath = 32767;
// A web variable's value: the first line of the reply, at most as long as a
// path (the reply itself may be larger).
constexpr long long kMaxWebVariableValue = kMaxExpandedPath;

// A file downloaded during the run: a server that announces more, or sends
// more without announcing a length, fails the file, so nobody on the way can
// fill the disk through an installer running as administrator.
constexpr unsigned long long kMaxDownloadBytes = 1024ULL * 1024 * 1024;

// SETUPTYPEKEYS entries: one per feature of each of the three set-up types.
constexpr int kMaxSetupTypeKeys = 3 * kMaxFeatures;
// MERGEMODULES entries: the format sets no limit; each module may start a
// program and an installer run, so a damaged count must not start thousands.
constexpr int kMaxMergeModules = 50;

// A count read from the script, as the loop over its keys may use it: never
// negative, never above the table's size.
constexpr int BoundedCount(int count, int limit) { return count < 0 ? 0 : count > limit ? limit : count; }

// Pictures read from the package (splash, billboards). A picture file is read
// whole into memory, so its size is bounded before the read.
constexpr unsigned long kMaxPictureFileBytes = 64ul * 1024 * 1024;

// Pictures shown by the animated picture control: a GIF logical screen of
// zero or above this side, or a still picture larger than it, is refused;
// GIF frames are clipped to the logical screen.
constexpr int kMaxPictureSide = 2048;
// Frames beyond this end the animation there.
constexpr int kMaxGifFrames = 1000;
// Pixels the LZW decoder may produce for one file, counting those that fall
// outside the screen, so a small file cannot keep the decoder busy for long.
constexpr long long kMaxGifDecodedPixels = 64ll * 1024 * 1024;
// Pixels kept for all frames together (four bytes each): eight frames of the
// largest screen.
constexpr long long kMaxGifStoredPixels = 32ll * 1024 * 1024;
// The longest one frame stays, in milliseconds, whatever its delay says.
constexpr int kMaxGifFrameWaitMs = 10000;

// Billboards: the slide show keeps at most this many pictures; later
// entries of a longer list are not shown.
constexpr int kMaxBillboards = 20;
// Seconds one billboard or the splash stays at most (a day), so a period in
// milliseconds cannot overflow.
constexpr int kMaxBillboardSeconds = 86400;
constexpr int kMaxSplashSeconds = 86400;
// Screen coordinates a package may give for a window.
constexpr int kMaxWindowPosition = 32767;

// The lists of the system-changes sections (REGISTRYKEYS, REGISTRY, EXTQX,
// FOLDERQX, INIINFO, INIDATA, ENVIRQX, NTSERVICE). The format sets no limit
// on their TOTAL; these are far beyond any product and only keep a damaged
// count from reading keys for ever. Entries beyond them are not read.
constexpr int kMaxRegistryKeys = 2000;
constexpr int kMaxRegistryValues = 5000;
constexpr int kMaxAssociations = 500;
constexpr int kMaxShortcuts = 1000;
constexpr int kMaxIniEntries = 5000;
constexpr int kMaxEnvironmentEntries = 500;
constexpr int kMaxServices = 100;
// The engine's INI-file table: the INI files a run registers (INIINFO).
// A further file is not registered, so its entries are not written.
constexpr int kMaxIniFiles = 50;
// A value of those sections is taken whole up to this many characters, where
// the original cut it at its buffer (255 or 100) and could so write to
// another key or file than the script named; an entry with a longer value
// is left out as a whole.
constexpr int kMaxSectionValue = 4095;

// The uninstall log as the maintenance program reads it. Far beyond what an
// installation writes; a log beyond them is taken as damaged, so nothing is
// removed on the strength of a file that is not a log.
constexpr long long kMaxUninstallLogBytes = 16LL * 1024 * 1024;
constexpr int kMaxUninstallLogLines = 200000;
constexpr int kMaxUninstallLogLine = 8192;

}  // namespace qx
