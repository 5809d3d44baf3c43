#include "setup/pages/simple_controls.h"

#include "setup/base/system_library.h"

namespace qx::pages {

const char* CMyRichText::WindowClass() {
    // Kept loaded for the life of the process (rich-edit windows may exist
    // on any page until the end), and only from the system folder.
    static HMODULE library = qx::LoadSystemLibrary("riched32.dll");
    return library ? "RICHEDIT" : nullptr;
}

}  // namespace qx::pages
