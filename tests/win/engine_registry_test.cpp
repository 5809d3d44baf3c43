// REGISTRYKEYS, REGISTRY and EXTQX on Wine's real registry: keys and values
// of every type read back through the registry API, the lines the log gets
// (only for what was made), and the entries that make nothing: unknown
// roots and types, missing keys, a key the process may not write, values
// too long to take.
#include "support/system_bench.h"

#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

namespace {

using namespace enginetest;
using Lines = std::vector<std::string>;

// The process id makes every key, extension, type and service name in this file differ between
// test processes, so runs in separate processes do not touch each other's entries.
const std::string kPid = std::to_string(GetCurrentProcessId());
const std::string kUserKey = "Software\\QxSysTest" + kPid;
// Same text as kUserKey, but it is used only under HKEY_LOCAL_MACHINE, so the two name different
// keys.
const std::string kMachineKey = "Software\\QxSysTest" + kPid;

// A key everybody may read and nobody may change, as a key of another
// user or of the system is to an ordinary installer.
bool MakeReadOnlyKey(const std::string& key) {
    HKEY raw = nullptr;
    // Creates the key and any missing parents with full access, so its security can be set on the
    // same handle.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr) !=
        ERROR_SUCCESS)
        return false;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The SDDL text is a protected DACL with one entry granting key read to everyone; being
    // protected, it takes no entries from the parent that could add write access back.
    const bool converted =
        ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1, &sd, nullptr);
    // True only when both the conversion and the new DACL succeed; either failure returns false,
    // which the test turns into a failed ASSERT.
    const bool set = converted && RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, sd) == ERROR_SUCCESS;
    // The converted descriptor is allocated by the system and must be freed with LocalFree; sd
    // stays null when the conversion failed.
    if (sd) LocalFree(sd);
    RegCloseKey(raw);
    return set;
}

// Whether this Wine refuses writes to such a key at all.
bool WritesAreRefused(const std::string& key) {
    HKEY raw = nullptr;
    // Asks only for the right a value write needs. Only ERROR_ACCESS_DENIED counts as refused:
    // success, or any other error such as a missing key, gives false.
    const LONG r = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &raw);
    if (r == ERROR_SUCCESS) RegCloseKey(raw);
    return r == ERROR_ACCESS_DENIED;
}

// Declared first in each test, so its destructor runs after the bench's and also when an ASSERT
// leaves the test early.
struct RegistryCleanup {
    ~RegistryCleanup() {
        // The read-only key must be opened up before it can go.
        HKEY raw = nullptr;
        // WRITE_DAC alone is enough to replace the DACL; if Locked was never made the open fails
        // and this step is skipped.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (kUserKey + "\\Locked").c_str(), 0, WRITE_DAC, &raw) == ERROR_SUCCESS) {
            PSECURITY_DESCRIPTOR sd = nullptr;
            // This SDDL grants key-all access to everyone, replacing the read-only DACL so the
            // tree delete below can remove Locked.
            if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KA;;;WD)", SDDL_REVISION_1, &sd,
                                                                     nullptr)) {
                RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, sd);
                LocalFree(sd);
            }
            RegCloseKey(raw);
        }
        DeleteRegistryTree(HKEY_CURRENT_USER, kUserKey);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kMachineKey);
    }
};

