// Pages are created and destroyed once per wizard step, so whatever a control
// class leaves behind adds up: the process's GDI object count must not grow
// over repeated create/destroy cycles of a page, for every control class.
#include "setup/pages/page_window.h"

#include "support/gdi_count.h"
#include "support/page_test_host.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using qx::pages::CImageWindow;
using pagetest::PageTestHost;

struct TypeCase {
    const char* type;
    const char* value;  // property 1 (caption, picture file or built-in icon)
};

// Three controls of the type, with the properties a designer gives them.
std::string LayoutOf(const TypeCase& c) {
    std::ostringstream t;
    t << "[MAINWINDOW]\ncaption=GDI\nwidth=400\nheight=300\nbkcolor=240,240,240\nfontname=Tahoma\nfontsize=9\n"
         "fontbold=No\nfontitalic=No\n[INFO]\nTOTAL=3\n";
    for (int k = 0; k < 3; ++k) t << k << "=X," << 10 << "," << 10 + 60 * k << ",200,50," << c.type << ",{"
                                  << c.value << "},," << 3000 + k << "\n";
    t << "[DADOS]\n";
    for (int k = 0; k < 3; ++k) {
        t << 3000 + k << ",t=4\n";
        t << 3000 + k << ",0=Name|IDC_X" << k << "|0\n";
        t << 3000 + k << ",1=Caption|" << c.value << "|0\n";
        t << 3000 + k << ",2=BackColor|10,20,30|0\n";
        t << 3000 + k << ",3=Text Color|200,10,10|0\n";
    }
    return t.str();
}

unsigned long GdiObjects() { return pagetest::GdiObjectCount(); }

class PageGdi : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PageGdi, RepeatedPagesLeaveNoGdiObjectsBehind) {
    ASSERT_GT(GdiObjects(), 0u) << "the GDI objects of the process can be counted";
    const std::string folder = pagetest::ScratchFolder(std::string("gdi_") + GetParam().type);
    pagetest::WriteTextFile(folder + "page.lcd", LayoutOf(GetParam()));
    CopyFileA((pagetest::SourcePath("tests/fixtures/layouts") + "\\pic120x40.bmp").c_str(),
              (folder + "pic120x40.bmp").c_str(), FALSE);
    PageTestHost host;
    host.script = qx::IniText("[SETUPFEATURES]\nTOTAL=2\n0=Core\n1=Help\n");
    auto cycle = [&] {
        // The custom-setup page fills its tree, so trees carry items too.
        auto page = CImageWindow::Create(host, nullptr, folder, "page.lcd", 1, 5, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(page);
        pagetest::PumpMessages(10);
        page.reset();
        pagetest::PumpMessages(10);
    };
    for (int i = 0; i < 2; ++i) cycle();  // fonts, brushes and caches the process keeps
    const unsigned long before = GdiObjects();
    constexpr int kCycles = 15;
    for (int i = 0; i < kCycles; ++i) cycle();
    const unsigned long after = GdiObjects();
    EXPECT_LE(after, before + 2) << GetParam().type << ": " << before << " GDI objects before " << kCycles
                                 << " pages, " << after << " after";
}

INSTANTIATE_TEST_SUITE_P(
    EveryControlClass, PageGdi,
    ::testing::Values(TypeCase{"BUTTON", "Go"}, TypeCase{"GROUPBOX", "Group"}, TypeCase{"TEXT", "Words"},
                      TypeCase{"RECT", "10,20,30"}, TypeCase{"HOTSPOT", "Spot"}, TypeCase{"ANIMATION", "Anim"},
                      TypeCase{"LISTVIEW", "List"}, TypeCase{"BITMAP", "pic120x40.bmp"},
                      TypeCase{"HOVER", "pic120x40.bmp"}, TypeCase{"ICON", "IDI_SETUP"},
                      TypeCase{"TEXTBOX", "Edit"}, TypeCase{"COMBOBOX", "Combo"}, TypeCase{"RADIO", "Radio"},
                      TypeCase{"CHECKBOX", "Check"}, TypeCase{"PROGRESS", "Bar"}, TypeCase{"TREEVIEW", "Tree"},
                      TypeCase{"RICHTEXT", "Rich"}, TypeCase{"FRAME", "Frame"}),
    [](const auto& info) { return std::string(info.param.type); });

}  // namespace
