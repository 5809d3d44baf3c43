// NTSERVICE through Wine's real service control manager, with the test
// service tests/win/helpers/qx_test_service: created with its start type,
// error control and program, an automatic one started and running, the
// question after a failed creation or start answered through its real
// window (Retry, Ignore, Cancel), and systems without services.
#include "support/system_bench.h"

#include "setup/controller/exit_codes.h"
#include "setup/controller/globals.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <future>
#include <vector>

namespace {

using namespace enginetest;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;
namespace ui = qx::ui;

const std::string kPid = std::to_string(GetCurrentProcessId());

// The helper service program is expected beside the test executable: the folder is the module path
// up to its last backslash.
std::string TestServiceProgram() {
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    return folder.substr(0, folder.rfind('\\')) + "\\qx_test_service.exe";
}

// The defaults describe a service that is absent or could not be queried: exists is false and
// every number zero.
struct ServiceFacts {
    bool exists = false;
    DWORD state = 0, startType = 0, type = 0, errorControl = 0;
    std::string program, displayName;
};

ServiceFacts QueryService(const std::string& name) {
    ServiceFacts facts;
    // Needs only connect and query rights; a missing manager or service returns the defaults.
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return facts;
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG);
    if (service) {
        facts.exists = true;
        SERVICE_STATUS status = {};
        if (QueryServiceStatus(service, &status)) facts.state = status.dwCurrentState;
        DWORD needed = 0;
        // This call only asks for the size: with no buffer it fails and sets needed, which sizes
        // the buffer for the second call.
        QueryServiceConfigA(service, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed + 16);
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
        // The string fields point into buffer, so they are copied into std::string before buffer
        // goes away; a null pointer becomes an empty string.
        if (QueryServiceConfigA(service, config, static_cast<DWORD>(buffer.size()), &needed)) {
            facts.startType = config->dwStartType;
            facts.type = config->dwServiceType;
            facts.errorControl = config->dwErrorControl;
            facts.program = config->lpBinaryPathName ? config->lpBinaryPathName : "";
            facts.displayName = config->lpDisplayName ? config->lpDisplayName : "";
        }
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return facts;
}

// Stops and deletes the test's services, whatever the outcome.
struct ServiceCleanup {
    std::vector<std::string> names;
    // Called at the start of each test to clear services left by an earlier run, and again by the
    // destructor.
    void Remove() {
        SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        if (!manager) return;
        for (const auto& name : names) {
            SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
            if (!service) continue;
            SERVICE_STATUS status = {};
            // A stop the manager refuses, e.g. for a service not running, skips the wait;
            // otherwise it waits up to 15 seconds for SERVICE_STOPPED before deleting.
            if (ControlService(service, SERVICE_CONTROL_STOP, &status))
                ui::WaitUntil(
                    [&] { return QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_STOPPED; },
                    milliseconds(15000));
            // DeleteService only marks the service; it goes once every handle to it is closed,
            // hence the close and the wait below.
            DeleteService(service);
            CloseServiceHandle(service);
        }
        CloseServiceHandle(manager);
        // Polls with fresh handles for up to 15 seconds until no named service is left, so a later
        // create of the same name does not meet the old one.
        ui::WaitUntil([&] {
            for (const auto& name : names)
                if (QueryService(name).exists) return false;
            return true;
        }, milliseconds(15000));
    }
    ~ServiceCleanup() { Remove(); }
};

// Builds entry i of NTSERVICE: A name, B display name, C type (always own process), D start type,
// E error control, F program, G the <InstallDir> folder, H an unused value; i=1 gives lines A1= to
// H1=.
std::string ServiceRow(int i, const std::string& name, const std::string& display, const std::string& start,
                       const std::string& program, const std::string& error = "SERVICE_ERROR_NORMAL") {
    const std::string n = std::to_string(i);
    return "A" + n + "=" + name + "\r\nB" + n + "=" + display + "\r\nC" + n + "=SERVICE_WIN32_OWN_PROCESS\r\nD" + n +
           "=" + start + "\r\nE" + n + "=" + error + "\r\nF" + n + "=" + program + "\r\nG" + n + "=<InstallDir>\r\nH" +
           n + "=unused\r\n";
}

// Matches a dialog of the standard class #32770 in this process with the expected title; notThis
// skips the box just answered, so the next one is found rather than the one still closing.
std::optional<ui::WindowInfo> WaitForServiceBox(HWND notThis = nullptr) {
    return ui::WaitForWindow(
        GetCurrentProcessId(),
        [&](const ui::WindowInfo& w) { return w.className == "#32770" && w.text == "Morvaine Quendrix" && w.hwnd != notThis; },
        milliseconds(30000));
}

std::string TextOf(HWND box) {
    // The message is read from the child with id 1000; an empty string means none was found.
    auto text = ui::FindChildById(box, 1000);
    return text ? text->text : std::string();
}

// Clicks the button with this caption, then waits up to 10 seconds for the box to go, so the next
// WaitForServiceBox cannot find it again. The ASSERT ends only Press, not the calling test.
void Press(HWND box, const std::string& caption) {
    auto b = ui::FindChildByText(box, caption);
    ASSERT_TRUE(b) << caption;
    ui::ClickButton(b->hwnd);
    ui::WaitUntil([&] { return !IsWindow(box); }, milliseconds(10000));
}

// InstallServices blocks while its question is open, so it runs on another thread and the test
// thread answers the window. A future from std::async waits for its thread when destroyed, so the
// bench, captured by reference, outlives the run.
std::future<int> InstallOnWorker(EngineBench& bench) {
    return std::async(std::launch::async, [&bench] { return bench.engine.InstallServices(); });
}

// Silent for one test: the flag is process-wide.
struct SilentRunForThisTest {
    // Declared before the bench, so silent mode is on for the bench's whole life and turned off
    // only after its destructor.
    SilentRunForThisTest() { qx::g_SilentMode = qx::kFlagOn; }
    ~SilentRunForThisTest() { qx::g_SilentMode = 0; }
};

// First in the file: the exit reason is the process's, and the first one
// recorded wins, so no earlier test may have recorded one.
TEST(EngineServices, ASilentRunLeavesOutAFailingServiceWithoutAskingAndEndsFailed) {
    SilentRunForThisTest silent;
    EngineBench bench;
    const std::string name = "QxSvcSilent" + kPid, next = "QxSvcAfter" + kPid;
    ServiceCleanup cleanup{{name, next}};
    // Clears leftovers, so the failing service is created fresh and not met as an existing one.
    cleanup.Remove();
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=2\r\n" +
                           ServiceRow(0, name, "Qx Silent", "SERVICE_AUTO_START", TestServiceProgram() + " --fail") +
                           ServiceRow(1, next, "Qx After", "SERVICE_DEMAND_START", TestServiceProgram()));
    // The first program fails with --fail, so its automatic start fails; the second service still
    // follows.
    auto result = InstallOnWorker(bench);
    // No result after 40 seconds means the worker is blocked on a question.
    const bool answered = result.wait_for(std::chrono::seconds(40)) == std::future_status::ready;
    if (!answered) {
        // A question nobody may see: close it so the test can end.
        if (auto box = WaitForServiceBox()) Press(box->hwnd, "Cancel");
        result.wait_for(std::chrono::seconds(60));
    }
    ASSERT_TRUE(answered) << "a silent run asks nothing";
    // 1 means the run continues; Cancel gives 0 in a test below.
    EXPECT_EQ(result.get(), 1) << "the run goes on";
    // The failing service was created, so it is logged like the one after it.
    EXPECT_EQ(bench.LogLines(), (Lines{"NTSERVICE=" + name, "NTSERVICE=" + next}));
    // -1 as in the other tests where the run goes on; Cancel sets kFlagOn.
    EXPECT_EQ(qx::g_RunFinished.load(), -1);
    EXPECT_EQ(qx::ExitCodeAtFinish(), qx::kExitFailed) << "a service left out is no success";
}

