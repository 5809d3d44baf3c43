// The Windows build of the builder writes cabinets with the system's own
// cabinet library (FCI), loaded from the system folder like setup loads its
// reader. FCI spans a set over several cabinets by itself when a cabinet's
// room is used up, naming the next cabinet and disk in each header.
#include "tools/qxpack/cabinet_writer.h"

#include "setup/base/system_library.h"

#include <windows.h>

#include <fci.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace qx {

namespace {

// Looked up by name through SystemProc for each FCI entry point in FciApi.
constexpr const char* kCabinetLibrary = "cabinet.dll";

// Given to FCI as its context pointer at creation and handed back to NextCabinet and OpenSource.
// cabinets counts cabinets begun, starting with file1.cab; room is the limit for every cabinet
// after the first.
struct SetContext {
    std::uint64_t room = 0;
    int cabinets = 1;
    // Keys are the text f.source.string() gives, the same text later passed to FCIAddFile as the
    // source name, so OpenSource's lookup matches.
    std::map<std::string, int> attributes;  // by source path, where given
};

FNFCIALLOC(Allocate) { return std::malloc(cb); }
FNFCIFREE(Release) { std::free(memory); }

// These I/O callbacks wrap the C runtime's descriptor calls and hand errno back through err for
// FCI's error record.
FNFCIOPEN(OpenFile) {
    int fd = _open(pszFile, oflag, pmode);
    if (fd == -1) *err = errno;
    return fd;
}
FNFCIREAD(ReadFile) {
    int n = _read(static_cast<int>(hf), memory, cb);
    if (n == -1) *err = errno;
    return static_cast<UINT>(n);
}
FNFCIWRITE(WriteFile) {
    int n = _write(static_cast<int>(hf), memory, cb);
    if (n == -1) *err = errno;
    return static_cast<UINT>(n);
}
FNFCICLOSE(CloseFile) {
    int r = _close(static_cast<int>(hf));
    if (r == -1) *err = errno;
    return r;
}
FNFCISEEK(SeekFile) {
    long r = _lseek(static_cast<int>(hf), dist, seektype);
    if (r == -1) *err = errno;
    return r;
}
FNFCIDELETE(DeleteTemp) {
    int r = std::remove(pszFile);
    if (r == -1) *err = errno;
    return r;
}
// GetTempFileNameA makes a unique name by creating an empty file, which is deleted at once. A name
// that does not fit the cbTempName bytes, terminator included, fails.
FNFCIGETTEMPFILE(TempName) {
    char folder[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder)) return FALSE;
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder, "qxp", 0, name)) return FALSE;
    // FCI creates the file itself.
    DeleteFileA(name);
    if (static_cast<int>(std::strlen(name)) >= cbTempName) return FALSE;
    std::strcpy(pszTempName, name);
    return TRUE;
}
// Nothing is recorded about which cabinet each file lands in.
FNFCIFILEPLACED(FilePlaced) { return 0; }

// Called by FCI when the current cabinet is full. The count moves on first, so the first call
// names file2.cab on DISK2, and each later cabinet gets the shared room, not firstRoom.
FNFCIGETNEXTCABINET(NextCabinet) {
    SetContext* set = static_cast<SetContext*>(pv);
    ++set->cabinets;
    pccab->cb = static_cast<ULONG>(set->room);
    std::snprintf(pccab->szCab, sizeof pccab->szCab, "file%d.cab", set->cabinets);
    std::snprintf(pccab->szDisk, sizeof pccab->szDisk, "DISK%d", set->cabinets);
    return TRUE;
}

FNFCISTATUS(Status) {
    // For the cabinet notice the answer is the size the cabinet may have.
    return typeStatus == statusCabinet ? static_cast<__LONG32>(cb2) : 0;
}

// Gives FCI a source's stored date, time and attributes before opening it. Only the read-only,
// hidden, system and archive bits come from the file; an attribute value the plan gives replaces
// them whole.
FNFCIGETOPENINFO(OpenSource) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(pszName, GetFileExInfoStandard, &data)) {
        *err = ENOENT;
        return -1;
    }
    FILETIME local;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, pdate, ptime)) {
        *pdate = 0x21;  // 1 January 1980
        *ptime = 0;
    }
    *pattribs = static_cast<USHORT>(data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    const SetContext* set = static_cast<const SetContext*>(pv);
    auto given = set->attributes.find(pszName);
    if (given != set->attributes.end()) *pattribs = static_cast<USHORT>(given->second);
    return OpenFile(pszName, _O_RDONLY | _O_BINARY | _O_SEQUENTIAL, 0, err, pv);
}

// erfOper indexes these texts in FCI's error order; a code outside the table is shown as a number.
std::string FciErrorText(const ERF& erf) {
    static const char* kTexts[] = {"no error", "a source file cannot be opened", "a source file cannot be read",
                                   "out of memory", "a temporary file cannot be made",
                                   "unknown compression type", "the cabinet cannot be written", "stopped",
                                   "compression failed"};
    if (erf.erfOper >= 0 && erf.erfOper < static_cast<int>(sizeof kTexts / sizeof kTexts[0]))
        return kTexts[erf.erfOper];
    return "error " + std::to_string(erf.erfOper);
}

