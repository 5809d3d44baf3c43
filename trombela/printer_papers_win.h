// The papers a printer offers, as its driver lists them.
#pragma once
#include "trombela/envelope_sizes.h"

#include <string>
#include <vector>

namespace trombela {

// Empty when the driver lists nothing or cannot be asked.
std::vector<PrinterPaper> PrinterPapers(const std::wstring& device, const std::wstring& port);

}  // namespace trombela
