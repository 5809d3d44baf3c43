// Hostile uninstall logs: the reader either takes a log whole (and then
// writing its lines back gives the same bytes) or refuses it; the plan of a
// log that is taken follows only full local paths on the installation's
// drives, never removes a folder of Windows, and the run against an empty
// machine ends.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qxexec/log_paths.h"
#include "qxexec/rollback.h"
#include "qxexec/undo_plan.h"
#include "qxexec/undo_runner.h"
#include "qxexec/uninstall_log.h"
#include "tests/unit/qxexec_fake_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A rollback reads the run's own lines one by one where the reader
    // refuses some: what it keeps is always a log, and never more than given.
    const qx::UninstallLog run = qx::ReadRunLines(bytes);
    if (run.Damaged() || run.lines.empty() || run.lines.size() > bytes.size() / 2 + 1) std::abort();
    const qx::UninstallLog log = qx::ParseUninstallLog(bytes);
    if (log.Damaged()) {
        if (!log.lines.empty()) std::abort();
        return 0;
    }
    std::string again;
    for (const auto& l : log.lines) again += std::string(qx::LogKeyName(l.key)) + "=" + l.value + "\r\n";
    if (again != bytes) std::abort();

    qx::PlanPlaces places;
    places.productCode = "{CODE}";
    places.windowsFolder = "C:\\windows";
    places.fontsFolder = "C:\\windows\\Fonts";
    places.installerFolder = "C:\\windows\\Installer\\{CODE}";
    places.maintenanceProgram = "C:\\windows\\qxexec.exe";
    places.settingsFolders = {"C:\\windows", "C:\\windows\\system32"};
    places.protectedFolders = {"C:\\windows", "C:\\windows\\system32", "C:\\Program Files"};
    places.knownInstallFolder = "D:\\Known";
    places.productUninstallerCopy = "D:\\Known\\undo.exe";
    const qx::UndoPlan plan = qx::PlanUndo(log, places);
    for (const auto& s : plan.steps) {
        switch (s.kind) {
        case qx::StepKind::File:
        case qx::StepKind::Shortcut:
        case qx::StepKind::Folder: {
            std::string plain;
            if (qx::CheckLogPath(s.target, &plain) != qx::PathVerdict::Ok || plain != s.target) std::abort();
            bool onDrive = false;
            for (const auto& d : plan.drives) onDrive = onDrive || d == qx::DriveOf(s.target);
            if (!onDrive) std::abort();
            if (s.kind == qx::StepKind::Folder && qx::IsProtectedFolder(s.target, places.protectedFolders))
                std::abort();
            if (qx::SamePath(s.target, places.maintenanceProgram)) std::abort();
            break;
        }
        case qx::StepKind::RegistryKey:
            if (qx::IsProtectedKey(s.root, s.key)) std::abort();
            break;
        default:
            break;
        }
    }
    // A file the run only named (FILEKEPT) is never removed, unless another
    // line says the run wrote it.
    for (const auto& s : plan.steps) {
        if (s.kind != qx::StepKind::File || s.line == 0) continue;
        bool kept = false, written = false;
        for (const auto& l : log.lines) {
            std::string plain;
            if (qx::CheckLogPath(l.value, &plain) != qx::PathVerdict::Ok || !qx::SamePath(plain, s.target)) continue;
            kept = kept || l.key == qx::LogKey::FileKept;
            written = written || l.key == qx::LogKey::File;
        }
        if (kept && !written) std::abort();
    }
    // A rollback never runs the product's own uninstall program nor takes an
    // entry in the list of programs.
    for (const auto& s : qx::PlanRollback(log, places, false).steps)
        if (s.kind == qx::StepKind::ProductUninstaller || s.kind == qx::StepKind::UninstallEntry ||
            s.kind == qx::StepKind::InstallerFolder)
            std::abort();
    qxtest::FakeMachine machine;
    for (const auto& s : plan.steps)
        if (s.kind == qx::StepKind::File) machine.AddFile(s.target);
    const qx::UndoOutcome outcome = qx::RunUndo(plan, places, machine);
    if (outcome.items.size() < plan.refused.size()) std::abort();
    return 0;
}
