#include "setup/controller/process_launch.h"

#include "setup/base/unique_handle.h"
#include "setup/controller/command_line_rules.h"

#include <shellapi.h>

#include <vector>

namespace qx {

bool StartProgramAndWait(const std::string& program, const std::string& parameters) {
    if (program.empty() || program.size() > 255) return false;
    // The command line begins with the program's own name, as every program
    // reads it: given the parameters alone, the program took its first
    // parameter for its name (the upgrade's " \"/S\" <ProductCode>", which
    // begins with the blank that follows a name, reached the maintenance
    // program as a name and a code without a switch). It must be writable.
    const std::string line = CommandLineFor(program, parameters);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info))
        return false;
    unique_kernel_handle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    return true;
}

void ShellOpen(const std::string& target, const std::string& parameters) {
    ShellExecuteA(nullptr, nullptr, target.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                  SW_SHOWDEFAULT);
}

int CallLibraryProcedure(const std::string& library, const std::string& procedure, const std::string& installDir) {
    // The package's own library, by the full path the script gives; its own
    // folder is searched for what it needs, the program's folder is not.
    unique_module module(LoadLibraryExA(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module) return -1;
    using Procedure = int(WINAPI*)(char*);
    auto call = reinterpret_cast<Procedure>(reinterpret_cast<void*>(GetProcAddress(module.get(), procedure.c_str())));
    if (!call) return -1;
    // A longer folder is cut to what the buffer holds; the procedure may write
    // up to its end.
    std::vector<char> buffer(255, '\0');
    installDir.copy(buffer.data(), buffer.size() - 1);
    return call(buffer.data());
}

}  // namespace qx
