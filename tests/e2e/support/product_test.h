// The fixture of the installation-and-removal runs: one product of
// MakeProduct, built, with every trace of an earlier run removed before and
// after the test.
#pragma once
#include "support/product_package.h"

#include <gtest/gtest.h>

namespace qx::e2e {

class ProductTest : public ::testing::Test {
protected:
    void Make(const std::string& name) {
        product_ = MakeProduct(name);
        built_ = BuildEnginePackage(product_.package);
        RemoveProductTraces(product_, built_);
        MachineAsEveryWindowsHasIt();
    }
    void TearDown() override { RemoveProductTraces(product_, built_); }

    Product product_;
    BuiltPackage built_;
};

}  // namespace qx::e2e
