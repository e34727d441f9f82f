// frangeur-calc as a process: Ctrl+C and SIGTERM stop a long run with the
// shell's exit code, and leave no output and no temporary file.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = FRANGEUR_CALC_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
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

} // namespace
