// The file list and every file the package names: entries' payload files,
// the licence and read-me texts, splash, billboard and background pictures,
// resources of file actions and merge modules.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "setup/base/table_limits.h"
#include "setup/controller/folder_rules.h"
#include "setup/controller/token_expansion.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/web_hash.h"
#include "tools/qxpack/lint_context.h"
#include "tools/qxpack/web_hashes.h"

namespace qx::lint {

namespace {

constexpr const char* kResourceDir = "<ResourceDir>";
// File-flag and system bits the file list knows (B and C of an entry).
constexpr long kKnownEntryBits = 511;

std::string Key(const char* letter, int k) { return letter + std::to_string(k); }

// The builder's reader says where it stopped as "data.inf line N: ...".
int LineOfListError(const std::string& error) {
    int line = 0;
    return std::sscanf(error.c_str(), "data.inf line %d", &line) == 1 ? line : 0;
}

std::string WithoutPrefix(const std::string& error) {
    const std::size_t colon = error.find(": ");
    // The "data.inf line N: " prefix is cut only when the text starts with it and contains ": ".
    // Any other message stays whole.
    return error.rfind("data.inf line ", 0) == 0 && colon != std::string::npos ? error.substr(colon + 2) : error;
}

// Field n (from 0) of an attribute line A*B*C*D|E.
std::string AttributeField(const std::string& attributes, int n) {
    // Only the part before '|' is split. For "1*2*3|x" with n=2, start moves to 2 and then to 4,
    // giving "3". Asking for a field past the last one gives "".
    const std::string fields = attributes.substr(0, attributes.find('|'));
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = fields.find('*', start);
        if (start == std::string::npos) return std::string();
        ++start;
    }
    return fields.substr(start, fields.find('*', start) - start);
}

// The entry's destination folder as setup adds it to its folder table.
std::string FolderOfEntry(const FileListEntry& e) {
    std::string a = e.destination;
    // Dropping the trailing backslash makes "C:\App\" and "C:\App" one folder in CheckFileList's
    // count.
    if (!a.empty() && a.back() == '\\') a.pop_back();
    return a;
}

// A download is checked against the digest its entry names; without one,
// whoever sits between the machine and the server chooses the bytes. The
// builder fills the digest from a copy in web\.
void CheckWebHash(Context& c, const FileListEntry& e) {
    const WebHash hash = WebSourceHash(e.sourceLine);
    if (hash.state == WebHash::State::kMalformed)
        c.report.Error(kFileList, e.line,
                       "the {sha256=...} of this web entry is not 64 hexadecimal digits; setup fails the file");
    if (hash.state != WebHash::State::kNone) return;
    const std::string name = WebFileName(WebAddress(e.sourceLine));
    for (const std::string& copy : c.plain.FilesIn(kWebCopiesFolder))
        if (Lower(copy) == Lower(name)) return;
    c.report.Warning(kFileList, e.line,
                     "the web entry " + name + " names no SHA-256, so setup installs whatever the network brings: put "
                     "a copy of the file in web/ (the builder writes its digest) or end the line with {sha256=...}");
}

void CheckEntry(Context& c, const FileListEntry& e) {
    // The feature is checked with its '|' characters removed.
    NeedFeature(c, kFileList, e.line + 1, [&] {
        std::string f = e.feature;
        f.erase(std::remove(f.begin(), f.end(), '|'), f.end());
        return f;
    }(), "the entry");
    for (int field : {1, 2}) {
        // Fields 1 and 2 are B and C. Any bit above 256 warns; for example 512 has a bit outside
        // 511, the sum of 1 to 256. A negative value also warns.
        const long bits = LeadingNumber(AttributeField(e.attributes, field));
        if (bits < 0 || (bits & ~kKnownEntryBits) != 0)
            c.report.Warning(kFileList, e.line + 1,
                             std::string(field == 1 ? "file flags" : "system bits") + " " + std::to_string(bits) +
                                 " carry bits setup does not know (it knows 1 to 256)");
    }
    if (e.download) CheckWebHash(c, e);
    // Entries that need no payload file stop here. They claim nothing in taken.
    if (!e.NeedsPayload()) return;
    const std::string found = FindEntryPayload(c.payload, e);
    if (found.empty()) {
        c.report.Error(kFileList, e.line,
                       "the payload file of entry " + std::to_string(e.index) + " is missing: put it in payload/ as " +
                           PayloadName(e) + " or " + e.fileName);
        return;
    }
    // Stored lowercased to match HasLooseFile's lookup, so this file no longer counts as a loose
    // file.
    c.taken.insert(Lower(found));
}

// The licence and read-me texts the pages show travel as loose files, from
// payload\ or the plain folder's top (as the builder takes them).
bool CheckPageTexts(Context& c) {
    // Returns false when any named text is missing. CheckFileList then skips the payload plan.
    bool all = true;
    for (const char* key : {"CT0", "CT2"}) {
        const std::string name = FileNamePart(c.Read("DIALOGLIST", key));
        if (name.empty() || !c.payload.Find(name).empty() || !c.top.Find(name).empty()) continue;
        c.ScriptError("DIALOGLIST", key,
                      std::string(key) + " names the text " + name + ", which is neither in payload/ nor beside setup.inf");
        all = false;
    }
    return all;
}

void CheckPicture(Context& c, const std::string& section, const std::string& key, const std::string& what) {
    const std::string name = FileNamePart(c.Read(section, key));
    if (name.empty()) return;
    if (!c.HasLooseFile(name))
        c.ScriptError(section, key, what + " " + name + " is not a loose payload file (payload/" + name + ")");
}

// "setup" + the extension of the value's file name, from its first dot.
std::string SplashFile(const std::string& value) {
    // For "pics\logo.bmp" the name part is presumably "logo.bmp", which gives "setup.bmp". The
    // extension runs from the first dot, so "a.b.c" gives "setup.b.c", and a name with no dot is
    // appended whole.
    const std::string name = FileNamePart(value);
    const std::size_t dot = name.find('.');
    return "setup" + (dot == std::string::npos ? name : name.substr(dot));
}

void CheckSplash(Context& c) {
    // Each pair is the switch and the file it names: a1 and a2 for the picture, a5 and a6 for the
    // sound, as the message says.
    const std::pair<const char*, const char*> parts[] = {{"a1", "a2"}, {"a5", "a6"}};
    for (const auto& [on, file] : parts) {
        if (c.Read("SPLASH", on) != "Yes") continue;
        const std::string name = SplashFile(c.Read("SPLASH", file));
        if (c.top.Find(name).empty())
            c.ScriptError("SPLASH", file,
                          std::string("the splash ") + (std::string(on) == "a1" ? "picture" : "sound") + " is " + name +
                              " beside setup (\"setup\" and the extension of " + file + "), which the plain folder lacks");
    }
}

void CheckBackground(Context& c) {
    // Colours and the picture are checked only when BACKGROUND 0 is "1".
    if (c.Read("BACKGROUND", "0") != "1") return;
    for (const char* key : {"3", "4"}) {
        const std::string value = c.Read("BACKGROUND", key);
        const std::size_t at = value.find('@');
        std::vector<std::string> parts;
        // Splits the text after '@' on commas. "Sky@0x00,0x80,0xFF" gives three known parts and
        // passes, while "Sky@0,128,255" warns. Without '@' the whole value is split, but known is
        // false anyway.
        for (std::size_t start = at == std::string::npos ? 0 : at + 1;;) {
            const std::size_t comma = value.find(',', start);
            parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        const bool known = at != std::string::npos && parts.size() == 3 &&
                           std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
                               return p == "0x00" || p == "0x80" || p == "0xC0" || p == "0xFF";
                           });
        if (!known)
            c.ScriptWarning("BACKGROUND", key,
                            std::string("colour ") + key + " is written name@R,G,B with each part one of 0x00, 0x80, "
                            "0xC0, 0xFF; other parts paint as 0");
    }
    if (c.Read("BACKGROUND", "5").empty()) return;
    // The picture is looked for as a loose file only when the form is cabinet or unknown. A known
    // non-cabinet form is an error by itself.
    if (c.formKnown && c.form != PayloadForm::Cabinet)
        c.ScriptError("BACKGROUND", "5",
                      "setup reads the background picture from its work folder, which only a cabinet package fills");
    else
        CheckPicture(c, "BACKGROUND", "5", "the background picture");
}

