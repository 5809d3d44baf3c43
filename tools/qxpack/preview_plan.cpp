/*
 * Produces two texts for a preview run. PreviewScript puts the preview keys right after the first
 * [APPINFO] header of setup.inf, or adds that section at the top when there is none. ContactSheet
 * writes the HTML page that lists every shot's problem and then shows each walk's pictures. Html
 * escapes every text that goes into the page.
 */
#include "tools/qxpack/preview_plan.h"

#include <cctype>

namespace qx {

namespace {

std::string Html(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '&') out += "&amp;";
        else if (ch == '"') out += "&quot;";
        else out += ch;
    }
    return out;
}

// Whitespace anywhere is dropped and letters are uppercased, so "[ AppInfo ]" also counts as the
// header.
bool IsAppInfoHeader(const std::string& line) {
    std::string l;
    for (char ch : line)
        if (!std::isspace(static_cast<unsigned char>(ch))) l += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return l == "[APPINFO]";
}

}  // namespace

std::string PreviewScript(const std::string& setupInf, bool askLanguage) {
    const std::string keys = std::string("PREVIEW=255\r\n") + (askLanguage ? "METHOD=Ask User\r\n" : "");
    std::size_t at = 0;
    while (at < setupInf.size()) {
        std::size_t end = setupInf.find('\n', at);
        if (end == std::string::npos) end = setupInf.size();
        std::string line = setupInf.substr(at, end - at);
        // Lines may end in CRLF or LF; the CR is stripped only for the header test, and the text
        // itself is copied unchanged.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsAppInfoHeader(line)) {
            // After the header line, whatever its line end.
            const std::size_t next = end < setupInf.size() ? end + 1 : end;
            // When the header is the last line and has no line end, a CRLF is added so the keys
            // start a line of their own. Example: [AppInfo] then a1=X comes out as [AppInfo],
            // PREVIEW=255, a1=X on successive lines.
            return setupInf.substr(0, next) + (next == end ? std::string("\r\n") : std::string()) + keys +
                   setupInf.substr(next);
        }
        at = end + 1;
    }
    return "[APPINFO]\r\n" + keys + setupInf;
}

std::string ContactSheet(const std::string& product, const std::vector<PreviewWalk>& walks) {
    std::string problems;
    for (const auto& w : walks)
        for (const auto& s : w.shots)
            if (!s.problem.empty())
                problems += "<li>" + Html(w.language.empty() ? std::string("package texts") : w.language) + ", " +
                            Html(s.layout) + ": " + Html(s.problem) + "</li>\n";
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>" + Html(product) +
                       ": page preview</title>\n<style>body{font-family:sans-serif} figure{display:inline-block;"
                       "margin:6px;vertical-align:top} img{border:1px solid #999;max-width:320px} "
                       ".problems{color:#a00}</style></head><body>\n<h1>" +
                       Html(product) + ": page preview</h1>\n";
    // With no problems the sheet says so in one line; otherwise a list of the problems heads the
    // page.
    html += problems.empty() ? "<p>Every page was shown, with every control inside it.</p>\n"
                             : "<ul class=\"problems\">\n" + problems + "</ul>\n";
    for (const auto& w : walks) {
        html += "<h2>" + Html(w.language.empty() ? std::string("package texts") : w.language) + "</h2>\n<div>\n";
        int n = 0;
        for (const auto& s : w.shots) {
            html += "<figure>";
            if (!s.picture.empty()) html += "<a href=\"" + Html(s.picture) + "\"><img src=\"" + Html(s.picture) + "\"></a>";
            else html += "<p>(not shown)</p>";
            // Captions are numbered from 1 within each walk, in the order walked. A shot with no
            // picture shows as not shown.
            html += "<figcaption>" + std::to_string(++n) + ". " + Html(s.layout) + "</figcaption></figure>\n";
        }
        html += "</div>\n";
    }
    return html + "</body></html>\n";
}

}  // namespace qx