TEST(EngineServices, CreatedWithTheirSettingsAnAutomaticOneRunning) {
    EngineBench bench;
    const std::string automatic = "QxSvcAuto" + kPid, demand = "QxSvcDemand" + kPid, off = "QxSvcOff" + kPid;
    ServiceCleanup cleanup{{automatic, demand, off}};
    cleanup.Remove();
    const std::string program = TestServiceProgram();
    // The three rows cover three start types and three error-control values: automatic with the
    // default SERVICE_ERROR_NORMAL, on demand with IGNORE, disabled with CRITICAL.
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=3\r\n" +
                           ServiceRow(0, automatic, "Qx Automatic", "SERVICE_AUTO_START", program) +
                           ServiceRow(1, demand, "Qx On Demand", "SERVICE_DEMAND_START", program, "SERVICE_ERROR_IGNORE") +
                           ServiceRow(2, off, "Qx Disabled", "SERVICE_DISABLED", program, "SERVICE_ERROR_CRITICAL"));
    auto result = InstallOnWorker(bench);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "no question is asked";
    EXPECT_EQ(result.get(), 1);

    const ServiceFacts a = QueryService(automatic);
    ASSERT_TRUE(a.exists);
    EXPECT_EQ(a.state, static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(a.startType, static_cast<DWORD>(SERVICE_AUTO_START));
    // Only the low byte is compared, so flag bits above it, such as SERVICE_INTERACTIVE_PROCESS
    // (0x100), do not matter.
    EXPECT_EQ(a.type & 0xFF, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(a.errorControl, static_cast<DWORD>(SERVICE_ERROR_NORMAL));
    // The program path is stored as the F column gave it, here without arguments.
    EXPECT_EQ(a.program, program);
    EXPECT_EQ(a.displayName, "Qx Automatic");
    const ServiceFacts d = QueryService(demand);
    ASSERT_TRUE(d.exists);
    EXPECT_EQ(d.state, static_cast<DWORD>(SERVICE_STOPPED)) << "a service on demand is not started";
    EXPECT_EQ(d.startType, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(d.errorControl, static_cast<DWORD>(SERVICE_ERROR_IGNORE));
    // No exists check here: if the service is missing its facts stay zero, which fails both checks
    // below.
    const ServiceFacts o = QueryService(off);
    EXPECT_EQ(o.startType, static_cast<DWORD>(SERVICE_DISABLED));
    EXPECT_EQ(o.errorControl, static_cast<DWORD>(SERVICE_ERROR_CRITICAL));
    EXPECT_EQ(bench.LogLines(), (Lines{"NTSERVICE=" + automatic, "NTSERVICE=" + demand, "NTSERVICE=" + off}));
}

// A service's program becomes its command line: one with a line break or
// another control character (from a variable's outside source) is not
// installed; the clean one beside it is.
TEST(EngineServices, AProgramHoldingAControlCharacterIsNotInstalled) {
    EngineBench bench;
    const std::string clean = "QxSvcClean" + kPid, dirty = "QxSvcDirty" + kPid;
    ServiceCleanup cleanup{{clean, dirty}};
    cleanup.Remove();
    // The variable's value starts with CR LF, so expanding the dirty row's program puts a line
    // break into its command line.
    ASSERT_TRUE(bench.engine.AddVariable("<Switch>", "", "\r\n-evil"));
    const std::string program = TestServiceProgram();
    // The dirty row comes first, to show that its refusal neither asks nor stops the row after it.
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=2\r\n" +
                           ServiceRow(0, dirty, "Qx Dirty", "SERVICE_DEMAND_START", program + " <Switch>") +
                           ServiceRow(1, clean, "Qx Clean", "SERVICE_DEMAND_START", program));
    auto result = InstallOnWorker(bench);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "no question is asked";
    EXPECT_EQ(result.get(), 1);
    EXPECT_FALSE(QueryService(dirty).exists);
    EXPECT_TRUE(QueryService(clean).exists);
    EXPECT_EQ(bench.LogLines(), (Lines{"NTSERVICE=" + clean}));
}

TEST(EngineServices, AnExistingServiceAsksRetryAsksAgainIgnoreLeavesNoLine) {
    EngineBench bench;
    const std::string name = "QxSvcExisting" + kPid, next = "QxSvcNext" + kPid;
    ServiceCleanup cleanup{{name, next}};
    cleanup.Remove();
    const std::string program = TestServiceProgram();
    // The first run creates the service, so the second run meets it as existing.
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=1\r\n" + ServiceRow(0, name, "Qx Existing", "SERVICE_DEMAND_START", program));
    // get() waits for the first run to end before the script is replaced.
    ASSERT_EQ(InstallOnWorker(bench).get(), 1);
    // A new log file for the second run, so the lines checked below are only that run's.
    bench.engine.m_LogPath = bench.installer + "second.log";
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=2\r\n" +
                           ServiceRow(0, name, "Qx Existing", "SERVICE_DEMAND_START", program) +
                           ServiceRow(1, next, "Qx Next", "SERVICE_DEMAND_START", program));
    auto result = InstallOnWorker(bench);
    auto box = WaitForServiceBox();
    ASSERT_TRUE(box);
    // The message names the display name from column B.
    EXPECT_EQ(TextOf(box->hwnd), "Quendrix can't install Qx Existing service. What do you want to do ?");
    // Keeps a picture of the box as a test artifact.
    ui::SaveWindowImage(box->hwnd, ArtifactPath("system-changes", "service-install-box.bmp"));
    Press(box->hwnd, "Retry");
    // Passing the old box's handle makes the wait find a new box, not the one closing.
    auto again = WaitForServiceBox(box->hwnd);
    ASSERT_TRUE(again) << "Retry tries once more and asks again";
    Press(again->hwnd, "Ignore");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    // Ignore skips the existing service without a line and goes on to the next one.
    EXPECT_EQ(bench.LogLines(), (Lines{"NTSERVICE=" + next})) << "the next service is installed";
    EXPECT_EQ(qx::g_RunFinished.load(), -1);
}