// Built from an iterator range, so zero bytes stay in the string; a const char* constructor would
// stop at the first zero.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(EngineRegistry, KeysAndValuesOfEveryTypeAndOnlyTheirLines) {
    RegistryCleanup cleanup;
    EngineBench bench;
    // Locked is made before the run, so the engine meets it as a key it did not create and may not
    // write.
    ASSERT_TRUE(MakeReadOnlyKey(kUserKey + "\\Locked"));
    // Below a key that lives only in memory no lasting key can be made.
    HKEY volatileKey = nullptr;
    // Entry 5 of REGISTRYKEYS asks for a lasting child under this key; the end of the test checks
    // that this leaves neither key nor line.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (kUserKey + "\\Volatile").c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    // Measured before the run: whether this Wine refuses the write decides whether the Denied
    // value may appear in the log.
    const bool refused = WritesAreRefused(kUserKey + "\\Locked");
    const std::string u = "HKEY_CURRENT_USER\\" + kUserKey;
    const std::string values = u + "\\Values\\";
    const std::string long300(300, 'x');
    // One character past qx::kMaxSectionValue; the test expects no value from it at all, while the
    // 300-character one is stored whole.
    const std::string tooLong(static_cast<std::size_t>(qx::kMaxSectionValue) + 1, 'y');
    // Seven entries, 0 to 6, match TOTAL=7: a key with trailing backslash, one under
    // HKEY_LOCAL_MACHINE, one holding <ProductName>, a lowercase root, the HKCU short form, a
    // child of the volatile key and a bare root. Only the first three are expected to be made.
    std::string script =
        "[REGISTRYKEYS]\r\nTOTAL=7\r\n"
        "0=" + values + "\r\n"
        "1=HKEY_LOCAL_MACHINE\\" + kMachineKey + "\r\n"
        "2=" + u + "\\<ProductName>\r\n"
        "3=hkey_current_user\\" + kUserKey + "\\Lower\r\n"
        "4=HKCU\\" + kUserKey + "\\Short\r\n"
        "5=" + u + "\\Volatile\\Child\r\n"
        "6=HKEY_CURRENT_USER\r\n"
        "[REGISTRY]\r\nTOTAL=18\r\n";
    // One REGISTRY entry: a is the key path (A), b the value name (B), c the data (C), d the type
    // (D), given by name or by number.
    struct Row {
        std::string a, b, c, d;
    };
    // Eighteen rows match TOTAL=18. The checks below show 0 as string, 1 as DWORD and 2 as binary:
    // "12abc" gives 12, "letters" 0, "-1" wraps to 0xFFFFFFFF, and binary stores the text's bytes
    // plus one zero, so "AB" becomes 41 42 00.
    const std::vector<Row> rows = {
        {values, "Name", "<ProductName> in <InstallDir>", "String"},
        {values, "Count", "12abc", "DWORD"},
        {values, "Zero", "letters", "1"},
        {values, "Minus", "-1", "1"},
        {values, "Bytes", "AB", "Binary"},
        {values, "Odd", "ABC", "2"},
        {values, "", "default text", "0"},
        {u + "\\Values", "Joined", "j", "String"},
        {u + "\\Missing\\", "Lost", "x", "String"},
        {"hkey_current_user\\" + kUserKey + "\\Values\\", "LowerRoot", "x", "String"},
        {values, "Unknown", "x", "ExpandString"},
        {u + "\\<ProductName>\\", "Var", "v", "0"},
        {values, "Long", long300, "String"},
        {values, "TooLong", tooLong, "String"},
        {"HKEY_LOCAL_MACHINE\\" + kMachineKey + "\\", "Machine", "m", "String"},
        {u + "\\Locked\\", "Denied", "x", "0"},
        {"HKEY_CURRENT_USER\\", "AtRoot", "x", "0"},
        {values, "Big", "4294967295", "DWORD"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string n = std::to_string(i);
        // Entries are numbered from 0 in row order, e.g. row 2 gives A2, B2, C2 and D2; the log
        // order checked below follows it.
        script += "A" + n + "=" + rows[i].a + "\r\nB" + n + "=" + rows[i].b + "\r\nC" + n + "=" + rows[i].c +
                  "\r\nD" + n + "=" + rows[i].d + "\r\n";
    }
    WriteScript(bench, script);
    // Keys first, then values: the Var row writes into the <ProductName> key that entry 2 creates,
    // and values never create keys themselves.
    bench.engine.CreateRegistryKeys();
    bench.engine.WriteRegistryValues();

    const std::string vk = kUserKey + "\\Values";
    // The result is empty when the key or value is absent, which the EXPECT_FALSE checks below
    // rely on.
    auto value = [&](const std::string& key, const std::string& name) { return ReadRegistry(HKEY_CURRENT_USER, key, name); };
    auto name = value(vk, "Name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, static_cast<DWORD>(REG_SZ));
    // Both <ProductName> and <InstallDir> are expanded in the data; the stored REG_SZ bytes
    // include one terminating zero.
    EXPECT_EQ(name->bytes, "Trombela in " + bench.install + std::string(1, '\0'));
    auto count = value(vk, "Count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(DwordOf(*count), 12u);
    EXPECT_EQ(DwordOf(*value(vk, "Zero")), 0u);
    // "-1" is stored as its 32-bit two's-complement pattern, the same bits as the largest DWORD in
    // the Big row.
    EXPECT_EQ(DwordOf(*value(vk, "Minus")), 0xFFFFFFFFu);
    EXPECT_EQ(DwordOf(*value(vk, "Big")), 4294967295u);
    auto bytes = value(vk, "Bytes");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(bytes->bytes, Bytes({0x41, 0x42, 0x00}));
    // An odd length changes nothing: three characters plus the zero give four bytes.
    EXPECT_EQ(value(vk, "Odd")->bytes, Bytes({0x41, 0x42, 0x43, 0x00}));
    EXPECT_EQ(StringOf(*value(vk, "")), "default text");
    EXPECT_EQ(StringOf(*value(vk, "Joined")), "j") << "a key without trailing backslash is the same key";
    // Entry 2 made the key with <ProductName> expanded, and the Var row's path expands the same
    // way, so the value lands in it.
    EXPECT_EQ(StringOf(*value(kUserKey + "\\Trombela", "Var")), "v") << "key paths are expanded";
    EXPECT_EQ(StringOf(*value(vk, "Long")), long300) << "taken whole";
    // Neither the over-long data, the unknown ExpandString type nor the lowercase root produces a
    // value.
    EXPECT_FALSE(value(vk, "TooLong"));
    EXPECT_FALSE(value(vk, "Unknown"));
    EXPECT_FALSE(value(vk, "LowerRoot"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey + "\\Missing")) << "values do not create keys";
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey + "\\Lower"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey + "\\Short"));
    // An empty key path reads the root itself, where the AtRoot row would have landed.
    EXPECT_FALSE(ReadRegistry(HKEY_CURRENT_USER, "", "AtRoot")) << "nothing is written into a root key";
    EXPECT_EQ(StringOf(*ReadRegistry(HKEY_LOCAL_MACHINE, kMachineKey, "Machine")), "m");

    // Only the three keys made are logged, in entry order; kUserKey already existed through
    // Locked, so each logs only itself.
    Lines expected = {"REGKEY=" + u + "\\Values", "REGKEY=HKEY_LOCAL_MACHINE\\" + kMachineKey,
                      "REGKEY=" + u + "\\Trombela"};
    // A value's line is its key path plus its name, so the default value's line ends in the
    // backslash.
    for (const char* n : {"Name", "Count", "Zero", "Minus", "Bytes", "Odd", ""})
        expected.push_back("REGVAL=" + values + n);
    // The Joined row's key has no trailing backslash, yet its line matches the others: a separator
    // is put between key and name.
    expected.push_back("REGVAL=" + values + "Joined");
    expected.push_back("REGVAL=" + u + "\\Trombela\\Var");
    expected.push_back("REGVAL=" + values + "Long");
    expected.push_back("REGVAL=HKEY_LOCAL_MACHINE\\" + kMachineKey + "\\Machine");
    if (!refused) expected.push_back("REGVAL=" + u + "\\Locked\\Denied");
    expected.push_back("REGVAL=" + values + "Big");
    EXPECT_EQ(bench.LogLines(), expected);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey + "\\Volatile\\Child"));
    // A Wine that lets the write through leaves the read-only case unproven, so ADD_FAILURE marks
    // the run failed instead of letting it pass quietly.
    if (refused) {
        EXPECT_FALSE(value(kUserKey + "\\Locked", "Denied"));
    } else {
        ADD_FAILURE() << "this Wine does not refuse writes to a read-only key; that case was not checked";
    }
}

