// Installing one file: the copy with its Retry / Ignore / Cancel box, fonts,
// self-registration and the expansion of path variables inside text files.
#include "setup/base/run_log.h"
#include "setup/base/table_limits.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/globals.h"
#include "setup/controller/process_launch.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/dialogs/error_setup.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/qx_engine.h"

namespace qx {

namespace {

std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The box runs modally on the worker thread. It has no owner: an owner window
// of the user-interface thread would tie the two threads' input together.
// Its words are the language file's, else setup's English ones.
int AskAboutFailedCopy(FileErrorMessage which, const std::string& file) {
    CErrorSetup box;
    box.m_Mode = which == FileErrorMessage::kWillAbort ? 255 : 0;
    box.m_FileWords = FileErrorWords(which, LanguageText("SetupError", FileErrorKey(which)));
    box.m_File = file;
    box.DoModal(nullptr);
    return box.m_Result;
}

}  // namespace

int CQXEngine::CopyOneFile(const std::string& source, const std::string& destination, bool critical) {
    for (;;) {
        // The file there now is kept aside first; without that it is not
        // written over, and the copy counts as failed.
        bool movedAway = false;
        const bool keptAside = ClearForReplace(destination, &movedAway);
        // The system's copy moves the data in large blocks and keeps the
        // source's times; nothing here grows with the payload.
        const BOOL copied = keptAside && CopyFileA(source.c_str(), destination.c_str(), FALSE);
        // A copy that failed leaves the file that was there where it was,
        // for Ignore and for the run that goes on without this one.
        const DWORD copyError = GetLastError();
        if (!copied && movedAway) PutBackMovedAside(destination);
        SetLastError(copyError);
        if (IsFontDestination(destination)) {
            // A font is put into the font table from a copy under its own
            // name beside the source; whatever fails here is not reported.
            const std::string fontCopy = FolderPart(source) + NamePart(destination);
            CopyFileA(source.c_str(), fontCopy.c_str(), FALSE);
            if (FileExists(fontCopy)) {
                AddFontResourceA(fontCopy.c_str());
                DWORD_PTR ignored = 0;
                SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
                RegisterFont(destination);
            }
            RunLog("file " + source + " -> " + destination + ": font " + (copied ? "installed" : "not copied"));
            return copied ? 1 : 2;
        }
        if (copied) {
            RunLog("file " + source + " -> " + destination + ": installed");
            return 1;
        }
        const int answer = AnswerFailedFile(source, destination, SystemErrorText(GetLastError()), critical);
        if (answer == kTryAgain) continue;
        return answer;
    }
}

int CQXEngine::AnswerFailedFile(const std::string& what, const std::string& destination, const std::string& why,
                                bool critical) {
    if (SilentRun()) {
        // Nobody can answer: a critical file stops the run, another one
        // is left out and the run ends failed, never as a success.
        RunLog("failure: file " + what + " -> " + destination + " cannot be installed: " + why +
               (critical ? "; the file is critical, the installation stops" : "; left out, the installation goes on"));
        if (critical) {
            RemoveTemporaryFiles();
            CutRunShort(kExitFailed);
            return 0;
        }
        RecordExitReason(kExitFailed);
        return 1;
    }
    RunLog("failure: file " + what + " -> " + destination + " cannot be installed: " + why);
    if (critical) {
        AskAboutFailedCopy(FileErrorMessage::kWillAbort, destination);
        RemoveTemporaryFiles();
        CutRunShort(kExitFailed);
        return 0;
    }
    switch (AskAboutFailedCopy(FileErrorMessage::kCannotCopy, destination)) {
    case kRetry:
        RunLog("file " + destination + ": the user chose Retry");
        return kTryAgain;
    case kIgnore:
        RunLog("file " + destination + ": the user chose Ignore, the file already there stays");
        return 2;
    case kCancel:
        RemoveTemporaryFiles();
        CutRunShort(kExitCancelled);
        return 0;
    default:
        return 2;
    }
}

void CQXEngine::RegisterServer(const std::string& path) {
    // The system folder's regsvr32 by its full path: by its bare name the one
    // beside setup.exe or in the current folder would run with setup's
    // rights. Not waited for: the library registers itself while the run
    // goes on.
    StartProgram(SystemProgram("regsvr32.exe"), "/s \"" + path + "\"", SW_SHOWNORMAL);
}

void CQXEngine::RegisterFont(const std::string& path) {
    HKEY raw = nullptr;
    // Opened, never created: a system without the key keeps no font list there.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_SET_VALUE,
                      &raw) != ERROR_SUCCESS)
        return;
    unique_hkey key(raw);
    const std::string name = NamePart(path);
    BeforeValueChange(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", name);
    RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() + 1));
}

std::string CQXEngine::ExpandFileContent(const std::string& path) {
    // A source that cannot be read is handed back as it is, so the copy
    // fails where the user sees it instead of installing an empty file.
    unique_file_handle in(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in) return path;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(in.get(), &size)) return path;
    if (size.QuadPart > kMaxExpandedText) {
        Trace("too large to expand, copied as it is: " + path);
        return path;
    }
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!text.empty() && (!ReadFile(in.get(), &text[0], static_cast<DWORD>(text.size()), &got, nullptr) ||
                          got != text.size()))
        return path;
    in.reset();
    // The content is no path: it may grow up to the file bound, not the path's.
    const std::string expanded =
        qx::ExpandText(text, m_Values, m_Variables, LiveValues(), static_cast<std::size_t>(kMaxExpandedText));
    // The expanded copy goes to the work folder, which is always writable and
    // removed after the run; for a payload in the work folder that is the
    // source's own folder. A disk-image medium may be read-only.
    const std::string target =
        Value(kValueTempFolder) + Value(kValueWorkFolderName) + "\\" + NamePart(path) + "2";
    unique_file_handle out(
        CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return target;
    DWORD written = 0;
    const bool ok = expanded.empty() || (WriteFile(out.get(), expanded.data(), static_cast<DWORD>(expanded.size()),
                                                   &written, nullptr) &&
                                         written == expanded.size());
    out.reset();
    // A copy that could not be written whole is removed: the copy of a
    // missing source then fails visibly instead of installing half a file.
    if (!ok) DeleteFileA(target.c_str());
    return target;
}

}  // namespace qx
