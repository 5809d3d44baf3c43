#include "setup/payload/cabinet_io.h"

#include <fcntl.h>

#include <atomic>
#include <cstring>
#include <new>

namespace qx::cabinet_io {

namespace {

// Large enough that a file is written in a few calls, small enough that
// memory stays flat whatever the payload's size.
constexpr std::size_t kBufferSize = 1 << 20;

// The library has one file open for writing at a time, so one block serves
// every file in turn. A fresh block for each file, cleared on allocation,
// cost a page fault per 4 KiB touched: for a payload of 2,000 files that was
// 2 GiB of clearing and four fifths of the extraction's time.
std::atomic<char*> g_SpareBuffer{nullptr};

char* TakeBuffer() {
    if (char* spare = g_SpareBuffer.exchange(nullptr)) return spare;
    return new (std::nothrow) char[kBufferSize];
}

void GiveBack(char* block) {
    if (!block) return;
    char* none = nullptr;
    if (!g_SpareBuffer.compare_exchange_strong(none, block)) delete[] block;
}

struct BufferedFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool writing = false;
    char* buffer = nullptr;  // kBufferSize bytes once needed; uninitialised
    // Reading: buffer holds [bufferStart, bufferStart + filled) of the file.
    // Writing: buffer holds `filled` bytes not yet written at the handle's position.
    LONGLONG bufferStart = 0;
    std::size_t filled = 0;
    LONGLONG position = 0;  // where the caller stands
    // A destination written in one pass: a failed write marks the file and
    // drops the rest of its bytes instead of stopping the library, which
    // would end the walk of every entry after it.
    bool tolerant = false;
    bool failed = false;

    BufferedFile() = default;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;
    ~BufferedFile() { GiveBack(buffer); }
};

BufferedFile* FileOf(INT_PTR hf) { return reinterpret_cast<BufferedFile*>(hf); }

bool SetPosition(HANDLE h, LONGLONG at) {
    LARGE_INTEGER li;
    li.QuadPart = at;
    return SetFilePointerEx(h, li, nullptr, FILE_BEGIN) != 0;
}

bool Flush(BufferedFile* f) {
    std::size_t done = 0;
    while (done < f->filled) {
        DWORD wrote = 0;
        if (!WriteFile(f->handle, f->buffer + done, static_cast<DWORD>(f->filled - done), &wrote, nullptr) ||
            wrote == 0)
            return false;
        done += wrote;
    }
    f->filled = 0;
    return true;
}

INT_PTR Wrap(HANDLE h, bool writing) {
    if (h == INVALID_HANDLE_VALUE) return -1;
    BufferedFile* f = new (std::nothrow) BufferedFile;
    if (!f) {
        CloseHandle(h);
        return -1;
    }
    f->handle = h;
    f->writing = writing;
    return reinterpret_cast<INT_PTR>(f);
}

bool EnsureBuffer(BufferedFile* f) {
    if (!f->buffer) f->buffer = TakeBuffer();
    return f->buffer != nullptr;
}

UINT ReadDirect(BufferedFile* f, char* out, UINT cb) {
    if (!SetPosition(f->handle, f->position)) return static_cast<UINT>(-1);
    DWORD got = 0;
    if (!ReadFile(f->handle, out, cb, &got, nullptr)) return static_cast<UINT>(-1);
    f->position += got;
    return got;
}

}  // namespace

FNALLOC(Allocate) { return ::operator new(cb, std::nothrow); }

FNFREE(Release) { ::operator delete(pv); }

