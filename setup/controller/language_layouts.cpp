/*
 * Looks up the system's UI language at run time and rewrites the standard layouts in a theme
 * folder from a language file: control captions, the code page of the texts and, when the file has
 * one, the window caption.
 */
#include "setup/controller/language_layouts.h"

#include "setup/base/code_page.h"
#include "setup/base/file_system.h"
#include "setup/base/profile_reader.h"
#include "setup/base/unique_handle.h"
#include "setup/controller/language_rules.h"

#include <windows.h>

#include <vector>

namespace qx {

int GetUiLanguage() {
    // Looked up by name so a system without the function yields 0 rather than a failed load.
    unique_module kernel(LoadLibraryA("KERNEL32.DLL"));
    if (!kernel) return 0;
    using Function = LANGID(WINAPI*)();
    auto function = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(kernel.get(), "GetSystemDefaultUILanguage")));
    return function ? static_cast<int>(function()) : 0;
}

bool ApplyLanguageToLayouts(const std::string& themeFolder, const std::string& languageFile,
                            unsigned packageCodePage) {
    if (!FileExists(languageFile)) return false;
    const ProfileReader language(languageFile);
    // The code page is worked out once and written into every layout.
    const std::string codePage = std::to_string(
        LanguageFileCodePage(language.Read("LANGUAGE", "CodePage"), languageFile, packageCodePage));
    const std::string windowCaption = WindowCaptionFromLanguage(language);
    for (const std::string& layout : StandardLayouts()) {
        const std::string path = themeFolder + layout;
        if (!FileExists(path)) continue;
        // Each layout's writes are all computed from its current contents before any of them is
        // written back.
        for (const auto& write : LanguageCaptionsFor(layout, ProfileReader(path), language))
            WritePrivateProfileStringA("DADOS", write.first.c_str(), write.second.c_str(), path.c_str());
        WritePrivateProfileStringA("MAINWINDOW", "codepage", codePage.c_str(), path.c_str());
        // An empty window caption leaves the layout's own caption in place.
        if (!windowCaption.empty())
            WritePrivateProfileStringA("MAINWINDOW", "caption", windowCaption.c_str(), path.c_str());
    }
    return true;
}

std::string LanguageFileFor(const std::string& packageFolder, const std::string& name) {
    // The languages subfolder is used only when it exists.
    return LanguageFileLocation(packageFolder, name, FolderExists(packageFolder + "languages"));
}

}  // namespace qx
