// Packages whose DIALOGLIST lists the given pages, each a small test layout
// that names itself ("page:<name>") and carries the wizard buttons.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace qx::e2e {

// The setup script with this page list in place of the empty one.
std::string WithPages(std::string setupInf, const std::vector<std::string>& pages);

// Builds the package: the listed pages plus complete.lcd (Back, Next,
// Finish, Cancel), the set-up type radios on setuptype.lcd; `layouts`
// replaces a page's layout by name (and adds the layouts of pages outside
// the list); `files` adds further package files.
// `dialogKeys` ("CT10=...\r\n" lines) go into the DIALOGLIST section. A
// package broken on purpose builds without the checker (`lint` false).
std::string FlowPackage(const std::string& name, const std::vector<std::string>& pages,
                        std::map<std::string, std::string> layouts = {}, const std::string& extraSections = "",
                        const std::map<std::string, std::string>& files = {}, const std::string& dialogKeys = "",
                        bool lint = true);

// The same, silent (BUILDING 2=Yes).
std::string SilentInf(std::string setupInf);

}  // namespace qx::e2e