FNOPEN(Open) {
    // The library opens cabinets to read; it opens nothing else for MSZIP,
    // but the write modes are served all the same.
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    bool writing = false;
    if (oflag & (_O_WRONLY | _O_RDWR)) {
        access = (oflag & _O_RDWR) ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
        writing = true;
        if (oflag & _O_CREAT) disposition = (oflag & _O_EXCL) ? CREATE_NEW : (oflag & _O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
        else if (oflag & _O_TRUNC) disposition = TRUNCATE_EXISTING;
    }
    HANDLE h = CreateFileA(pszFile, access, FILE_SHARE_READ, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return Wrap(h, writing);
}

FNREAD(Read) {
    BufferedFile* f = FileOf(hf);
    char* out = static_cast<char*>(pv);
    if (f->writing) {
        if (!Flush(f)) return static_cast<UINT>(-1);
        return ReadDirect(f, out, cb);
    }
    UINT total = 0;
    while (cb > 0) {
        const LONGLONG end = f->bufferStart + static_cast<LONGLONG>(f->filled);
        if (f->position >= f->bufferStart && f->position < end) {
            std::size_t n = static_cast<std::size_t>(end - f->position);
            if (n > cb) n = cb;
            std::memcpy(out, f->buffer + (f->position - f->bufferStart), n);
            out += n;
            cb -= static_cast<UINT>(n);
            total += static_cast<UINT>(n);
            f->position += static_cast<LONGLONG>(n);
            continue;
        }
        if (cb >= kBufferSize || !EnsureBuffer(f)) {
            UINT got = ReadDirect(f, out, cb);
            if (got == static_cast<UINT>(-1)) return total ? total : got;
            return total + got;
        }
        if (!SetPosition(f->handle, f->position)) return total ? total : static_cast<UINT>(-1);
        DWORD got = 0;
        if (!ReadFile(f->handle, f->buffer, static_cast<DWORD>(kBufferSize), &got, nullptr))
            return total ? total : static_cast<UINT>(-1);
        f->bufferStart = f->position;
        f->filled = got;
        if (got == 0) break;  // end of file
    }
    return total;
}

namespace {

UINT WriteBuffered(BufferedFile* f, const char* in, UINT cb) {
    if (f->filled + cb > kBufferSize || !EnsureBuffer(f)) {
        if (!Flush(f)) return static_cast<UINT>(-1);
    }
    if (cb >= kBufferSize || !f->buffer) {
        DWORD wrote = 0;
        if (!WriteFile(f->handle, in, cb, &wrote, nullptr) || wrote != cb) return static_cast<UINT>(-1);
    } else {
        std::memcpy(f->buffer + f->filled, in, cb);
        f->filled += cb;
    }
    f->position += cb;
    return cb;
}

}  // namespace

FNWRITE(Write) {
    BufferedFile* f = FileOf(hf);
    if (!f->writing) return static_cast<UINT>(-1);
    if (f->failed) return cb;
    const UINT wrote = WriteBuffered(f, static_cast<const char*>(pv), cb);
    if (wrote == static_cast<UINT>(-1) && f->tolerant) {
        f->failed = true;
        return cb;
    }
    return wrote;
}

FNCLOSE(Close) {
    // Wine's cabinet library, stopped by a next-cabinet notification that
    // answers -1 (a silent run's or a cancelled disk prompt), closes a handle
    // it never opened: that handle is no file of ours.
    if (hf == 0 || hf == -1) return -1;
    BufferedFile* f = FileOf(hf);
    bool ok = !f->writing || Flush(f);
    ok = CloseHandle(f->handle) && ok;
    delete f;
    return ok ? 0 : -1;
}

FNSEEK(Seek) {
    BufferedFile* f = FileOf(hf);
    if (f->writing && !Flush(f)) return -1;
    LONGLONG target = 0;
    switch (seektype) {
    case SEEK_SET:
        target = dist;
        break;
    case SEEK_CUR:
        target = f->position + dist;
        break;
    case SEEK_END: {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(f->handle, &size)) return -1;
        target = size.QuadPart + dist;
        break;
    }
    default:
        return -1;
    }
    if (target < 0 || target > 0x7FFFFFFF) return -1;
    // A writer's position is the handle's; a reader's is ours alone.
    if (f->writing && !SetPosition(f->handle, target)) return -1;
    f->position = target;
    return static_cast<__LONG32>(target);
}

INT_PTR OpenForExtraction(const std::string& path, bool createNew) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    if (createNew) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, flags, nullptr);
        return h == INVALID_HANDLE_VALUE ? -1 : Wrap(h, true);
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, flags, nullptr);
    DWORD opened = GetLastError();
    if (h == INVALID_HANDLE_VALUE && opened == ERROR_ACCESS_DENIED) {
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) {
            h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, flags, nullptr);
            opened = GetLastError();
        }
    }
    if (h == INVALID_HANDLE_VALUE) return -1;
    // OPEN_ALWAYS rather than CREATE_ALWAYS: the latter refuses an existing
    // hidden or system file. The old content is cut here instead, and only
    // when there was an old file: under Wine on ext4 a cut, even of a file
    // just made, has the file system write the file out when it is closed,
    // so the work folder's files were slow to write and slow to delete
    // (2,000 files of 200 MiB: 5 s to delete instead of a quarter second).
    if (opened == ERROR_ALREADY_EXISTS && !SetEndOfFile(h)) {
        CloseHandle(h);
        return -1;
    }
    return Wrap(h, true);
}

INT_PTR OpenDestination(const std::string& path, bool onlyNew, bool* madeNew) {
    *madeNew = false;
    // A link put where the file goes is not followed: it is written over as
    // a file of its own. The file is new, or emptied: its old content is in
    // the rollback backup by now.
    // Shared for deletion: a walk the library stops with the file open can
    // still remove what was written of it.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           onlyNew ? CREATE_NEW : OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    // Only an existing file is cut: a cut of a new one costs a write-out
    // under Wine when it is closed (see OpenForExtraction).
    *madeNew = onlyNew || GetLastError() != ERROR_ALREADY_EXISTS;
    if (!*madeNew && !SetEndOfFile(h)) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        SetLastError(error);
        return -1;
    }
    const INT_PTR file = Wrap(h, true);
    if (file != -1) FileOf(file)->tolerant = true;
    return file;
}

bool CloseExtracted(INT_PTR file, const FILETIME* time) {
    BufferedFile* f = FileOf(file);
    bool ok = !f->failed && Flush(f);
    if (ok && time) SetFileTime(f->handle, time, nullptr, time);
    ok = CloseHandle(f->handle) && ok;
    delete f;
    return ok;
}

void ReleaseSpareBuffer() { delete[] g_SpareBuffer.exchange(nullptr); }

}  // namespace qx::cabinet_io
