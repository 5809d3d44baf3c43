#include "setup/controller/process_launch.h"

#include "setup/base/file_system.h"
#include "setup/base/log_line.h"
#include "setup/base/unique_handle.h"
#include "setup/controller/command_line_rules.h"
#include "setup/dialogs/trace.h"

#include <shellapi.h>

#include <vector>

namespace qx {

namespace {

// The process of the program named by its full path; false (traced) when the
// program or its parameters are refused, or the process could not be made.
// No handle is inherited.
bool CreateNamedProcess(const std::string& program, const std::string& parameters, DWORD flags, int show,
                        PROCESS_INFORMATION* info) {
    if (!MayStartProgram(program, parameters) || program.size() > 255) {
        Trace("not started, no full path or a control character: " + program);
        return false;
    }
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
    if (show >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    return CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                          &startup, info) != FALSE;
}

std::string InFolder(UINT (WINAPI* folderOf)(LPSTR, UINT), const std::string& name) {
    char folder[MAX_PATH];
    const UINT n = folderOf(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    return ProgramIn(std::string(folder, n), name);
}

}  // namespace

std::string SystemProgram(const std::string& name) { return InFolder(GetSystemDirectoryA, name); }

std::string WindowsProgram(const std::string& name) { return InFolder(GetWindowsDirectoryA, name); }

bool StartProgramAndWait(const std::string& program, const std::string& parameters) {
    PROCESS_INFORMATION info = {};
    if (!CreateNamedProcess(program, parameters, DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, -1, &info)) return false;
    unique_kernel_handle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    return true;
}

bool StartProgram(const std::string& program, const std::string& parameters, int show) {
    PROCESS_INFORMATION info = {};
    if (!CreateNamedProcess(program, parameters, NORMAL_PRIORITY_CLASS | CREATE_DEFAULT_ERROR_MODE, show, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

void ShellOpen(const std::string& target, const std::string& parameters, int show) {
    if (!IsShellTarget(target) || HoldsControlCharacter(parameters)) {
        Trace("not opened, neither a full path nor a web address: " + target);
        return;
    }
    // The shell starts the folder window's program by its bare name, so
    // the one beside setup.exe would be found first.
    if (!IsWebAddress(target) && FolderExists(target)) {
        StartProgram(WindowsProgram("explorer.exe"), "\"" + target + "\"", show);
        return;
    }
    ShellExecuteA(nullptr, nullptr, target.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr, show);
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
