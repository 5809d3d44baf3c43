// The number of GDI objects this process holds, for leak checks.
#pragma once

namespace pagetest {

// GetGuiResources where the system answers it; Wine answers 0 there, and its
// GDI handle table (per process, reached through the PEB as on Windows) is
// counted instead. 0 only when neither is available.
unsigned long GdiObjectCount();

}  // namespace pagetest
