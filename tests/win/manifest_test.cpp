// The rights each built program asks for in its manifest. setup and the
// maintenance program change the whole machine (Program Files, the machine's
// registry, services), so they ask to run elevated rather than start with
// the user's rights and fail part-way; the envelope program never needs more
// than its user has.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// "Z:" maps the build folder of the Linux side into Wine.
std::string BuiltProgram(const std::string& relative) {
    std::string path = "Z:" + std::string(QX_BINARY_DIR) + "/" + relative;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The program's own manifest (resource 1 of type RT_MANIFEST), read from
// the file without running it; "<no file>" or "<no manifest>" otherwise.
std::string ManifestOf(const std::string& program) {
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return "<no file>";
    std::string text = "<no manifest>";
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    if (found) {
        HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (data) text.assign(static_cast<const char*>(data), SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

// The attribute's value in the only requestedExecutionLevel element; a
// manifest with none or with several gives a text saying so.
std::string Attribute(const std::string& manifest, const std::string& name) {
    const std::string element = "<requestedExecutionLevel ";
    const std::size_t at = manifest.find(element);
    if (at == std::string::npos) return "<no requestedExecutionLevel>";
    if (manifest.find(element, at + 1) != std::string::npos) return "<several requestedExecutionLevel>";
    const std::size_t end = manifest.find('>', at);
    const std::string tag = manifest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t value = tag.find(" " + name + "=\"");
    if (value == std::string::npos) return "<no " + name + ">";
    const std::size_t start = value + name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

struct ProgramCase {
    const char* name;
    const char* program;
    const char* level;
};

class ExecutionLevel : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ExecutionLevel, IsWhatTheProgramNeeds) {
    const std::string manifest = ManifestOf(BuiltProgram(GetParam().program));
    ASSERT_EQ(manifest.find("<no"), std::string::npos) << GetParam().program << ": " << manifest;
    EXPECT_EQ(Attribute(manifest, "level"), GetParam().level) << manifest;
    EXPECT_EQ(Attribute(manifest, "uiAccess"), "false") << manifest;
}

INSTANTIATE_TEST_SUITE_P(Programs, ExecutionLevel,
                         ::testing::Values(ProgramCase{"setup", "setup/setup.exe", "requireAdministrator"},
                                           ProgramCase{"qxexec", "qxexec/qxexec.exe", "requireAdministrator"},
                                           ProgramCase{"trombela", "trombela/trombela.exe", "asInvoker"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
