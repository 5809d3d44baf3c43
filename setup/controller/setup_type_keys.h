// SETUPTYPEKEYS: the features of the Minimal set-up type, as the file
// installation reads them from the Minimal feature list.
#pragma once
#include "setup/base/key_value_reader.h"

#include <string>

namespace qx {

// The entries that name "Minimal", each with every "Setup Types\Minimal" and
// then every backslash removed, followed by ";". Entries without "Minimal"
// are skipped; at most kMaxSetupTypeKeys entries are read, whatever TOTAL says.
std::string MinimalFeatureList(const KeyValueReader& script);

}  // namespace qx
