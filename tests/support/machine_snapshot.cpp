/*
 * Records drive C and a few registry trees into one ordered map, then compares two such maps. Each
 * key starts with its kind ("D " folder, "F " file, "K " key, "V " value), and each value holds a
 * file's size and write time or a registry value's type and hex bytes. Because the map is ordered,
 * Differences can compare two snapshots key by key. TakeSnapshot first builds the folders to skip,
 * in lower case and without trailing backslashes, because WalkFiles compares each folder in that
 * form before it descends. InstalledProgramsList runs the system folder's uninstaller with --list
 * and gathers what it prints through a pipe.
 */
#include "machine_snapshot.h"

#include <shlobj.h>

#include <cstdio>
#include <utility>

#include "setup/base/unique_handle.h"

namespace qx::machine {

namespace {

std::string Plain(std::string s) { return WithoutTrailingBackslashes(std::move(s)); }
std::string Lower(std::string s) { return LowerCase(std::move(s)); }

// The skip test lower-cases only the folder, so every skip entry must already be lower case and
// trimmed. A skipped folder still gets its "D" entry from its parent's loop; only its contents are
// left out.
void WalkFiles(const std::string& folder, const std::vector<std::string>& skip, Snapshot* s) {
    for (const auto& k : skip)
        if (Lower(Plain(folder)) == k) return;
    WIN32_FIND_DATAA d;
    unique_find_handle find(FindFirstFileA((folder + "\\*").c_str(), &d));
    if (!find) return;
    do {
        const std::string name = d.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            s->entries["D " + path] = "";
            // Reparse points (links and junctions) are recorded but not followed, so a link that
            // points back up the tree cannot make the walk loop.
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) WalkFiles(path, skip, s);
        } else {
            char text[96];
            // The text holds the low 32 bits of the size and the write time as high:low, so a
            // rewrite of either one shows up as a "~" line.
            std::snprintf(text, sizeof text, "%lu %lu:%lu", static_cast<unsigned long>(d.nFileSizeLow),
                          static_cast<unsigned long>(d.ftLastWriteTime.dwHighDateTime),
                          static_cast<unsigned long>(d.ftLastWriteTime.dwLowDateTime));
            s->entries["F " + path] = text;
        }
    } while (FindNextFileA(find.get(), &d));
}

void WalkKey(HKEY root, const std::string& rootName, const std::string& key, Snapshot* s,
             const std::string& skip = "") {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    unique_hkey owned(h);
    const std::string here = rootName + "\\" + key;
    // Wine keeps its own settings of the session there (window metrics...).
    if (!skip.empty() && Lower(here) == skip) return;
    s->entries["K " + here] = "";
    for (DWORD i = 0;; ++i) {
        char name[16384];
        BYTE data[16384];
        DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
        // A value that cannot be read returns an error other than ERROR_NO_MORE_ITEMS, and the
        // continue leaves it out of the snapshot.
        const LONG r = RegEnumValueA(h, i, name, &nameSize, nullptr, &type, data, &dataSize);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) continue;
        std::string text = std::to_string(type) + ":";
        for (DWORD b = 0; b < dataSize; ++b) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", data[b]);
            text += hex;
        }
        // The value's name follows "|" after the key path, so the unnamed default value gives a
        // key ending in "|".
        s->entries["V " + here + "|" + std::string(name, nameSize)] = text;
    }
    std::vector<std::string> subkeys;
    // Enumeration stops at the first failure, and the names are gathered before any recursion.
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.push_back(std::string(name, size));
    }
    // The 32-bit view links back into the tree (the 64-bit bench does not
    // write there), Wine's performance counters are produced on demand, and
    // its list of sound devices is made the first time any program of a new
    // prefix opens the sound system (a splash that plays its sound).
    for (const auto& sub : subkeys)
        if (Lower(sub) != "wow6432node" && Lower(sub) != "perflib" && Lower(sub) != "mmdevices")
            WalkKey(root, rootName, key + "\\" + sub, s, skip);
}

std::string ReadAll(HANDLE pipe) {
    std::string out;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
    return out;
}

std::string TempFolder() {
    char b[MAX_PATH];
    GetTempPathA(MAX_PATH, b);
    return Plain(b);
}

std::string WindowsFolder() {
    char b[MAX_PATH];
    GetWindowsDirectoryA(b, MAX_PATH);
    return Plain(b);
}

}  // namespace

std::string LowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string WithoutTrailingBackslashes(std::string s) {
    while (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

std::string ShellFolder(int csidl) {
    char b[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, b, csidl, TRUE);
    return WithoutTrailingBackslashes(b);
}

Snapshot TakeSnapshot() {
    Snapshot s;
    // GetTempPathA returns its path with a trailing backslash, which Plain removes so it matches
    // what WalkFiles compares.
    std::vector<std::string> skip = {Lower(Plain(TempFolder())), Lower(WindowsFolder() + "\\temp")};
    // Wine links the user's own folders to the Unix home folder, which is
    // not the machine's to compare.
    const std::string profile = ShellFolder(CSIDL_PROFILE);
    for (const char* own : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Templates",
                            "My Documents", "My Music", "My Pictures", "My Videos"})
        skip.push_back(Lower(profile + "\\" + own));
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYMUSIC, CSIDL_MYPICTURES, CSIDL_MYVIDEO,
                      CSIDL_TEMPLATES})
        skip.push_back(Lower(ShellFolder(csidl)));
    // The root is passed without its backslash because WalkFiles adds "\*" and "\" itself, so
    // paths come out as "C:\name".
    WalkFiles("C:", skip, &s);
    WalkKey(HKEY_LOCAL_MACHINE, "HKLM", "Software", &s);
    WalkKey(HKEY_LOCAL_MACHINE, "HKLM", "System\\CurrentControlSet\\Services", &s);
    WalkKey(HKEY_LOCAL_MACHINE, "HKLM", "System\\CurrentControlSet\\Control\\Session Manager", &s);
    WalkKey(HKEY_CURRENT_USER, "HKCU", "Software", &s, "hkcu\\software\\wine");
    WalkKey(HKEY_CURRENT_USER, "HKCU", "Environment", &s);
    return s;
}

// The output lists additions and changes in key order, then removals. For example, before {"F a":
// "1 x"} and after {"D b": "", "F a": "2 x"} give "+ D b", then "~ F a (1 x -> 2 x)".
std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> d;
    for (const auto& e : after.entries) {
        auto b = before.entries.find(e.first);
        if (b == before.entries.end())
            d.push_back("+ " + e.first);
        else if (b->second != e.second)
            d.push_back("~ " + e.first + " (" + b->second + " -> " + e.second + ")");
    }
    for (const auto& e : before.entries)
        if (!after.entries.count(e.first)) d.push_back("- " + e.first);
    return d;
}

std::string InstalledProgramsList() {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &sa, 0)) return {};
    // Only the write end is inheritable, so the child gets the write end and never the read end.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string program = std::string(system) + "\\uninstaller.exe";
    std::string line = "\"" + program + "\" --list";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = write;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    const BOOL started =
        CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The parent's own copy of the write end is closed before reading. Otherwise ReadAll would
    // never see the pipe end after the child exits.
    CloseHandle(write);
    std::string out;
    if (started) {
        out = ReadAll(read);
        // The wait is capped at 30 seconds, and the child's exit code is not examined; only its
        // output is returned.
        WaitForSingleObject(pi.hProcess, 30000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(read);
    return out;
}

}  // namespace qx::machine
