// The maintenance tests' fixture: the maintenance program copied into the
// Windows folder as the registration copies it, a picture of the machine
// before the test, and afterwards the removal of whatever a failed test
// left behind.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/qxexec_bench.h"

namespace qxbench {

std::string Join(const std::vector<std::string>& lines);
bool ServiceExists(const char* name);

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new hand-made installation, cleaned away at the end of the test;
    // the picture of the machine is taken anew (one installation per test).
    Install& Make(const std::string& code, const std::string& name);
    long Qxexec(const std::string& arguments) { return RunAndWait(qxexec_, arguments); }
    // What changed since the test began.
    std::vector<std::string> Changes() const { return Differences(before_, TakeSnapshot()); }
    static void Clean(const Install& install);

    std::string qxexec_;
    Snapshot before_;
    std::vector<std::string> pending_;  // files the machine was to delete at restart before the test

private:
    std::vector<std::unique_ptr<Install>> installs_;
};

}  // namespace qxbench
