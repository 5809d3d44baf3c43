/*
 * Builds one uninstall-log line and refuses it whole when a control byte could break it.
 */
#include "setup/base/log_line.h"

namespace qx {

bool HoldsControlCharacter(const std::string& text) {
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

std::string UninstallLogLine(const std::string& key, const std::string& value) {
    // Going through c_str cuts each text at its first NUL: "a\0b" is written as "a".
    const std::string k = key.c_str();
    const std::string v = value.c_str();
    if (k.empty() || HoldsControlCharacter(k) || HoldsControlCharacter(v)) return std::string();
    return k + "=" + v + "\r\n";
}

}  // namespace qx