// The removal takes a key only when the log names it; the parents a run
// made for its key are the product's too, and one that was there is not.
TEST(EngineRegistry, ParentKeysTheRunMadeAreLoggedBeforeTheirKey) {
    RegistryCleanup cleanup;
    EngineBench bench;
    // The test root must be absent, so every parent on the way is made by the run and must be
    // logged.
    ASSERT_EQ(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey), false);
    const std::string u = "HKEY_CURRENT_USER\\" + kUserKey;
    // Entry 2 repeats entry 0, and entry 3 names a key that already exists.
    WriteScript(bench, "[REGISTRYKEYS]\r\nTOTAL=4\r\n"
                       "0=" + u + "\\Maker\\Product\\\r\n"
                       "1=" + u + "\\Maker\\Other\r\n"
                       "2=" + u + "\\Maker\\Product\\\r\n"
                       "3=HKEY_CURRENT_USER\\Software\r\n");
    bench.engine.CreateRegistryKeys();
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey + "\\Maker\\Other"));
    // Parents come before their key, outermost first, and entry 0's trailing backslash is dropped;
    // the repeated Product entry is logged a second time.
    EXPECT_EQ(bench.LogLines(),
              (Lines{"REGKEY=" + u, "REGKEY=" + u + "\\Maker", "REGKEY=" + u + "\\Maker\\Product",
                     "REGKEY=" + u + "\\Maker\\Other", "REGKEY=" + u + "\\Maker\\Product",
                     "REGKEY=HKEY_CURRENT_USER\\Software"}))
        << "Maker, made for Product, is not logged again for Other; existing keys log only themselves";
}

