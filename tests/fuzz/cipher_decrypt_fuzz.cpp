// The cipher's decrypt path over any file: the first byte picks the key
// set-up (the package key, or another block size, key length and chaining
// mode), the rest is the encrypted file. A file that cannot be decrypted
// must end in the cipher's error, never in a fault.
#include "setup/payload/file_crypt_error.h"
#include "setup/payload/package_key.h"
#include "setup/payload/rijndael_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string ScratchPath(const char* what) {
    return "/tmp/qx_cipher_fuzz_" + std::to_string(getpid()) + "_" + what;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string in = ScratchPath("in"), out = ScratchPath("out");
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    } else {
        return 0;
    }
    CRijndaelFILE cipher;
    static const int kSizes[] = {16, 24, 32};
    try {
        if (choice < 128) {
            package_key::SetPackageKey(cipher);
        } else {
            const unsigned char chain[32] = {1, 2, 3};
            cipher.SetKey("fuzzing key", 11, chain, kSizes[choice % 3], kSizes[(choice / 3) % 3],
                          (choice / 9) % 3, (choice / 27) % 3);
        }
        cipher.DecryptToFile(in.c_str(), out.c_str());
    } catch (const FileCryptError&) {
        // A damaged or foreign file: the error setup reports.
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
