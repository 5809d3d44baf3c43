// One removal of an installed product, with windows ("/R", or Remove in the
// "/M" window) or without any ("/S"), and its exit code.
#pragma once
#include <string>

#include "qxexec/product_win.h"

namespace qx {

enum class RemovalMode {
    Asking,     // confirm once, progress window, summary
    Confirmed,  // the user chose Remove already: progress window and summary
    Silent,     // no window at all
};

constexpr int kExitCancelled = 5;  // the user said no

int RunRemoval(const ProductInfo& product, RemovalMode mode);

// The whole program after its command line: "/R", "/S" or "/M".
int RunMaintenance(const std::string& arguments);

}  // namespace qx
