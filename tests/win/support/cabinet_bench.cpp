/*
 * Provides file helpers for the cabinet tests: per-process scratch folders under the temp
 * directory, whole-file byte reads and writes, and seeded random contents. To build a cabinet, it
 * first writes each in-memory entry to its own source file, optionally with a set write time. It
 * then hands the list to the qx cabinet writer and turns writer failures into std::runtime_error.
 * Time helpers build FILETIMEs from calendar fields, and BuildPath maps a build-relative path to a
 * Z: drive path.
 */
#include "cabinet_bench.h"

#include "tools/qxpack/cabinet_writer.h"

#include <cstdio>
#include <random>
#include <stdexcept>

namespace cabbench {

// Expects folder to end in a backslash, since names are appended directly. Failures are ignored,
// so a partly removed tree is left as it is.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            // Clearing attributes lets read-only files and folders be deleted.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path + "\\");
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string FreshFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string safe = name;
    // A '/' (as in parameterized test names such as "Suite/Case") would otherwise open subfolders.
    for (char& c : safe)
        if (c == '/') c = '_';
    // The process id keeps concurrent test processes apart.
    std::string folder = std::string(temp) + "qxcab_" + std::to_string(GetCurrentProcessId()) + "_" + safe + "\\";
    // Wipes anything left from an earlier run with the same process id and name.
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file gives an empty string, the same as an empty file.
    if (!f) return bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    // mt19937 is deterministic, so the same seed always gives the same bytes.
    std::mt19937 gen(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xFF);
    return out;
}

namespace {

std::vector<qx::PayloadFile> Sources(const std::vector<CabEntry>& entries) {
    const std::string folder = FreshFolder("sources_" + std::to_string(GetTickCount()));
    std::vector<qx::PayloadFile> files;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Source files are named by index; the name the cabinet records comes from the entry
        // instead.
        const std::string path = folder + "s" + std::to_string(i);
        WriteBytes(path, entries[i].content);
        // An all-zero time leaves the write time the file got when written.
        if (entries[i].time.dwLowDateTime || entries[i].time.dwHighDateTime) {
            HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            // Only the last-write time is changed; creation and access times are passed as null.
            SetFileTime(h, nullptr, nullptr, &entries[i].time);
            CloseHandle(h);
        }
        qx::PayloadFile f;
        f.source = path;
        f.name = entries[i].name;
        f.attributes = entries[i].attributes;
        files.push_back(f);
    }
    return files;
}

}  // namespace

void MakeCabinet(const std::string& folder, const std::vector<CabEntry>& entries) {
    std::string error;
    // A single cabinet is always named file1.cab in the given folder.
    if (!qx::WriteCabinet(Sources(entries), folder + "file1.cab", &error)) throw std::runtime_error(error);
}

int MakeCabinetSet(const std::string& folder, const std::vector<CabEntry>& entries, unsigned room) {
    std::string error;
    int cabinets = 0;
    // The number of cabinets written comes back through the out parameter.
    if (!qx::WriteCabinetSet(Sources(entries), folder, room, room, &cabinets, &error)) throw std::runtime_error(error);
    return cabinets;
}

FILETIME UtcTime(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

// Reads the fields as local wall-clock time and returns the matching UTC time; for example, at
// UTC+2, 12:00 local becomes 10:00 UTC.
FILETIME FromLocal(int year, int month, int day, int hour, int minute, int second) {
    FILETIME local = UtcTime(year, month, day, hour, minute, second), utc;
    LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

// Prefixes "Z:" and turns every '/' into '\'; for example, if QX_BINARY_DIR were "/build",
// "data/a.cab" would become "Z:\build\data\a.cab".
std::string BuildPath(const std::string& relative) {
    std::string p = "Z:" + std::string(QX_BINARY_DIR) + "/" + relative;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

}  // namespace cabbench
