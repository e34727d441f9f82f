// frangeur-calc as a process: Ctrl+C and SIGTERM stop a long run with the
// shell's exit code, and leave no output and no temporary file; its output
// is written as safely as the program's saves, whatever goes wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scene that takes minutes: many points, no limit, a large side.
fs::path longScene(const fs::path& dir) {
    fs::path list = dir / "long.loh";
    std::ofstream out(list, std::ios::binary);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> grid(0, 200);
    for (int i = 0; i < 3 * 400; ++i)
        out.put(static_cast<char>(grid(rng)));
    return list;
}

// Started as another user, or under a file-size limit, when asked.
struct ChildLimits {
    bool unprivileged = false;
    rlim_t sizeLimit = RLIM_INFINITY;
};

pid_t start(const std::vector<std::string>& args, ChildLimits limits = {}) {
    std::vector<char*> argv;
    std::string program = FRANGEUR_CALC_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (limits.sizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{limits.sizeLimit, limits.sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limits.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the process has not ended within the time.
int waitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(CalcSignals, StopTheRunWithTheShellsCodeAndLeaveNoFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("frangeur-calc-signals-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path list = longScene(dir);
    struct Case {
        int signal;
        int code;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        const fs::path out = dir / "holo.bmp";
        const pid_t pid = start(
            {list.string(), "-o", out.string(), "--cote", "6000", "--sans-limite", "--silencieux"});
        ASSERT_GT(pid, 0);
        // Well into the computation.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        kill(pid, c.signal);
        // Far more than the run needs to stop; the benchmark measures it.
        const int status = waitFor(pid, std::chrono::seconds(10));
        ASSERT_NE(status, -1) << "the run did not stop";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(dir))
            left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<fs::path>{"long.loh"});
    }
    fs::remove_all(dir);
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The output goes where the program's saves would go, or nowhere with the
// previous content kept: a long name, through a link, a full disk, a folder
// that refuses new files.
TEST(CalcOutput, WrittenOrRefusedWithThePreviousContentKept) {
    const fs::path dir =
        fs::temp_directory_path() / ("frangeur-calc-output-" + std::to_string(getpid()));
    struct Case {
        const char* name;
        std::string output;  // in the folder
        std::string written; // the file that receives the bitmap, "" for none
        ChildLimits limits;
    } cases[] = {
        {"250-byte name", std::string(246, 'a') + ".bmp", std::string(246, 'a') + ".bmp", {}},
        {"dangling link", "link.bmp", "real.bmp", {}},
        {"full disk", "sub/holo.bmp", "", {false, 20000}},
        {"read-only folder", "sub/holo.bmp", "", {true, RLIM_INFINITY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        const fs::path list = dir / "scene.loh";
        std::ofstream(list, std::ios::binary).write("\x64\x64\x64", 3);
        std::ofstream(dir / "sub/holo.bmp") << "previous";
        fs::create_symlink("real.bmp", dir / "link.bmp");
        fs::permissions(dir, fs::perms::all);
        fs::permissions(list, fs::perms::all);
        if (c.limits.unprivileged)
            fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
        const auto before = namesIn(dir / "sub");
        const pid_t pid =
            start({list.string(), "-o", (dir / c.output).string(), "--silencieux"}, c.limits);
        const int status = waitFor(pid, std::chrono::seconds(30));
        ASSERT_TRUE(status != -1 && WIFEXITED(status));
        if (c.written.empty()) {
            EXPECT_EQ(WEXITSTATUS(status), 1);
            std::ifstream in(dir / "sub/holo.bmp");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous");
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_GT(fs::file_size(dir / c.written), 54u);
        }
        EXPECT_EQ(namesIn(dir / "sub"), before) << "no temporary left";
    }
    fs::permissions(dir / "sub", fs::perms::all);
    fs::remove_all(dir);
}

} // namespace
