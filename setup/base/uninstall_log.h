// Where a step that changes the machine records the change for the
// maintenance program: one key=value line per change, in the order made.
// The engine is the writer; the cabinet extraction of split packages logs
// through it without knowing the engine.
#pragma once
#include <string>

namespace qx {

class IUninstallLog {
public:
    virtual ~IUninstallLog() = default;
    virtual void WriteLog(const std::string& key, const std::string& value) = 0;
    // Called before a file is written over: the writer keeps what was there,
    // so a run that does not end well can give it back. False when that is
    // not possible; the file must then stay as it is.
    virtual bool BackUpBeforeReplace(const std::string& /*path*/) { return true; }
};

}  // namespace qx
