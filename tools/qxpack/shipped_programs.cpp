#include "tools/qxpack/shipped_programs.h"

#include <system_error>

namespace fs = std::filesystem;

namespace qx {

std::string ProgramBuiltBeside(const fs::path& builderProgram, const std::string& name, const std::string& buildSub,
                               const std::string& windowsBuild) {
    std::error_code ec;
    // A builder started from the search path gives no folder of its own;
    // nothing is then looked for relative to the working folder.
    const fs::path here = builderProgram.parent_path();
    const fs::path candidates[] = {
        here.empty() ? fs::path() : here / name,
        here.empty() ? fs::path() : fs::absolute(here, ec).parent_path().parent_path() / buildSub / name,
        windowsBuild.empty() ? fs::path() : fs::path(windowsBuild) / buildSub / name,
    };
    for (const fs::path& c : candidates)
        if (!c.empty() && fs::is_regular_file(c, ec)) return fs::absolute(c, ec).lexically_normal().string();
    return std::string();
}

}  // namespace qx
