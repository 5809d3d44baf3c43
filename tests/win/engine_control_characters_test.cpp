// Values from outside the package (a variable read from the user's registry,
// an INI file or a web page) reach INI values, registry key paths and values
// and shortcuts through path variables (names of INI keys and registry values
// are not expanded). One holding a line break or another
// control character is written nowhere: in an INI file it would add lines of
// its own, in the registry it would name keys and values nobody wrote, in a
// shortcut it would become part of a command line. The clean entries beside
// it are written as before.
#include "support/system_bench.h"

#include "setup/base/run_log.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using namespace enginetest;

const std::string kPid = std::to_string(GetCurrentProcessId());

struct KeyCleanup {
    std::string key;
    ~KeyCleanup() { DeleteRegistryTree(HKEY_CURRENT_USER, key); }
};

TEST(EngineControlCharacters, ReachNoIniFileAndNoRegistryKeyOrValue) {
    EngineBench bench;
    KeyCleanup cleanup{"Software\\QxControl" + kPid};
    DeleteRegistryTree(HKEY_CURRENT_USER, cleanup.key);
    const std::string u = "HKEY_CURRENT_USER\\" + cleanup.key;
    ASSERT_TRUE(bench.engine.AddVariable("<Lines>", "", "a\r\n[Evil]\r\nInjected=1"));
    ASSERT_TRUE(bench.engine.AddVariable("<Tab>", "", "a\tb"));
    WriteScript(bench,
                "[INIINFO]\r\nTOTAL=1\r\nA0=INI Files\\control.ini\r\nC0=<InstallDir>\r\n"
                "[INIDATA]\r\nTOTAL=3\r\n"
                "A0=INI Files\\control.ini\\Main\\Clean\r\nC0=clean\r\n"
                "A1=INI Files\\control.ini\\Main\\Lines\r\nC1=<Lines>\r\n"
                "A2=INI Files\\control.ini\\Main\\Tab\r\nC2=<Tab>\r\n"
                "[REGISTRYKEYS]\r\nTOTAL=2\r\n0=" + u + "\\\r\n1=" + u + "\\Sub<Lines>\r\n"
                "[REGISTRY]\r\nTOTAL=2\r\n"
                "A0=" + u + "\\\r\nB0=Clean\r\nC0=clean\r\nD0=String\r\n"
                "A1=" + u + "\\\r\nB1=Lines\r\nC1=<Lines>\r\nD1=String\r\n");
    bench.engine.WriteIniFiles();
    bench.engine.CreateRegistryKeys();
    bench.engine.WriteRegistryValues();

    const std::string ini = bench.install + "control.ini";
    EXPECT_EQ(Lines(ReadBytes(ini)), (std::vector<std::string>{"[Main]", "Clean=clean"}));
    const auto clean = ReadRegistry(HKEY_CURRENT_USER, cleanup.key, "Clean");
    ASSERT_TRUE(clean);
    EXPECT_EQ(StringOf(*clean), "clean");
    EXPECT_FALSE(ReadRegistry(HKEY_CURRENT_USER, cleanup.key, "Lines"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, cleanup.key + "\\Suba\r\n[Evil]\r\nInjected=1"));
    EXPECT_EQ(bench.LogLines(), (std::vector<std::string>{"FILE=" + ini, "REGKEY=" + u, "REGVAL=" + u + "\\Clean"}));
}

// A value that could not be written says why in the run log, in the
// system's words with its number, so an author can tell a key the package
// never made from a key the user may not write.
TEST(EngineControlCharacters, AValueNotWrittenIsLoggedWithTheSystemsReason) {
    EngineBench bench;
    const std::string log = bench.install + "run.log";
    ASSERT_TRUE(qx::OpenRunLog(log));
    const std::string missing = "HKEY_CURRENT_USER\\Software\\QxNoSuchKey" + kPid;
    WriteScript(bench, "[REGISTRY]\r\nTOTAL=1\r\nA0=" + missing + "\\\r\nB0=Name\r\nC0=x\r\nD0=String\r\n");
    bench.engine.WriteRegistryValues();
    qx::RunLogExit(0);
    const std::string text = ReadBytes(log);
    DeleteFileA(log.c_str());
    const std::string line = "not done: registry value not written: " + missing + "\\Name: ";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(text.find('\n', at) - 4, 3), "(2)") << text;
    EXPECT_TRUE(bench.LogLines().empty());
}

}  // namespace
