#include "setup/dialogs/splash_sound.h"

#include "setup/base/system_library.h"

#include <windows.h>
#include <mmsystem.h>

namespace qx {

bool PlaySoundFile(const std::string& path, bool loop) {
    using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    static const PlaySoundFn play = SystemProc<PlaySoundFn>("winmm.dll", "PlaySoundA");
    if (!play) return false;
    // No default sound in place of a file that cannot be played.
    DWORD flags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
    if (loop) flags |= SND_LOOP;
    return play(path.c_str(), nullptr, flags) != FALSE;
}

}  // namespace qx