void CheckFileActionResources(Context& c) {
    // BUILDING 4 decides where setup looks for <ResourceDir> files. Each of the two form
    // mismatches below is reported only when the form is known.
    const bool inPayload = c.Read("BUILDING", "4") == "Yes";
    const int n = c.EntryCount("FILEACTION");
    for (int k = 0; k < n; ++k) {
        const std::string key = Key("B", k);
        std::string target = c.Read("FILEACTION", key);
        if (target.find(kResourceDir) == std::string::npos) continue;
        if (c.formKnown && c.form == PayloadForm::Cabinet && !inPayload)
            c.ScriptError("FILEACTION", key,
                          "without BUILDING 4=Yes setup looks for <ResourceDir> files in DiskImage1\\, which a cabinet "
                          "package does not have");
        if (c.formKnown && c.form != PayloadForm::Cabinet && inPayload)
            c.ScriptError("FILEACTION", key,
                          "with BUILDING 4=Yes setup looks for <ResourceDir> files in its work folder, which only a "
                          "cabinet package fills");
        // Drops the token and any leading backslashes. "<ResourceDir>\tool.exe" becomes
        // "tool.exe", while "<ResourceDir>\sub\t.exe" keeps a backslash and is an error. A target
        // of only backslashes leaves an empty name, which is skipped.
        ReplaceAll(target, kResourceDir, "");
        const std::string name = target.substr(target.find_first_not_of('\\') == std::string::npos
                                                   ? target.size()
                                                   : target.find_first_not_of('\\'));
        if (name.find('\\') != std::string::npos)
            c.ScriptError("FILEACTION", key,
                          "loose payload files travel flat, so a <ResourceDir> file cannot lie in a folder (" + name + ")");
        else if (!name.empty() && !c.HasLooseFile(name))
            c.ScriptError("FILEACTION", key, "the resource " + name + " is not a loose payload file (payload/" + name + ")");
    }
}

