// qxpack: makes a package that setup can be started from, out of a plain
// package folder. See the usage text below.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/qxpack/maintenance_program.h"
#include "tools/qxpack/lint_package.h"
#include "tools/qxpack/new_package.h"
#include "tools/qxpack/package_builder.h"
#ifdef _WIN32
#include "tools/qxpack/preview_win.h"
#endif
#include "tools/qxpack/setup_program.h"
#include "tools/qxpack/shipped_programs.h"

namespace {

// Printed to stderr after each argument error, which then exits with 2; keep it in step with the
// options that main and RunNew parse.
const char* kUsage =
    "usage: qxpack [--form cabinet|diskimage|split] [--disk-size SIZE] [--reserve SIZE] [--no-lint] [--strict]\n"
    "              <plain-package-folder> <output-folder>\n"
    "       qxpack lint [--form cabinet|diskimage|split] [--strict] <plain-package-folder>\n"
    "       qxpack new <folder> --name \"<product>\" --maker \"<maker>\"\n"
    "  Encrypts setup.inf and data.inf of the plain folder into setup.nsx and data.nsx,\n"
    "  packs the payload and copies every other file and folder into the output folder.\n"
    "\n"
    "  The payload: the file of data.inf entry i whose source line ends in the name N is\n"
    "  payload/F<i>_N or else payload/N in the plain folder. Empty-folder entries\n"
    "  (rcsemptyfolder) and downloads (http://, ftp://) need no file. Every other file at\n"
    "  the top of payload/ travels under its own name, and so do the licence and read-me\n"
    "  texts named by DIALOGLIST CT0 and CT2 (from payload/ or the plain folder).\n"
    "\n"
    "  --form cabinet    file1.cab (MSZIP) beside setup, unpacked into the work folder at\n"
    "                    start; entries named F<i>_N.\n"
    "  --form diskimage  DiskImage1/ beside setup holding F<i>_N and the loose files.\n"
    "  --form split      a set of cabinets over disks: <output>/Disk1 is the first disk\n"
    "                    (the package, file1.cab and DiskImage1/ with the loose files),\n"
    "                    <output>/Disk2/file2.cab and so on. setup unpacks the set into the\n"
    "                    installation folder, entries named N, and asks for each disk in the\n"
    "                    drive of the first. Needs --disk-size and setup.inf BUILDING\n"
    "                    CURRENTBUILD=Split Files; only the Windows build (qxpack.exe, under\n"
    "                    Wine) writes split sets.\n"
    "  Without --form: CURRENTBUILD=Split Files gives split, Disk Image gives diskimage,\n"
    "  anything else cabinet.\n"
    "  --disk-size SIZE  bytes per disk, with k, M or G for 1024, 1024^2, 1024^3 (1440k).\n"
    "  --reserve SIZE    room kept free on the first disk for setup.exe (default 0).\n"
    "  --maintenance-program FILE\n"
    "                    the qxexec.exe every package ships (the installation copies it into the\n"
    "                    Windows folder to remove or modify the product later); without it, a\n"
    "                    qxexec.exe in payload/ travels, else the one built with qxpack, else a\n"
    "                    warning says the product will not be removable.\n"
    "  --setup-program FILE\n"
    "                    the setup.exe put beside the scripts, so the output folder is the whole\n"
    "                    package; without it, a setup.exe at the top of the plain folder, else the one\n"
    "                    built with qxpack. qxpack says which programs it used.\n"
    "  --sign CERT.pfx   signs setup.exe, qxexec.exe and every .exe and .dll of the payload\n"
    "                    before packing (with osslsigncode); the password is the first line\n"
    "                    of --sign-password-file FILE, else $QXPACK_SIGN_PASSWORD.\n"
    "  --timestamp URL   with --sign: an RFC 3161 time-stamp server to countersign.\n"
    "\n"
    "  Before building, the package checker reads the plain folder as setup will and\n"
    "  prints one line per problem (file:line: error|warning: text); errors stop the\n"
    "  build. --no-lint skips it; --strict makes warnings errors. qxpack lint only\n"
    "  checks, and exits 1 on errors.\n"
    "\n"
    "  qxpack new makes a plain package folder to start from (a new folder): the\n"
    "  standard pages, a fresh product code, a neutral theme, English texts, a\n"
    "  placeholder licence and one sample file; payload/readme.txt says what goes where.\n"
    "\n"
    "  qxpack preview <plain-package-folder> <output-folder> builds the package in preview\n"
    "  mode (the run changes nothing), walks every page once per language file and writes a\n"
    "  PNG of each and index.html; only the Windows build (qxpack.exe, under Wine) walks.\n";

// Takes the argument after argv[*i] as the option's value and moves *i onto it, so the caller's
// loop then steps past the value; false when the option is the last argument, e.g. argv {qxpack,
// --form} with *i = 1 gives false and leaves *i and *value unchanged.
bool TakeValue(int argc, char** argv, int* i, std::string* value) {
    if (*i + 1 >= argc) return false;
    *value = argv[++*i];
    return true;
}

// Lint mode forwards only the form and the strict flag, so size, reserve and program options
// parsed by main have no effect here. Each finding is formatted against the folder and printed on
// stdout, followed by a count line; the exit code is 1 when the report counts any error, else 0,
// whatever the number of warnings.
int RunLint(const std::string& folder, qx::PayloadForm form, bool strict) {
    qx::lint::Options options;
    options.form = form;
    options.strict = strict;
    const qx::lint::Report report = qx::lint::LintFolder(folder, options);
    for (const auto& f : report.Findings()) std::printf("%s\n", qx::lint::FormatFinding(f, folder).c_str());
    std::printf("qxpack lint: %d error(s), %d warning(s)\n", report.Errors(), report.Warnings());
    return report.Errors() > 0 ? 1 : 0;
}

// Parses argv from index 2, past the word new: --name and --maker each take the next argument, any
// other argument starting with -- is refused, the first plain argument is the folder, and a second
// plain argument is a usage error. Exit 2 for argument errors, 1 when the package cannot be
// written, 0 after printing the next steps.
int RunNew(int argc, char** argv) {
    std::string folder, name, maker;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--name" || arg == "--maker") {
            // The pointer picks which string receives the value; a repeated --name simply
            // overwrites the earlier one.
            if (!TakeValue(argc, argv, &i, arg == "--name" ? &name : &maker)) {
                std::fprintf(stderr, "qxpack: %s takes a name\n%s", arg.c_str(), kUsage);
                return 2;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "qxpack: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else if (folder.empty()) {
            folder = arg;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // Empty here means missing or given as an empty string; a name of only blanks passes this test
    // and is refused later, because NewPackageFiles trims it before checking.
    if (folder.empty() || name.empty() || maker.empty()) {
        std::fprintf(stderr, "qxpack: new needs a folder, --name and --maker\n%s", kUsage);
        return 2;
    }
    std::string error;
    if (!qx::WriteNewPackage(folder, name, maker, &error)) {
        std::fprintf(stderr, "qxpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("qxpack: new package in %s\n"
                "  put the product's files into %s/payload/ and list them in %s/data.inf\n"
                "  (%s/payload/readme.txt says how), then build with: qxpack %s <output-folder>\n",
                folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str());
    return 0;
}

// Accepts exactly qxpack preview <plain-folder> <output-folder>, with no options. Only a Windows
// build walks the pages; elsewhere the command prints where to run it and exits 2, as for a usage
// error.
int RunPreviewCommand(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
#ifdef _WIN32
    qx::PackageBuildOptions programs;
    // No program can be named on this command line, so the ones located beside argv[0] are the
    // only programs passed to the preview.
    programs.maintenanceProgramFallback = qx::ProgramBuiltBeside(argv[0], qx::kMaintenanceProgramName, "qxexec", "");
    programs.setupProgramFallback = qx::ProgramBuiltBeside(argv[0], qx::kSetupProgramName, "setup", "");
    std::string message;
    // RunPreview's return value becomes the exit code unchanged, and its message is printed
    // whether or not it succeeded.
    const int code = qx::RunPreview(argv[2], argv[3], programs, &message);
    std::printf("qxpack preview: %s\n", message.c_str());
    return code;
#else
    std::fprintf(stderr, "qxpack: the preview walks setup's windows, which only the Windows build does: run "
                         "qxpack.exe preview under Wine (tools/env/wine-run.sh)\n");
    return 2;
#endif
}

}  // namespace

// new and preview have their own parsers and are dispatched first; lint reuses the build parser
// starting at index 2, and any other first word is read as the start of a build command line.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "new") == 0) return RunNew(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "preview") == 0) return RunPreviewCommand(argc, argv);
    qx::PackageBuildOptions options;
    std::vector<std::string> folders;
    // In lint mode, --no-lint and the signing options do not match their branches and fall into
    // the unknown-option branch, so they end the run with exit 2.
    const bool lintOnly = argc > 1 && std::strcmp(argv[1], "lint") == 0;
    for (int i = lintOnly ? 2 : 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        if (arg == "--no-lint" && !lintOnly) {
            options.lint = false;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--form") {
            // A missing value and an unknown form name get the same message and exit 2.
            if (!TakeValue(argc, argv, &i, &value) || !qx::ParsePayloadForm(value, &options.form)) {
                std::fprintf(stderr, "qxpack: --form takes cabinet, diskimage or split\n%s", kUsage);
                return 2;
            }
        } else if (arg == "--disk-size" || arg == "--reserve") {
            // One branch serves both size options; the pointer decides which field ParseByteSize
            // fills, and the same message covers both.
            std::uint64_t* target = arg == "--disk-size" ? &options.diskSize : &options.firstDiskReserve;
            if (!TakeValue(argc, argv, &i, &value) || !qx::ParseByteSize(value, target)) {
                std::fprintf(stderr, "qxpack: %s takes a size such as 1457664, 1440k or 650M\n%s", arg.c_str(), kUsage);
                return 2;
            }
        } else if (arg == "--maintenance-program") {
            if (!TakeValue(argc, argv, &i, &options.maintenanceProgram)) {
                std::fprintf(stderr, "qxpack: --maintenance-program takes the path of qxexec.exe\n%s", kUsage);
                return 2;
            }
        } else if ((arg == "--sign" || arg == "--sign-password-file" || arg == "--timestamp") && !lintOnly) {
            std::string* target = arg == "--sign"                 ? &options.signing.certificate
                                  : arg == "--sign-password-file" ? &options.signing.passwordFile
                                                                  : &options.signing.timestampUrl;
            if (!TakeValue(argc, argv, &i, target)) {
                std::fprintf(stderr, "qxpack: %s takes a value\n%s", arg.c_str(), kUsage);
                return 2;
            }
        } else if (arg == "--setup-program") {
            if (!TakeValue(argc, argv, &i, &options.setupProgram)) {
                std::fprintf(stderr, "qxpack: --setup-program takes the path of setup.exe\n%s", kUsage);
                return 2;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "qxpack: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else {
            folders.push_back(arg);
        }
    }
    // Lint takes one folder and a build takes two, input then output; e.g. qxpack lint a b prints
    // the usage and exits 2.
    if (folders.size() != (lintOnly ? 1u : 2u)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // The fallbacks are looked up only after the arguments are accepted, and even for lint, whose
    // RunLint call does not receive them.
    options.maintenanceProgramFallback =
        qx::ProgramBuiltBeside(argv[0], qx::kMaintenanceProgramName, "qxexec", QXPACK_WINDOWS_BUILD);
    options.setupProgramFallback = qx::ProgramBuiltBeside(argv[0], qx::kSetupProgramName, "setup", QXPACK_WINDOWS_BUILD);
    if (lintOnly) return RunLint(folders[0], options.form, options.strict);
    options.inputFolder = folders[0];
    options.outputFolder = folders[1];
    std::string error;
    qx::PackageBuildResult result;
    // On failure only the error is printed, with exit 1; the lint lines and warnings held in
    // result are printed only after a successful build.
    if (!qx::BuildPackage(options, &error, &result)) {
        std::fprintf(stderr, "qxpack: %s\n", error.c_str());
        return 1;
    }
    // Diagnostics go to stderr and the summary to stdout, so the summary can be captured alone;
    // each program line appears only when the builder reports the file it used.
    for (const auto& line : result.lintLines) std::fprintf(stderr, "%s\n", line.c_str());
    for (const auto& w : result.warnings) std::fprintf(stderr, "qxpack: warning: %s\n", w.c_str());
    if (!result.setupProgram.empty()) std::printf("qxpack: setup program: %s\n", result.setupProgram.c_str());
    if (!result.maintenanceProgram.empty())
        std::printf("qxpack: maintenance program: %s\n", result.maintenanceProgram.c_str());
    std::printf("qxpack: package written to %s (%s, %d payload files, %d loose files", result.packageFolder.c_str(),
                qx::PayloadFormName(result.form), result.payloadFiles, result.looseFiles);
    // The disk count is added only for split sets, e.g. "(<form>, 12 payload files, 3 loose files,
    // 2 disks)".
    if (result.form == qx::PayloadForm::Split) std::printf(", %d disks", result.disks);
    std::printf(")\n");
    return 0;
}
