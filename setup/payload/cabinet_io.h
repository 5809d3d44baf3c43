// The memory and file functions the cabinet library is given. Files are
// buffered in large blocks on our side, so the library's small reads of
// block headers and its 32 KiB writes cost no system call each.
#pragma once
#include <windows.h>

#include <fdi.h>

#include <string>

namespace qx::cabinet_io {

FNALLOC(Allocate);
FNFREE(Release);
FNOPEN(Open);
FNREAD(Read);
FNWRITE(Write);
FNCLOSE(Close);
FNSEEK(Seek);

// Opens an extracted file for writing, creating it when missing and cutting
// an existing one to nothing, so a shorter new file leaves no tail of the
// old. A read-only file left by an earlier installation is made writable
// first (its attributes are set again from the entry once it is written).
// With `createNew` the file is only ever made new: an existing one fails.
// -1 when it cannot be opened.
INT_PTR OpenForExtraction(const std::string& path, bool createNew);

// Opens an installed file's destination for the one-pass walk: made when
// missing, emptied when there (the caller has kept the old one aside and
// cleared its read-only bit), a link in its place not followed; with
// `onlyNew`, only made new (anything there fails). *madeNew: the file did
// not exist. A failed write does not stop the library: the file is marked,
// the rest of its bytes dropped, and CloseExtracted says false. -1 when it
// cannot be opened (GetLastError says why).
INT_PTR OpenDestination(const std::string& path, bool onlyNew, bool* madeNew);

// Writes out what is still buffered and gives the file the time as its
// creation and last-write time (null: times unchanged), then closes it.
// False when any of the file's data could not be written.
bool CloseExtracted(INT_PTR file, const FILETIME* time);

// Frees the block that files closed so far left for the next one; called
// once an extraction has ended.
void ReleaseSpareBuffer();

}  // namespace qx::cabinet_io