// Each member is looked up when an FciApi is built; a null pointer means the library or that entry
// point is missing.
struct FciApi {
    decltype(&FCICreate) create = SystemProc<decltype(&FCICreate)>(kCabinetLibrary, "FCICreate");
    decltype(&FCIAddFile) addFile = SystemProc<decltype(&FCIAddFile)>(kCabinetLibrary, "FCIAddFile");
    decltype(&FCIFlushCabinet) flush = SystemProc<decltype(&FCIFlushCabinet)>(kCabinetLibrary, "FCIFlushCabinet");
    decltype(&FCIDestroy) destroy = SystemProc<decltype(&FCIDestroy)>(kCabinetLibrary, "FCIDestroy");
    bool Loaded() const { return create && addFile && flush && destroy; }
};

// Copies text with its terminator only when both fit: a 256-byte field takes at most 255
// characters.
bool Copy(char* to, std::size_t size, const std::string& text) {
    if (text.size() >= size) return false;
    std::memcpy(to, text.c_str(), text.size() + 1);
    return true;
}

bool WriteWithFci(const std::vector<PayloadFile>& files, const std::filesystem::path& folder,
                  std::uint64_t firstRoom, std::uint64_t room, int* cabinets, std::string* error) {
    FciApi api;
    if (!api.Loaded()) {
        if (error) *error = "the system's cabinet library (cabinet.dll) cannot be loaded";
        return false;
    }
    std::string folderText = folder.string();
    // FCI joins szCabPath and szCab without adding a separator, so the folder needs a trailing
    // one; an empty folder stays empty.
    if (!folderText.empty() && folderText.back() != '\\' && folderText.back() != '/') folderText += '\\';
    CCAB ccab = {};
    ccab.cb = static_cast<ULONG>(firstRoom);
    ccab.cbFolderThresh = static_cast<ULONG>(CB_MAX_DISK);
    ccab.iCab = 1;
    ccab.iDisk = 1;
    // Every cabinet of one set carries this 16-bit ID, taken from the tick count.
    ccab.setID = static_cast<USHORT>(GetTickCount() & 0xFFFF);
    if (!Copy(ccab.szCabPath, sizeof ccab.szCabPath, folderText)) {
        if (error) *error = "the output folder's path is too long for the cabinet library: " + folderText;
        return false;
    }
    // Both literals fit their fields, so these results are not checked.
    Copy(ccab.szCab, sizeof ccab.szCab, "file1.cab");
    Copy(ccab.szDisk, sizeof ccab.szDisk, "DISK1");
    SetContext set;
    set.room = room;
    for (const auto& f : files)
        if (f.attributes >= 0) set.attributes[f.source.string()] = f.attributes;
    ERF erf = {};
    HFCI fci = api.create(&erf, FilePlaced, Allocate, Release, OpenFile, ReadFile, WriteFile, CloseFile, SeekFile,
                          DeleteTemp, TempName, &ccab, &set);
    if (!fci) {
        if (error) *error = "the cabinet library cannot start: " + FciErrorText(erf);
        return false;
    }
    bool ok = true;
    for (const auto& f : files) {
        std::string source = f.source.string();
        std::string name = f.name;
        // FCIAddFile takes non-const char pointers, hence the local copies. Files go in plan
        // order, each compressed with MSZIP, and NextCabinet may be called during any add.
        if (!api.addFile(fci, &source[0], &name[0], FALSE, NextCabinet, Status, OpenSource, tcompTYPE_MSZIP)) {
            if (error) *error = "cannot add " + source + " to the cabinet: " + FciErrorText(erf);
            ok = false;
            break;
        }
    }
    // Flushing writes the last, partly filled cabinet; it is skipped once an add has failed.
    if (ok && !api.flush(fci, FALSE, NextCabinet, Status)) {
        if (error) *error = "cannot write the cabinet in " + folderText + ": " + FciErrorText(erf);
        ok = false;
    }
    // FCIDestroy runs on success and failure alike; *cabinets is set only on success.
    api.destroy(fci);
    if (ok && cabinets) *cabinets = set.cabinets;
    return ok;
}

}  // namespace

bool CanWriteCabinetSets() { return true; }

bool WriteCabinet(const std::vector<PayloadFile>& files, const std::filesystem::path& cabinet, std::string* error) {
    // FCI names the cabinet itself; the single cabinet is always file1.cab.
    if (cabinet.filename() != "file1.cab") {
        if (error) *error = "the cabinet must be named file1.cab, not " + cabinet.filename().string();
        return false;
    }
    int cabinets = 0;
    // CB_MAX_DISK for both limits lets FCI fill one cabinet as far as it can; a payload that still
    // spans more than one is refused.
    if (!WriteWithFci(files, cabinet.parent_path(), static_cast<std::uint64_t>(CB_MAX_DISK),
                      static_cast<std::uint64_t>(CB_MAX_DISK), &cabinets, error))
        return false;
    if (cabinets != 1) {
        if (error) *error = "the payload does not fit into one cabinet; build a split set";
        return false;
    }
    return true;
}

bool WriteCabinetSet(const std::vector<PayloadFile>& files, const std::filesystem::path& folder,
                     std::uint64_t firstRoom, std::uint64_t room, int* cabinets, std::string* error) {
    return WriteWithFci(files, folder, firstRoom, room, cabinets, error);
}

}  // namespace qx
