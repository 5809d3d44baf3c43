/*
 * Signs each .exe and .dll a payload plan carries by running osslsigncode as a child process, then
 * points the plan at the signed copies in a staging folder. CheckSigningTool runs the tool with
 * --version to confirm it is there; SignPlannedPrograms walks the plan's entries and loose files,
 * and SignProgram prepares a password file for each signing before SignWith builds the command
 * line. RunTool gathers the child's combined output through a temporary file, and LastLine takes
 * the tool's final message from it for error texts. Under _WIN32 RunTool starts nothing, so every
 * signing there fails.
 */
#include "tools/qxpack/code_signing.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <iterator>
#include <fstream>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace qx {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

#ifndef _WIN32
// Runs the tool with these arguments (no shell between), its output and
// errors into `output`; its exit code, or -1 when it could not start.
int RunTool(const std::vector<std::string>& arguments, std::string* output) {
    // mkstemp replaces XXXXXX in place with a unique name and opens the file.
    char outputName[] = "/tmp/qxpack_sign_XXXXXX";
    const int fd = mkstemp(outputName);
    if (fd < 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and errors both go to the temporary file, and standard input reads
    // /dev/null, so the tool cannot wait for input.
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0], so the tool may be a bare name such as osslsigncode.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    close(fd);
    // The file is read back even when spawning failed, which gives empty output, and it is removed
    // on every path once mkstemp succeeded.
    std::ifstream in(outputName, std::ios::binary);
    output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unlink(outputName);
    if (spawned != 0) return -1;
    // A tool ended by a signal counts as -1, like one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#else
int RunTool(const std::vector<std::string>&, std::string* output) {
    output->assign("signing needs the native qxpack");
    return -1;
}
#endif

// Trailing line ends are dropped first, so "ok\nfailed: x\n" gives "failed: x".
std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    const std::size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

// The password as a file of its own for the tool, which then never shows on
// a command line; made readable by its owner only and removed afterwards.
class PasswordFile {
public:
    // A given password file is used as it is and never removed. Otherwise a set variable's value
    // is written to a new file named password in folder; O_EXCL makes this fail if that file
    // exists, and a short write removes it, leaving Path empty.
    PasswordFile(const SigningOptions& options, const fs::path& folder) {
        if (!options.passwordFile.empty()) {
            path_ = options.passwordFile;
            return;
        }
        const char* value = std::getenv(kSigningPasswordVariable);
        if (!value) return;
#ifndef _WIN32
        path_ = folder / "password";
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            path_.clear();
            return;
        }
        const std::string text(value);
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        if (!written) unlink(path_.c_str());
        // Only a file this object wrote is removed by the destructor.
        owned_ = written;
        if (!written) path_.clear();
#else
        (void)folder;
#endif
    }
    ~PasswordFile() {
        std::error_code ec;
        if (owned_) fs::remove(path_, ec);
    }
    PasswordFile(const PasswordFile&) = delete;
    PasswordFile& operator=(const PasswordFile&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    bool owned_ = false;
};

bool SignWith(const SigningOptions& options, const fs::path& passwordFile, const fs::path& program,
              const fs::path& signedCopy, std::string* error) {
    std::error_code ec;
    // Any old copy is removed first so the is_regular_file check sees only what this run produced.
    fs::remove(signedCopy, ec);
    std::vector<std::string> args = {options.tool, "sign", "-pkcs12", options.certificate};
    if (!passwordFile.empty()) args.insert(args.end(), {"-readpass", passwordFile.string()});
    if (!options.timestampUrl.empty()) args.insert(args.end(), {"-ts", options.timestampUrl});
    args.insert(args.end(), {"-h", "sha256", "-in", program.string(), "-out", signedCopy.string()});
    std::string output;
    const int code = RunTool(args, &output);
    // Success needs both exit code 0 and an output file; otherwise a partial copy is removed.
    if (code == 0 && fs::is_regular_file(signedCopy, ec)) return true;
    if (error) *error = "cannot sign " + program.string() + ": " + LastLine(output);
    fs::remove(signedCopy, ec);
    return false;
}

}  // namespace

bool IsSignedProgramName(const std::string& name) {
    const std::string lower = Lower(name);
    const auto endsWith = [&lower](const char* tail) {
        const std::string t(tail);
        // The strict > means a bare ".exe" is not taken, while "SETUP.EXE" is.
        return lower.size() > t.size() && lower.compare(lower.size() - t.size(), t.size(), t) == 0;
    };
    return endsWith(".exe") || endsWith(".dll");
}

bool CheckSigningTool(const SigningOptions& options, std::string* error) {
    std::string output;
    const int code = RunTool({options.tool, "--version"}, &output);
    // It names itself on the first line ("osslsigncode 2.9, using: ...").
    if (code == 0 && output.rfind("osslsigncode", 0) == 0) return true;
    if (error)
        *error = "signing needs osslsigncode (" + options.tool + " " +
                 (code < 0 ? std::string("cannot be started") : "reports something else: " + LastLine(output)) +
                 "); install it with bash tools/env/ensure-deps.sh";
    return false;
}

bool SignProgram(const SigningOptions& options, const fs::path& program, const fs::path& signedCopy,
                 std::string* error) {
    PasswordFile password(options, signedCopy.parent_path());
    // A password is set in the environment but could not be put into a file, as always under
    // _WIN32, so signing stops rather than run without it.
    if (options.passwordFile.empty() && std::getenv(kSigningPasswordVariable) && password.Path().empty()) {
        if (error) *error = "cannot pass the password to the signing tool";
        return false;
    }
    return SignWith(options, password.Path(), program, signedCopy, error);
}

bool SignPlannedPrograms(const SigningOptions& options, const fs::path& staging, PayloadPlan* plan,
                         std::string* error) {
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) {
        if (error) *error = "cannot create " + staging.string() + ": " + ec.message();
        return false;
    }
    int n = 0;
    // n runs across both lists, so copies are named 0_setup.exe, 1_a.dll and so on.
    for (std::vector<PayloadFile>* files : {&plan->entries, &plan->loose}) {
        for (PayloadFile& file : *files) {
            if (!IsSignedProgramName(file.name)) continue;
            // Numbered, so files of one name from two entries stay apart.
            const fs::path copy = staging / (std::to_string(n++) + "_" + file.name);
            // On failure, files handled earlier already point at their signed copies.
            if (!SignProgram(options, file.source, copy, error)) return false;
            file.source = copy;
        }
    }
    return true;
}

}  // namespace qx
