// The words of the box about a file the run cannot install: setup's English
// ones, or a language file's around the path.
#include "setup/dialogs/file_error_texts.h"

#include <gtest/gtest.h>

namespace {

using qx::FileErrorKey;
using qx::FileErrorMessage;
using qx::FileErrorParts;
using qx::FileErrorWords;

TEST(FileErrorTexts, EnglishWordsWithoutALanguageText) {
    const FileErrorParts copy = FileErrorWords(FileErrorMessage::kCannotCopy, "");
    EXPECT_EQ(copy.before + "C:\\x\\a.exe" + copy.after,
              "Quendrix can't copy the file:\r\nC:\\x\\a.exe\r\nWhat you would like to do ?");
    const FileErrorParts abort = FileErrorWords(FileErrorMessage::kWillAbort, "");
    EXPECT_EQ(abort.before + "C:\\x\\a.exe" + abort.after,
              "Quendrix will abort installation, the file:\r\nC:\\x\\a.exe\r\nCan't be installed.");
}

TEST(FileErrorTexts, EachMessageHasItsOwnKey) {
    EXPECT_STREQ(FileErrorKey(FileErrorMessage::kCannotCopy), "21");
    EXPECT_STREQ(FileErrorKey(FileErrorMessage::kWillAbort), "22");
}

// "<File>" marks the path's place, "\n" a line break (CR LF, as the English
// words); without the marker the path ends the text on a line of its own.
// The words stay in the file's code page, byte for byte.
TEST(FileErrorTexts, WordsOfALanguageFileAroundThePath) {
    struct Case {
        const char* text;
        const char* before;
        const char* after;
    } const cases[] = {
        {"Instalator nie mo\xBF" "e skopiowa\xE6 pliku:\\n<File>\\nCo chcesz zrobi\xE6?",
         "Instalator nie mo\xBF" "e skopiowa\xE6 pliku:\r\n", "\r\nCo chcesz zrobi\xE6?"},
        {"<File>", "", ""},
        {"Nie mo\xBFna zainstalowa\xE6 pliku:", "Nie mo\xBFna zainstalowa\xE6 pliku:\r\n", ""},
        {"a\\b <File> <File> \\", "a\\b ", " <File> \\"},
        {"\\n\\n<File>\\", "\r\n\r\n", "\\"},
    };
    for (const Case& c : cases) {
        for (FileErrorMessage which : {FileErrorMessage::kCannotCopy, FileErrorMessage::kWillAbort}) {
            const FileErrorParts parts = FileErrorWords(which, c.text);
            EXPECT_EQ(parts.before, c.before) << c.text;
            EXPECT_EQ(parts.after, c.after) << c.text;
        }
    }
}

}  // namespace
