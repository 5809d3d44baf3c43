// The fixture of the tests that drive the envelope program's main window in
// this process: a fresh data folder (with its ADMINI folder) as the current
// directory, the window made on Start and pumped until it has painted.
#pragma once
#include "support/trombela_driver.h"
#include "trombela/koperta_form_win.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>
#include <string>

namespace trombela_test {

class TrombelaFormTest : public ::testing::Test {
protected:
    explicit TrombelaFormTest(const wchar_t* prefix) : prefix_(prefix) {}

    void SetUp() override {
        OleInitialize(nullptr);
        folder_ = MakeTempFolder(prefix_);
        CreateDirectoryW((folder_ + L"\\ADMINI").c_str(), nullptr);
        SetCurrentDirectoryW(folder_.c_str());
    }
    void TearDown() override {
        form_.reset();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        SetCurrentDirectoryW(temp);
    }

    trombela::Tkoperta_f& Start() {
        form_ = std::make_unique<trombela::Tkoperta_f>(trombela::Tkoperta_f::Options{false});
        EXPECT_TRUE(form_->Create(SW_SHOW));
        Pump();
        return *form_;
    }

    // Lets the window paint and handle posted messages.
    static void Pump() {
        MSG msg;
        for (int i = 0; i < 5; ++i) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            Sleep(20);
        }
    }

    std::wstring folder_;
    std::unique_ptr<trombela::Tkoperta_f> form_;

private:
    const wchar_t* prefix_;
};

}  // namespace trombela_test
