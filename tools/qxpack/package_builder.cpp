/*
 * Turns a plain package folder into the folder setup starts from. BuildPackage first runs every
 * check that can refuse the build: folders, checker, scripts, payload form, web digests, file
 * list, payload plan, both programs, cabinet limits and signing tool. Only then does it write: it
 * prepares the output, signs into a staging folder, clears stale payload, copies the unchanged
 * files, places setup.exe, encrypts both scripts and writes the payload. The helpers above each do
 * one of these steps and report failure through *error.
 */
#include "tools/qxpack/package_builder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "setup/base/ini_text.h"
#include "setup/payload/file_crypt_error.h"
#include "tools/qxpack/cabinet_writer.h"
#include "tools/qxpack/file_list.h"
#include "tools/qxpack/maintenance_program.h"
#include "tools/qxpack/lint_package.h"
#include "tools/qxpack/package_copy.h"
#include "tools/qxpack/package_folders.h"
#include "tools/qxpack/payload_output.h"
#include "tools/qxpack/payload_plan.h"
#include "tools/qxpack/setup_program.h"
#include "tools/qxpack/web_hashes.h"

namespace fs = std::filesystem;

namespace qx {

namespace {

// Reads raw bytes with no newline translation; *text is replaced only when the file opens.
bool ReadWhole(const fs::path& path, std::string* text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The checker's findings go to the result; errors stop the build with all of
// them in the message.
bool LintBeforeBuilding(const PackageBuildOptions& options, std::string* error, PackageBuildResult* result) {
    // Every finding is formatted first, so an error message also carries the warnings; lintLines
    // is filled only when the build goes on.
    lint::Options lintOptions;
    lintOptions.form = options.form;
    lintOptions.strict = options.strict;
    const lint::Report report = lint::LintFolder(options.inputFolder, lintOptions);
    std::vector<std::string> lines;
    for (const auto& f : report.Findings()) lines.push_back(lint::FormatFinding(f, options.inputFolder));
    if (report.Errors() > 0) {
        if (error) {
            *error = "the package checker found " + std::to_string(report.Errors()) +
                     " error(s); mend them, or build anyway with --no-lint:";
            for (const auto& line : lines) *error += "\n" + line;
        }
        return false;
    }
    if (result) result->lintLines = lines;
    return true;
}

// The list with the digests goes through a plain file of its own in the
// output folder, which is gone again once it is encrypted.
bool EncryptFilledList(const std::string& list, const fs::path& package, std::string* error) {
    const fs::path plain = package / "data.inf.filled";
    {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        if (!(out << list) || !out.flush()) {
            if (error) *error = "cannot write " + plain.string();
            return false;
        }
    }
    // Declared only after the write succeeded, so its destructor removes the plain list on the
    // normal return and also when EncryptScript throws FileCryptError, which the caller catches.
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } remove{plain};
    EncryptScript(plain.string(), (package / kEncryptedDataScript).string());
    return true;
}

// setup.exe beside the scripts: the chosen one (copied with the plain
// folder's files when it lies there); signed when the package is. Placed
// after the plain folder's files, so a given program replaces a setup.exe
// the plain folder carries.
bool PlaceSetupProgram(const std::string& chosen, bool inPlainFolder, const SigningOptions& signing,
                       const fs::path& staging, const fs::path& package, std::string* error) {
    // An empty choice means no setup.exe; BuildPackage has already queued a warning for it.
    if (chosen.empty()) return true;
    const fs::path target = package / kSetupProgramName;
    std::error_code ec;
    if (signing.certificate.empty()) {
        // Without a certificate, a chosen program lying in the plain folder was already copied by
        // CopyPackageFiles, so nothing more is needed.
        if (inPlainFolder) return true;
        fs::copy_file(chosen, target, fs::copy_options::overwrite_existing, ec);
    } else {
        // The signed copy is made in staging, and overwrite_existing lets it replace an unsigned
        // setup.exe copied from the plain folder.
        const fs::path signedCopy = staging / kSetupProgramName;
        if (!SignProgram(signing, chosen, signedCopy, error)) return false;
        fs::copy_file(signedCopy, target, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        if (error) *error = "cannot write " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool IsMaintenanceProgramName(const std::string& name) {
    // Each character of name is lowered and compared with kMaintenanceProgramName as it stands, so
    // only the given name's case is ignored.
    const std::string expected = kMaintenanceProgramName;
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != expected[i]) return false;
    return true;
}

}  // namespace

// Everything that can be refused is checked before anything is written:
// both folders, the scripts, the file list and every payload file.
bool BuildPackage(const PackageBuildOptions& options, std::string* error, PackageBuildResult* result) {
    const fs::path input(options.inputFolder);
    const fs::path output(options.outputFolder);
    if (options.inputFolder.empty() || options.outputFolder.empty()) {
        if (error) *error = "both an input folder and an output folder are needed";
        return false;
    }
    if (!CheckInputFolder(input, error)) return false;
    if (options.lint && !LintBeforeBuilding(options, error, result)) return false;

    std::string scriptText, listText;
    if (!ReadWhole(input / kPlainScript, &scriptText, error) || !ReadWhole(input / kPlainDataScript, &listText, error))
        return false;
    const IniText script(scriptText);
    PayloadForm form = PayloadForm::FromScript;
    if (!ResolvePayloadForm(options.form, script.Read("BUILDING", "CURRENTBUILD"), &form, error)) return false;
    std::error_code ec;
    if (form == PayloadForm::Cabinet && fs::exists(input / kDiskImageFolder, ec)) {
        if (error)
            *error = "the plain folder has a DiskImage1 folder, and setup ignores file1.cab when DiskImage1 lies "
                     "beside it; build with --form diskimage, or move its files into payload\\";
        return false;
    }
    // A split set needs a diskSize above zero here; WriteSplitSet later refuses sizes below
    // kMinimumCabinetRoom as well.
    if (form == PayloadForm::Split && options.diskSize == 0) {
        if (error) *error = "a split set needs the size of a disk (--disk-size)";
        return false;
    }
    WebHashFill webHashes;
    // Web-copy digests are filled into the list text first, and the file list is parsed from that
    // filled text, not from data.inf as read.
    if (!FillWebHashes(listText, input / kWebCopiesFolder, &webHashes, error)) return false;
    std::vector<FileListEntry> list;
    if (!ReadFileList(webHashes.list, &list, error)) return false;
    PayloadPlan plan;
    if (!PlanPayload(input, list, form, script, &plan, error)) return false;
    // The checker reports the plan's own warnings; the maintenance program's
    // is the builder's alone.
    const std::size_t planWarnings = options.lint ? plan.warnings.size() : 0;
    // Warnings added from here on (the maintenance program's, a missing setup.exe) lie after index
    // planWarnings and so stay in result->warnings.
    if (!AddMaintenanceProgram(options.maintenanceProgram, options.maintenanceProgramFallback, &plan, error)) return false;
    // Named before signing puts signed copies in the plan.
    std::string maintenanceProgram;
    // Later matches overwrite earlier ones, so the last loose file of that name wins; its source
    // is still the unsigned file because SignPlannedPrograms runs later.
    for (const auto& f : plan.loose)
        if (IsMaintenanceProgramName(f.name)) maintenanceProgram = f.source.string();
    std::string setupProgram;
    bool setupInPlainFolder = false;
    if (!ChooseSetupProgram(options.setupProgram, options.setupProgramFallback, input, &setupProgram,
                            &setupInPlainFolder, error))
        return false;
    if (setupProgram.empty())
        plan.warnings.push_back("the package has no setup.exe (give --setup-program, or put it beside qxpack or at "
                                "the top of the plain folder): copy one beside setup.nsx before shipping");
    // In Cabinet form the loose files share file1.cab with the entries, while a split set copies
    // them to DiskImage1 instead. Example: 10 entries and 3 loose files count 13 for Cabinet and
    // 10 for Split.
    const std::size_t cabinetFiles =
        plan.entries.size() + (form == PayloadForm::Cabinet ? plan.loose.size() : 0);
    if (form != PayloadForm::DiskImage && cabinetFiles > kMaxCabinetFiles) {
        if (error)
            *error = "the payload has " + std::to_string(cabinetFiles) + " files, more than a cabinet can list (" +
                     std::to_string(kMaxCabinetFiles) + "); build a disk image";
        return false;
    }
    if (form == PayloadForm::Split && !CanWriteCabinetSets()) {
        if (error)
            *error = "split sets are written with the system's cabinet library, which only the Windows build of "
                     "qxpack has: run qxpack.exe under Wine for --form split";
        return false;
    }

    const bool signing = !options.signing.certificate.empty();
    if (signing && !CheckSigningTool(options.signing, error)) return false;

    // Nothing is written before this point, so every refusal above leaves the output untouched.
    if (!PrepareOutputFolder(input, output, error)) return false;
    // Signed copies lie here until they are packed.
    const fs::path staging = output / ".qxpack-signed";
    // Its destructor deletes the staging folder on every return after this point, successful or
    // not.
    struct RemoveStaging {
        fs::path path;
        ~RemoveStaging() {
            std::error_code e;
            fs::remove_all(path, e);
        }
    } removeStaging{staging};
    // A build cut short may have left one behind; its files are not this build's.
    fs::remove_all(staging, ec);
    if (signing && !SignPlannedPrograms(options.signing, staging, &plan, error)) return false;
    // The staging folder's name matches none of the stale-payload patterns, so the signed copies
    // survive this clearing.
    if (!RemoveStalePayload(output, error)) return false;
    const fs::path package = PackageFolderOf(output, form);
    fs::create_directories(package, ec);
    if (ec) {
        if (error) *error = "cannot create " + package.string() + ": " + ec.message();
        return false;
    }
    if (!CopyPackageFiles(input, package, error)) return false;
    if (!PlaceSetupProgram(setupProgram, setupInPlainFolder, options.signing, staging, package, error)) return false;
    try {
        EncryptScript((input / kPlainScript).string(), (package / kEncryptedScript).string());
        // With no web digest filled, data.inf is encrypted straight from the plain folder;
        // otherwise the filled text goes through a temporary file.
        if (webHashes.filled == 0) {
            EncryptScript((input / kPlainDataScript).string(), (package / kEncryptedDataScript).string());
        } else if (!EncryptFilledList(webHashes.list, package, error)) {
            return false;
        }
    } catch (const FileCryptError& e) {
        if (error) *error = e.what();
        return false;
    }
    SplitSettings split;
    split.diskSize = options.diskSize;
    split.reserve = options.firstDiskReserve;
    int disks = 1;
    // For the unsplit forms WritePayload leaves disks at 1; a split set reports its cabinet count.
    if (!WritePayload(plan, form, split, output, &disks, error)) return false;
    if (result) {
        result->form = form;
        result->packageFolder = package.string();
        result->disks = disks;
        result->payloadFiles = static_cast<int>(plan.entries.size());
        result->looseFiles = static_cast<int>(plan.loose.size());
        result->setupProgram = setupProgram;
        result->maintenanceProgram = maintenanceProgram;
        // Skips the first planWarnings entries, which the checker already reported; with lint off
        // planWarnings is 0 and every warning is kept.
        result->warnings.assign(plan.warnings.begin() + static_cast<std::ptrdiff_t>(planWarnings), plan.warnings.end());
    }
    return true;
}

}  // namespace qx
