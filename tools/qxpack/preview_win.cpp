/*
 * Runs a whole preview. The plain folder is checked and its page order is read from DIALOGLIST.
 * Then, for each language file (or once when there are none), the folder is copied to a fresh work
 * folder, given the preview script, built into a package and walked. The shots of all walks feed
 * the contact sheet, and the count of problems decides the exit code.
 */
#include "tools/qxpack/preview_win.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"
#include "tools/qxpack/lint_package.h"
#include "tools/qxpack/preview_plan.h"
#include "tools/qxpack/preview_walk_win.h"

namespace fs = std::filesystem;

namespace qx {

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty string stays empty, and a folder already ending in either separator is left alone.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

// languages\*.lan by name, sorted; setup offers them on askuser.lcd.
std::vector<std::string> LanguageNames(const fs::path& plain) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable languages folder yields no names and ends the scan without an error.
    for (fs::directory_iterator it(plain / "languages", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        std::string ext = p.extension().string();
        // The extension is compared in lowercase, so FRENCH.LAN counts; the stem keeps its case.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".lan") names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int RunPreview(const std::string& plainFolder, const std::string& outFolder, const PackageBuildOptions& programs,
               std::string* message) {
    // Without a trailing separator, which the folder copy stumbles over.
    fs::path plain = fs::path(plainFolder).lexically_normal(), out = fs::path(outFolder).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty file name; parent_path drops it, so
    // the path no longer ends in a separator.
    if (!plain.has_filename()) plain = plain.parent_path();
    if (!out.has_filename()) out = out.parent_path();
    const lint::Report report = lint::LintFolder(plain);
    if (report.Errors() > 0) {
        *message = "the package checker found " + std::to_string(report.Errors()) + " error(s); mend them first:";
        for (const auto& f : report.Findings()) *message += "\n" + lint::FormatFinding(f, plainFolder);
        return 1;
    }
    const std::string script = ReadText(plain / "setup.inf");
    const IniText ini(script);
    std::vector<std::string> pages;
    // TOTAL1 is capped at kMaxPages. Keys W0 up to W(total-1) that are empty are skipped rather
    // than ending the list.
    const int total = BoundedCount(LeadingNumber(ini.Read("DIALOGLIST", "TOTAL1")), kMaxPages);
    for (int k = 0; k < total; ++k) {
        const std::string page = ini.Read("DIALOGLIST", "W" + std::to_string(k));
        if (!page.empty()) pages.push_back(page);
    }
    std::vector<std::string> languages = LanguageNames(plain);
    // With no language file there is one walk in the package's own texts, labelled pages and
    // without askuser.lcd.
    if (languages.empty()) languages.push_back("");
    std::error_code ec;
    fs::create_directories(out, ec);
    std::vector<PreviewWalk> walks;
    for (const auto& language : languages) {
        const std::string label = language.empty() ? "pages" : language;
        const fs::path work = out / "work" / label;
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        fs::copy(plain, work / "plain", fs::copy_options::recursive, ec);
        // Only the copy's error stops the run.
        if (ec) {
            *message = "cannot copy " + plainFolder + " to " + (work / "plain").string() + ": " + ec.message();
            return 1;
        }
        // The copy's setup.inf is replaced by the preview script, so the author's folder keeps its
        // own.
        std::ofstream(work / "plain" / "setup.inf", std::ios::binary | std::ios::trunc)
            << PreviewScript(script, !language.empty());
        PackageBuildOptions build = programs;
        build.inputFolder = (work / "plain").string();
        build.outputFolder = (work / "package").string();
        build.lint = false;  // the author's folder was checked above; the preview keys are ours
        std::string error;
        PackageBuildResult result;
        if (!BuildPackage(build, &error, &result)) {
            *message = "the preview package did not build: " + error;
            return 1;
        }
        std::vector<std::string> order;
        // With a language, setup asks on askuser.lcd before the listed pages, so the walk expects
        // that page first.
        if (!language.empty()) order.push_back("askuser.lcd");
        order.insert(order.end(), pages.begin(), pages.end());
        walks.push_back(WalkPreview(WithBackslash(result.packageFolder), order, language, WithBackslash(outFolder), label));
    }
    std::ofstream(out / "index.html", std::ios::binary | std::ios::trunc) << ContactSheet(ini.Read("APPINFO", "a1"), walks);
    int problems = 0, shots = 0;
    for (const auto& w : walks)
        for (const auto& s : w.shots) {
            ++shots;
            if (!s.problem.empty()) ++problems;
        }
    *message = std::to_string(shots) + " page(s) in " + std::to_string(walks.size()) + " walk(s), " +
               std::to_string(problems) + " with a problem; the contact sheet is " + (out / "index.html").string();
    // The result is nonzero when any shot has a problem, even when every page was pictured.
    return problems == 0 ? 0 : 1;
}

}  // namespace qx