void CheckMergeModuleResources(Context& c) {
    const int n = c.EntryCount("MERGEMODULES");
    for (int k = 0; k < n; ++k) {
        std::string program = c.Read("MERGEMODULES", Key("C", k));
        if (program.find(kResourceDir) == std::string::npos) continue;
        // Turned into a path inside the SupportFiles listing: "<ResourceDir>\mm\run.exe" becomes
        // "mm/run.exe".
        ReplaceAll(program, kResourceDir, "");
        std::replace(program.begin(), program.end(), '\\', '/');
        while (!program.empty() && program[0] == '/') program.erase(0, 1);
        if (c.support.Find(program).empty())
            c.ScriptError("MERGEMODULES", Key("C", k),
                          "<ResourceDir> stands for SupportFiles\\ here, and SupportFiles/" + program + " is missing");
    }
}

}  // namespace

// Sets listRead. It stays false on a missing or unreadable data.inf, which makes CheckFileList
// return at once.
void ReadFileListOf(Context& c) {
    if (!c.plain.HasText(kFileList)) {
        c.report.Error(kFileList, 0, "the plain package has no data.inf");
        return;
    }
    std::string error;
    c.listRead = ReadFileList(c.plain.Text(kFileList), &c.list, &error);
    if (!c.listRead) c.report.Error(kFileList, LineOfListError(error), WithoutPrefix(error));
}

void CheckFileList(Context& c) {
    if (!c.listRead) return;
    std::set<std::string> folders;
    bool overflow = false;
    for (const auto& e : c.list) {
        CheckEntry(c, e);
        // Counts distinct destination folders. The error is given once, at the first entry that
        // adds folder number kMaxDirectories + 1, and later entries add nothing.
        if (folders.insert(FolderOfEntry(e)).second && static_cast<int>(folders.size()) > kMaxDirectories && !overflow) {
            overflow = true;
            c.report.Error(kFileList, e.line + 1,
                           "this entry's folder is one more than the " + std::to_string(kMaxDirectories) +
                               " folders setup keeps for a product");
        }
    }
    // Reported only when the form is known to be cabinet.
    if (c.plain.HasFolder("DiskImage1") && c.formKnown && c.form == PayloadForm::Cabinet)
        c.report.Error("DiskImage1", 0,
                       "the plain folder has a DiskImage1 folder, and setup ignores file1.cab when DiskImage1 lies "
                       "beside it; build a disk image, or move its files into payload/");
    // Repeats CheckEntry's payload lookup for every entry, because the plan below needs every
    // payload file present.
    const bool entriesFound = std::all_of(c.list.begin(), c.list.end(), [&](const FileListEntry& e) {
        return !e.NeedsPayload() || !FindEntryPayload(c.payload, e).empty();
    });
    // The plan runs only when the page texts, every entry's payload and the form are settled.
    // Otherwise the missing files are already reported above.
    if (!CheckPageTexts(c) || !entriesFound || !c.formKnown) return;
    // What only the whole plan shows: names that meet in a split set, loose
    // files of one name, entries a split set puts elsewhere.
    PayloadPlan plan;
    std::string error;
    // A failed plan is one file-level error. Its warnings are still added afterwards.
    if (!PlanPayload(c.plain.folder, c.payload, c.top, c.list, c.form, c.script, &plan, &error))
        c.report.Error(kFileList, 0, error);
    for (const auto& w : plan.warnings) c.report.Warning(kFileList, 0, w);
}

// Runs after CheckFileList, so HasLooseFile sees the names entries have claimed.
void CheckResources(Context& c) {
    CheckSplash(c);
    const int billboards = c.EntryCount("BILLBOARDSQX");
    for (int k = 0; k < billboards; ++k) CheckPicture(c, "BILLBOARDSQX", Key("B", k), "billboard picture");
    CheckBackground(c);
    CheckFileActionResources(c);
    CheckMergeModuleResources(c);
}

}  // namespace qx::lint
