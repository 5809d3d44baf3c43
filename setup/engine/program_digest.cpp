/*
 * Hashes the running executable, either on a worker thread started once or on the caller's thread.
 * DigestOfThisProgram waits for the worker to end before it reads the stored result.
 */
#include "setup/engine/program_digest.h"

#include "setup/base/file_digest_win.h"
#include "setup/base/unique_handle.h"
#include "setup/payload/sha256_sum.h"

#include <windows.h>

namespace qx {

namespace {

// Only the worker thread writes this, and it is read only after that thread has ended.
std::string g_Digest;
HANDLE g_Worker = nullptr;

std::string WorkOutDigest() {
    char path[MAX_PATH * 2] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result equal to the buffer size means a truncated name, so no digest is given rather than
    // hashing some other path.
    if (n == 0 || n >= sizeof path) return std::string();
    unique_file_handle file(OpenForDigest(path));
    if (!file) return std::string();
    const std::string digest = DigestOfOpenFile(file.get());
    return digest.empty() ? std::string() : Sha256Hex(digest);
}

DWORD WINAPI DigestWorker(LPVOID) {
    g_Digest = WorkOutDigest();
    return 0;
}

}  // namespace

void StartDigestOfThisProgram() {
    if (g_Worker) return;
    // If CreateThread fails, g_Worker stays null: DigestOfThisProgram then does the work itself,
    // and a later call here tries again.
    g_Worker = CreateThread(nullptr, 0, DigestWorker, nullptr, 0, nullptr);
}

std::string DigestOfThisProgram() {
    if (!g_Worker) return WorkOutDigest();
    // The thread's end is the one moment g_Digest is written; it is read
    // only after it.
    WaitForSingleObject(g_Worker, INFINITE);
    return g_Digest;
}

}  // namespace qx