TEST(EngineServices, AServiceThatFailsToStartAsksRetryThenIgnoreKeepsItInstalled) {
    EngineBench bench;
    const std::string name = "QxSvcFails" + kPid;
    ServiceCleanup cleanup{{name}};
    cleanup.Remove();
    // Creation succeeds, but --fail makes the program fail at start, so the automatic start is
    // what fails.
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=1\r\n" +
                           ServiceRow(0, name, "Qx Failing", "SERVICE_AUTO_START", TestServiceProgram() + " --fail"));
    auto result = InstallOnWorker(bench);
    auto box = WaitForServiceBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(box->hwnd), "Quendrix can't start Qx Failing service. What do you want to do ?");
    ui::SaveWindowImage(box->hwnd, ArtifactPath("system-changes", "service-start-box.bmp"));
    Press(box->hwnd, "Retry");
    auto again = WaitForServiceBox(box->hwnd);
    ASSERT_TRUE(again) << "Retry starts it once more";
    Press(again->hwnd, "Ignore");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    const ServiceFacts f = QueryService(name);
    EXPECT_TRUE(f.exists) << "created, so it stays and is logged";
    // Stopped after both failed starts.
    EXPECT_EQ(f.state, static_cast<DWORD>(SERVICE_STOPPED));
    EXPECT_EQ(bench.LogLines(), (Lines{"NTSERVICE=" + name}));
    EXPECT_EQ(qx::g_RunFinished.load(), -1);
}

