// qxpack preview: every page of a package as its users will see it, once per
// language, before shipping. The pure half: the script of a preview run and
// the contact sheet; the walk itself is preview_walk_win.cpp.
#pragma once
#include <string>
#include <vector>

namespace qx {

// The setup script of a preview run: APPINFO PREVIEW=255 (the run changes
// nothing on the machine) and, for a walk in one of the package's language
// files, METHOD=Ask User, written first in [APPINFO], where they win over
// keys the author wrote (setup reads the first of two).
std::string PreviewScript(const std::string& setupInf, bool askLanguage);

struct PreviewShot {
    std::string layout;   // the page's layout file
    std::string picture;  // PNG file name beside the sheet; empty: not shown
    std::string problem;  // what is wrong with it, empty when nothing is
};

struct PreviewWalk {
    std::string language;  // empty: the package's own texts
    std::vector<PreviewShot> shots;
};

// index.html: the problems first, then one row per language with the pages in
// the order walked.
std::string ContactSheet(const std::string& product, const std::vector<PreviewWalk>& walks);

}  // namespace qx