TEST(EngineRegistry, ASectionWithoutEntriesOrWithADamagedCountChangesNothing) {
    RegistryCleanup cleanup;
    EngineBench bench;
    // TOTAL=-3 and TOTAL=abc are both taken as no entries, so the numbered entries after them are
    // never acted on.
    WriteScript(bench, "[REGISTRYKEYS]\r\nTOTAL=-3\r\n0=HKEY_CURRENT_USER\\" + kUserKey +
                           "\r\n[REGISTRY]\r\nTOTAL=abc\r\nA0=HKEY_CURRENT_USER\\" + kUserKey +
                           "\\\r\nB0=x\r\nC0=y\r\nD0=0\r\n");
    bench.engine.CreateRegistryKeys();
    bench.engine.WriteRegistryValues();
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey));
    EXPECT_TRUE(bench.LogLines().empty());
}

TEST(EngineRegistry, AClassesRootKeyIsOpenedOrCreated) {
    EngineBench bench;
    const std::string key = "QxSysTest" + kPid + ".Type\\shell";
    // The .Type parent is made on the way; the call returns true both when the key is made and
    // when it is only opened.
    EXPECT_TRUE(bench.engine.CreateClassesRootKey(key));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, key));
    EXPECT_TRUE(bench.engine.CreateClassesRootKey(key)) << "an existing key";
    // Deleting the .Type tree removes shell with it.
    DeleteRegistryTree(HKEY_CLASSES_ROOT, "QxSysTest" + kPid + ".Type");
}

// Deletes each listed HKEY_CLASSES_ROOT tree when the test ends, including after a failed ASSERT.
struct AssociationCleanup {
    std::vector<std::string> keys;
    ~AssociationCleanup() {
        for (const auto& k : keys) DeleteRegistryTree(HKEY_CLASSES_ROOT, k);
    }
};