TEST(EngineServices, CancelStopsTheInstallationAndRemovesTheWorkFolder) {
    EngineBench bench;
    const std::string name = "QxSvcCancel" + kPid, later = "QxSvcLater" + kPid;
    ServiceCleanup cleanup{{name, later}};
    cleanup.Remove();
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=2\r\n" +
                           ServiceRow(0, name, "Qx Cancel", "SERVICE_AUTO_START", TestServiceProgram() + " --fail") +
                           ServiceRow(1, later, "Qx Later", "SERVICE_DEMAND_START", TestServiceProgram()));
    // The script lives in the work folder, which Cancel removes; it has been
    // read by then.
    auto result = InstallOnWorker(bench);
    auto box = WaitForServiceBox();
    ASSERT_TRUE(box);
    Press(box->hwnd, "Cancel");
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // 0 here, against 1 when the run goes on.
    EXPECT_EQ(result.get(), 0) << "the run stops";
    EXPECT_EQ(qx::g_RunFinished.load(), qx::kFlagOn);
    EXPECT_FALSE(IsFolder(bench.work)) << "the temporary files are removed";
    EXPECT_FALSE(QueryService(later).exists) << "no further service after Cancel";
    // The service created before the failed start stays logged.
    EXPECT_EQ(bench.LogLines(), (Lines{"NTSERVICE=" + name}));
}

TEST(EngineServices, SystemsWithoutServicesInstallNone) {
    EngineBench bench;
    const std::string name = "QxSvc98" + kPid;
    ServiceCleanup cleanup{{name}};
    // With this OS name the whole section is skipped: no service is made and no line is written.
    bench.engine.m_OsName = "98SE";
    WriteScript(bench, "[NTSERVICE]\r\nTOTAL=1\r\n" +
                           ServiceRow(0, name, "Qx 98", "SERVICE_AUTO_START", TestServiceProgram()));
    EXPECT_EQ(InstallOnWorker(bench).get(), 1);
    EXPECT_FALSE(QueryService(name).exists);
    EXPECT_TRUE(bench.LogLines().empty());
}

}  // namespace
