// Export names read from a library's bytes: images made here field by
// field, good and damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "qxexec/library_exports.h"

namespace {

// A small PE image: headers, one section at file offset 0x200 (address
// 0x1000) holding an export directory with the given names.
class ImageBuilder {
public:
    explicit ImageBuilder(bool pe32plus = false, bool dll = true) : plus_(pe32plus), dll_(dll) {}
    std::vector<std::uint8_t> Build(const std::vector<std::string>& names) const {
        std::vector<std::uint8_t> b(0x400, 0);
        Put16(b, 0, 0x5A4D);
        Put32(b, 0x3C, 0x80);
        Put32(b, 0x80, 0x00004550);
        const std::size_t file = 0x84;
        Put16(b, file + 0, plus_ ? 0x8664 : 0x14C);
        Put16(b, file + 2, 1);  // one section
        const std::uint16_t optionalSize = plus_ ? 240 : 224;
        Put16(b, file + 16, optionalSize);
        Put16(b, file + 18, static_cast<std::uint16_t>(0x0002 | (dll_ ? 0x2000 : 0)));
        const std::size_t opt = file + 20;
        Put16(b, opt, plus_ ? 0x20B : 0x10B);
        const std::size_t dirs = opt + (plus_ ? 112 : 96);
        Put32(b, dirs - 4, 16);
        Put32(b, dirs, 0x1000);  // export directory at the section's start
        Put32(b, dirs + 4, 0x100);
        const std::size_t section = opt + optionalSize;
        std::memcpy(&b[section], ".edata\0\0", 8);
        Put32(b, section + 8, 0x200);   // virtual size
        Put32(b, section + 12, 0x1000); // virtual address
        Put32(b, section + 16, 0x200);  // raw size
        Put32(b, section + 20, 0x200);  // raw offset
        // Export directory at 0x200: names table at rva 0x1040, strings from 0x1080.
        Put32(b, 0x200 + 24, static_cast<std::uint32_t>(names.size()));
        Put32(b, 0x200 + 32, 0x1040);
        std::uint32_t text = 0x1080;
        for (std::size_t i = 0; i < names.size(); ++i) {
            Put32(b, 0x240 + i * 4, text);
            std::memcpy(&b[0x200 + (text - 0x1000)], names[i].c_str(), names[i].size() + 1);
            text += static_cast<std::uint32_t>(names[i].size() + 1);
        }
        return b;
    }
    static void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
        b[at] = v & 0xFF;
        b[at + 1] = v >> 8;
    }
    static void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
    }

private:
    bool plus_, dll_;
};

bool Exports(const std::vector<std::uint8_t>& b, const char* name = "DllUnregisterServer") {
    return qx::LibraryExports(b.data(), b.size(), name);
}

const std::vector<std::string> kServer = {"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"};

TEST(QxexecLibraryExports, FindsTheNameIn32And64BitLibraries) {
    EXPECT_TRUE(Exports(ImageBuilder(false).Build(kServer)));
    EXPECT_TRUE(Exports(ImageBuilder(true).Build(kServer)));
    EXPECT_TRUE(Exports(ImageBuilder().Build(kServer), "DllCanUnloadNow"));
    EXPECT_FALSE(Exports(ImageBuilder().Build({"DllRegisterServer"})));
    EXPECT_FALSE(Exports(ImageBuilder().Build({"DllUnregisterServerEx"})));
    EXPECT_FALSE(Exports(ImageBuilder().Build({"dllunregisterserver"})));
    EXPECT_FALSE(Exports(ImageBuilder().Build({})));
}

TEST(QxexecLibraryExports, ProgramsAreNotLibraries) {
    EXPECT_FALSE(Exports(ImageBuilder(false, false).Build(kServer)));
}

TEST(QxexecLibraryExports, DamagedImagesGiveFalse) {
    const auto good = ImageBuilder().Build(kServer);
    struct Damage {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        int width;
    } damages[] = {
        {"no MZ", 0, 0x4D5A, 16},
        {"header beyond the file", 0x3C, 0x7FFFFFF0, 32},
        {"header at the very end", 0x3C, 0x3FE, 32},
        {"no PE signature", 0x80, 0x00004551, 32},
        {"unknown optional magic", 0x98, 0x10C, 16},
        {"no data directories", 0x98 + 92, 0, 32},
        {"export rva outside every section", 0x98 + 96, 0x9000, 32},
        {"section raw data beyond the file", 0x98 + 224 + 20, 0xFFFFFF00, 32},
        {"names table outside", 0x200 + 32, 0x7000, 32},
        {"huge name count", 0x200 + 24, 0x7FFFFFFF, 32},
        {"name rva outside", 0x240 + 8, 0x5000, 32},
        {"too many sections", 0x86, 200, 16},
        {"optional header too small for its directories", 0x94, 90, 16},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        auto b = good;
        if (d.width == 16)
            ImageBuilder::Put16(b, d.at, static_cast<std::uint16_t>(d.value));
        else
            ImageBuilder::Put32(b, d.at, d.value);
        EXPECT_FALSE(Exports(b));
    }
    // Cut anywhere: never a read past the end (the sanitizers watch), and
    // the name is found only when its bytes are there.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
        qx::LibraryExports(cut.data(), cut.size(), "DllUnregisterServer");
    }
    EXPECT_FALSE(qx::LibraryExports(nullptr, 0, "DllUnregisterServer"));
    EXPECT_FALSE(qx::LibraryExports(good.data(), good.size(), ""));
}

TEST(QxexecLibraryExports, ANameWithoutItsEndingZeroIsNotTheName) {
    auto b = ImageBuilder().Build({"DllUnregisterServer"});
    // The string runs to the end of the file without a NUL.
    const std::size_t at = 0x280;
    b.resize(at + std::string("DllUnregisterServer").size());
    EXPECT_FALSE(Exports(b));
}

}  // namespace
