// The program from start-up to halt, and its exit codes.

#include "QtPrinters.h"
#include "TForm_Treeweigh.h"
#include "TempTree.h"
#include "TreeWeighProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class Program : public ::testing::Test {
protected:
    TempTree config;
    int argc = 1;
    char name[16] = "NewTreeWeigh";
    char* argv[2] = {name, nullptr};
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", config.root().c_str(), 1);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

TEST_F(Program, ANormalEndExitsWithZeroAndThePlacementGoesToTheSettingsFileBothBuildsShare)
{
    ProgramHooks hooks;
    QString title;
    QString version;
    hooks.afterShow = [&](TForm_Treeweigh& form) {
        title = QCoreApplication::applicationName();
        version = QCoreApplication::applicationVersion();
        QTimer::singleShot(0, &form, [&form] { form.I_CloseClick(); });
    };
    EXPECT_EQ(runTreeWeigh(argc, argv, hooks), 0);
    EXPECT_EQ(title, QStringLiteral("BrTreeWeigh"));
    // The x86-64 build is NewTreeWeigh 1.0.0.0, the 32-bit x86 build BrTreeWeigh 3.0.0.0.
    EXPECT_EQ(version, QLatin1String(sizeof(void*) == 4 ? "3.0.0.0" : "1.0.0.0"));
    EXPECT_EQ(Form_Treeweigh, nullptr) << "the window is gone after the halt";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(config.path("BrTreeWeigh/BrTreeWeigh.conf"))))
        << "Exit saves the placement there";
}

TEST_F(Program, AnErrorEscapingStartUpExitsWithOneAfterTheApplicationError)
{
    ProgramHooks hooks;
    QString shown;
    hooks.afterShow = [](TForm_Treeweigh&) { throw std::runtime_error("the window cannot be created"); };
    hooks.showApplicationError = [&](const QString& text) { shown = text; };
    EXPECT_EQ(runTreeWeigh(argc, argv, hooks), 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Exception std::runtime_error in module NewTreeWeigh at "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".\r\nthe window cannot be created.\r\n"))) << shown.toStdString();
}

// An X server of the test's own: Qt's accessibility bridge, which asks for the
// session's message bus, comes up only on a real display, not offscreen.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number once it accepts clients.
        pollfd wait{ready[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (::poll(&wait, 1, 20000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~PrivateXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return m_display; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A listening socket where a session bus would be. It turns every caller
// away at once, which the bus library takes as a bus that is not there.
class BusSocket {
public:
    explicit BusSocket(const std::string& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0)
            throw std::runtime_error("cannot listen at " + path);
    }
    ~BusSocket() { ::close(m_fd); }
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;

    // Turns away the callers waiting now, up to `ms` milliseconds for the first.
    void turnAway(int ms)
    {
        pollfd wait{m_fd, POLLIN, 0};
        while (::poll(&wait, 1, ms) == 1) {
            const int caller = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (caller >= 0) {
                ::close(caller);
                ++callers;
            }
            ms = 0;
        }
    }

    int callers = 0;

private:
    int m_fd = -1;
};

// Makes the test the reaper of every process its children leave: a process
// whose parent ends comes to the test, however it was started (by its full
// path or by a name on the PATH), and stays visible as the test's child.
class LeftProcesses {
public:
    LeftProcesses() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~LeftProcesses() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    LeftProcesses(const LeftProcesses&) = delete;
    LeftProcesses& operator=(const LeftProcesses&) = delete;

    // The names of the test's child processes but `keep`, running or ended;
    // each is ended and reaped.
    static std::vector<std::string> takeAll(pid_t keep)
    {
        std::vector<std::string> names;
        const pid_t self = ::getpid();
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream statFile(entry.path() / "stat");
            std::string stat;
            std::getline(statFile, stat);
            // pid (comm) state ppid ...; comm may hold blanks and parentheses.
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(stat.substr(close + 1));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            if (parent != self || pid == keep)
                continue;
            names.push_back(stat.substr(stat.find('(') + 1, close - stat.find('(') - 1));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return names;
    }
};

// Runs the program in a child process with `environment` and nothing else,
// on the X server, until its window is shown; Exit then ends it. Returns its
// exit status, or -1 when it did not end within a minute.
int runProgramAlone(const std::map<std::string, std::string>& environment, BusSocket* bus)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::clearenv();
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        int argc = 1;
        char name[] = "NewTreeWeigh";
        char* argv[] = {name, nullptr};
        ProgramHooks hooks;
        hooks.afterShow = [](TForm_Treeweigh& form) {
            QTimer::singleShot(0, &form, [&form] { form.I_CloseClick(); });
        };
        ::_exit(runTreeWeigh(argc, argv, hooks));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (bus)
            bus->turnAway(20);
        else
            ::usleep(20000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// A program it starts is seen twice over: the bus library runs
// /usr/bin/dbus-launch by its full path, and only where that is missing
// dbus-launch from the PATH, here a stand-in that records each start. The
// real one leaves a bus daemon behind, which comes to the test as a left
// process once the program has ended (with or without dbus-x11 installed).
TEST(ProgramAlone, StartsNoOtherProgramAndUsesTheSessionsBusWhereThereIsOne)
{
    const PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb (package xvfb) did not start";
    const LeftProcesses leftProcesses;

    enum class Bus { None, EmptyAddress, NamedAddress, PerUserSocket };
    const struct {
        const char* what;
        Bus bus;
    } cases[] = {
        {"no bus address and no per-user bus", Bus::None},
        {"an empty bus address", Bus::EmptyAddress},
        {"a bus named in DBUS_SESSION_BUS_ADDRESS", Bus::NamedAddress},
        {"the per-user bus at $XDG_RUNTIME_DIR/bus", Bus::PerUserSocket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree home;
        home.folder("bin");
        home.folder("run", 0700);
        home.folder("config");
        // A stand-in for the bus launcher, first on the PATH, that records each start.
        const std::string launches = home.path("launches");
        {
            std::ofstream launcher(home.path("bin/dbus-launch"));
            launcher << "#!/bin/sh\necho \"$*\" >> '" << launches << "'\nexit 1\n";
        }
        ::chmod(home.path("bin/dbus-launch").c_str(), 0755);

        std::map<std::string, std::string> environment = {
            {"PATH", home.path("bin")},
            {"HOME", home.root()},
            {"DISPLAY", server.display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"XDG_RUNTIME_DIR", home.path("run")},
            {"XDG_CONFIG_HOME", home.path("config")},
        };
        std::unique_ptr<BusSocket> bus;
        if (c.bus == Bus::EmptyAddress)
            environment["DBUS_SESSION_BUS_ADDRESS"] = "";
        if (c.bus == Bus::NamedAddress) {
            bus = std::make_unique<BusSocket>(home.path("session-bus"));
            environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + home.path("session-bus");
        }
        if (c.bus == Bus::PerUserSocket)
            bus = std::make_unique<BusSocket>(home.path("run/bus"));

        EXPECT_EQ(runProgramAlone(environment, bus.get()), 0);
        EXPECT_NE(::access(launches.c_str(), F_OK), 0) << "dbus-launch was started from the PATH";
        EXPECT_EQ(LeftProcesses::takeAll(server.pid()), std::vector<std::string>{}) << "processes left by the program";
        if (bus) {
            EXPECT_GE(bus->callers, 1) << "the session's bus was not asked";
        }
    }
}

} // namespace
