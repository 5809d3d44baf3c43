// The run's status texts on the progress page. Each has its key in the
// language file's [SetupProgress] section and the English text shown where
// the file has none; the trace always carries the English, which the run's
// monitor and its tests follow.
#pragma once

namespace qx {

struct ProgressText {
    const char* key;
    const char* english;
};

inline constexpr ProgressText kStatusLoading{"20", "Loading data information..."};
inline constexpr ProgressText kStatusFolders{"21", "Creating directories..."};
inline constexpr ProgressText kStatusCopying{"22", "Please Wait, Copying Files..."};
inline constexpr ProgressText kStatusShortcuts{"23", "Please Wait, Creating Shortcuts..."};
inline constexpr ProgressText kStatusSystem{"24", "Please Wait, Setting system..."};
inline constexpr ProgressText kStatusService{"25", "Installing Service..."};
inline constexpr ProgressText kStatusFinishing{"26", "Finishing settings..."};
inline constexpr ProgressText kStatusCleaning{"27", "Removing temporary files..."};
inline constexpr ProgressText kStatusUndoing{"28", "Undoing the changes..."};

}  // namespace qx
