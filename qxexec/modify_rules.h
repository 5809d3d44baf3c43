// Whether Modify may start the setup program the installation ran from. That
// folder is often a downloads folder or a share that others can write to,
// and whoever chooses Modify runs the program with an administrator's
// rights; so the program must be the very one the installation ran (its
// SHA-256 recorded beside InstallSource), found by a full path.
#pragma once
#include <string>

namespace qx {

enum class ModifyState {
    kReady,       // the recorded setup program is there
    kForbidden,   // the entry says NoModify, or names no folder
    kGone,        // no setup program in that folder any more
    kUnproven,    // a relative folder, no recorded digest, or another program
};

struct ModifyFacts {
    bool noModify = false;
    std::string installSource;  // as the entry names it
    std::string setupPath;      // the setup program in that folder
    bool setupThere = false;
    std::string recordedHex;    // the entry's digest, 64 hexadecimal digits
    std::string digest;         // the program's own 32 bytes (empty: not read)
};

// The setup program Modify looks for in the entry's folder.
std::string ModifySetupPath(const std::string& installSource);

ModifyState DecideModify(const ModifyFacts& facts);

}  // namespace qx
