// The words of the box that asks what to do about a file the run cannot
// install: a language file's ([SetupError] 21, 22) or setup's English ones.
// No windows here, so the rules are tested natively.
#pragma once
#include <string>

namespace qx {

enum class FileErrorMessage {
    kCannotCopy,  // Retry / Ignore / Cancel
    kWillAbort,   // a critical file: only Cancel
};

// The words before and after the file's path, kept apart so that the words
// can be shown in the language file's code page and the path in the
// system's.
struct FileErrorParts {
    std::string before, after;
};

// The language file's key of the message.
const char* FileErrorKey(FileErrorMessage which);
// The language file's text of it, "" for the English words: "<File>" stands
// for the path (a text without it gets the path on a line of its own at its
// end) and "\n" for a line break.
FileErrorParts FileErrorWords(FileErrorMessage which, const std::string& languageText);

}  // namespace qx