TEST(EngineAssociations, TypeAndExtensionKeysTheIconAndTheOpenCommand) {
    EngineBench bench;
    const std::string ext = ".qxk" + kPid, type = "QxSysTest" + kPid + ".Profile";
    const std::string ext2 = ".qxn" + kPid, type2 = "QxSysTest" + kPid + ".Plain";
    AssociationCleanup cleanup{{ext, type, ext2, type2}};
    // The icon travels as a loose file of the payload.
    WriteBytes(bench.work + "profile.ico", "icon bytes");
    // Columns as used here: B program, C extension, D type name, E description, F unused, G
    // command arguments, H icon. Entry 1 has an empty extension and entry 3 a type of only a
    // backslash; neither registers anything. Entry 2's extension ends in a backslash, which is
    // dropped.
    WriteScript(bench, "[EXTQX]\r\nTOTAL=4\r\n"
                       "B0=<InstallDir>trombela.exe\r\nC0=" + ext + "\r\nD0=" + type + "\r\nE0=Envelope profile\r\n"
                       "F0=unused\r\nG0=/open \"%1\"\r\nH0=C:\\Build\\Icons\\profile.ico\r\n"
                       "B1=<InstallDir>trombela.exe\r\nC1=\r\nD1=Nothing\r\nE1=x\r\n"
                       "B2=<InstallDir>trombela.exe\r\nC2=" + ext2 + "\\\r\nD2=" + type2 + "\r\nE2=No icon\r\n"
                       "G2=/open\r\nH2=\r\n"
                       "B3=<InstallDir>trombela.exe\r\nC3=.x\r\nD3=\\\r\nE3=x\r\n");
    bench.engine.RegisterFileAssociations();

    auto hkcr = [](const std::string& key) { return ReadRegistry(HKEY_CLASSES_ROOT, key, ""); };
    ASSERT_TRUE(hkcr(ext));
    EXPECT_EQ(StringOf(*hkcr(ext)), type);
    EXPECT_EQ(StringOf(*hkcr(type)), "Envelope profile");
    // H0 is a build path and only its file name counts: profile.ico is taken from the work folder
    // and copied to the install folder, and DefaultIcon names the copy.
    EXPECT_EQ(StringOf(*hkcr(type + "\\DefaultIcon")), bench.install + "profile.ico");
    // The command quotes the expanded program path and appends the G column after one space.
    EXPECT_EQ(StringOf(*hkcr(type + "\\shell\\Open\\Command")), "\"" + bench.install + "trombela.exe\" /open \"%1\"");
    EXPECT_EQ(ReadBytes(bench.install + "profile.ico"), "icon bytes");
    // Without an icon file the program's own icon stands for the type.
    EXPECT_EQ(StringOf(*hkcr(ext2)), type2);
    // ",0" picks the first icon inside the program itself.
    EXPECT_EQ(StringOf(*hkcr(type2 + "\\DefaultIcon")), bench.install + "trombela.exe,0");
    EXPECT_EQ(StringOf(*hkcr(type2 + "\\shell\\Open\\Command")), "\"" + bench.install + "trombela.exe\" /open");
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, "Nothing"));
    // Each registration logs the type, then the extension, then a FILE line for a copied icon;
    // entries 1 and 3 log nothing.
    EXPECT_EQ(bench.LogLines(), (Lines{"REMKEY=HKEY_CLASSES_ROOT\\" + type, "REMKEY=HKEY_CLASSES_ROOT\\" + ext,
                                       "FILE=" + bench.install + "profile.ico", "REMKEY=HKEY_CLASSES_ROOT\\" + type2,
                                       "REMKEY=HKEY_CLASSES_ROOT\\" + ext2}));
}

TEST(EngineAssociations, AnIconTheFileListInstalledIsUsedWithoutACopy) {
    EngineBench bench;
    const std::string ext = ".qxi" + kPid, type = "QxSysTest" + kPid + ".Installed";
    AssociationCleanup cleanup{{ext, type}};
    // The program exists in the install folder, so H0 points to a file already installed.
    WriteBytes(bench.install + "trombela.exe", "program");
    WriteScript(bench, "[EXTQX]\r\nTOTAL=1\r\nB0=<InstallDir>trombela.exe\r\nC0=" + ext + "\r\nD0=" + type +
                           "\r\nE0=Installed icon\r\nG0=%1\r\nH0=<InstallDir>trombela.exe\r\n");
    bench.engine.RegisterFileAssociations();
    // DefaultIcon is the expanded H0 path with no index, and no FILE line follows because nothing
    // was copied.
    EXPECT_EQ(StringOf(*ReadRegistry(HKEY_CLASSES_ROOT, type + "\\DefaultIcon", "")), bench.install + "trombela.exe");
    EXPECT_EQ(bench.LogLines(), (Lines{"REMKEY=HKEY_CLASSES_ROOT\\" + type, "REMKEY=HKEY_CLASSES_ROOT\\" + ext}));
}

}  // namespace
