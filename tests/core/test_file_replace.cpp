// Saving never loses the previous content and never leaves a temporary file,
// whatever goes wrong: names as long as the file system allows, a full disk,
// a folder that refuses new files, private files, symbolic links, and a
// process killed in the middle. Each case runs in a child process, so that
// a file-size limit or another user's rights apply to it alone.

#include "files/FileReplace.h"
#include "numbers/Errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace frangeur;

namespace {

constexpr uid_t kNobody = 65534;

std::string readAll(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What happened in the child: "written", or the message of the error.
struct Outcome {
    std::string result;
    bool killed = false;
};

// Runs `save` in a child process, as another user or under a file-size
// limit when asked.
Outcome inChild(const std::function<void()>& save, bool unprivileged, rlim_t sizeLimit) {
    int channel[2];
    if (pipe(channel) != 0) return {"pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        std::string result = "written";
        if (sizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
            const rlimit limit{sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            result = "setuid";
        try {
            if (result == "written") save();
        } catch (const std::exception& e) {
            result = e.what();
        }
        [[maybe_unused]] const ssize_t n = write(channel[1], result.data(), result.size());
        _exit(0);
    }
    close(channel[1]);
    Outcome outcome;
    char buffer[1024];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        outcome.result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.killed = WIFSIGNALED(status);
    return outcome;
}

class FileReplaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("frangeur-replace-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Another user (in the cases that run as one) may enter and write.
        fs::permissions(dir_, fs::perms::all);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::all);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(FileReplaceTest, EitherWritesOrReportsAndKeepsThePreviousContent) {
    const std::string before = "previous content", after(4096, 'n');
    const std::string ascii(250, 'a');
    std::string accented;
    while (accented.size() < 248)
        accented += "é"; // two bytes each
    accented += ".h";    // 250 bytes in all
    struct Case {
        const char* name;
        std::string file; // the name saved to, in the folder
        std::function<void(const fs::path&)> setUp;
        bool unprivileged = false;
        rlim_t sizeLimit = RLIM_INFINITY;
        bool writes = true;
        std::string realFile; // the file whose content changes, when not `file`
    } cases[] = {
        {"250-byte name", ascii, {}, false, RLIM_INFINITY, true, ""},
        {"250-byte accented name", accented, {}, false, RLIM_INFINITY, true, ""},
        {"full disk", "p.hol", {}, false, 1000, false, ""},
        {"read-only folder", "sub/p.hol",
         [](const fs::path& d) {
             fs::create_directory(d / "sub");
             writeAll(d / "sub/p.hol", "previous content");
             fs::permissions(d / "sub/p.hol", fs::perms::all);
             fs::permissions(d / "sub", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
         },
         true, RLIM_INFINITY, false, ""},
        {"private target", "p.hol",
         [](const fs::path& d) {
             fs::permissions(d / "p.hol", fs::perms::owner_read | fs::perms::owner_write);
         },
         false, RLIM_INFINITY, true, ""},
        {"dangling link", "link.hol",
         [](const fs::path& d) {
             fs::remove(d / "p.hol");
             fs::create_symlink("real.hol", d / "link.hol");
         },
         false, RLIM_INFINITY, true, "real.hol"},
        {"link to a file", "link.hol",
         [](const fs::path& d) { fs::create_symlink("p.hol", d / "link.hol"); }, false,
         RLIM_INFINITY, true, "p.hol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeAll(dir_ / "p.hol", before);
        if (c.setUp) c.setUp(dir_);
        const fs::path target = dir_ / c.file;
        const fs::path changed = dir_ / (c.realFile.empty() ? c.file : c.realFile);
        const bool existed = fs::exists(changed);
        struct stat was {};
        ::stat(changed.c_str(), &was);
        const auto namesBefore = namesIn(target.parent_path());

        const Outcome outcome = inChild(
            [&] {
                replaceFileContent(target, [&](ByteSink& sink) {
                    sink.write(reinterpret_cast<const uint8_t*>(after.data()), after.size());
                });
            },
            c.unprivileged, c.sizeLimit);

        ASSERT_FALSE(outcome.killed);
        auto namesAfter = namesBefore;
        if (c.writes) {
            EXPECT_EQ(outcome.result, "written");
            EXPECT_EQ(readAll(changed), after);
            namesAfter.insert(changed.filename().string());
            if (existed) {
                struct stat now {};
                ::stat(changed.c_str(), &now);
                EXPECT_EQ(now.st_mode & 07777, was.st_mode & 07777) << "the permissions kept";
            }
            if (!c.realFile.empty()) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target))) << "the link kept";
            }
        } else {
            EXPECT_EQ(outcome.result, "Impossible d'écrire le fichier « " + target.string() + " »");
            EXPECT_EQ(readAll(changed), before);
        }
        EXPECT_EQ(namesIn(target.parent_path()), namesAfter) << "no temporary left";
    }
}

// The new content's file has the permissions of the one it replaces from
// the start: a private file is never readable by others, even while written.
TEST_F(FileReplaceTest, ThePrivateFilesReplacementIsPrivateFromTheStart) {
    writeAll(dir_ / "p.hol", "secret");
    fs::permissions(dir_ / "p.hol", fs::perms::owner_read | fs::perms::owner_write);
    ReplacementFile file(dir_ / "p.hol");
    struct stat info {};
    ASSERT_EQ(fstat(fileno(file.stream()), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A process ended in the middle of a save (a crash, SIGKILL) leaves the old
// file and nothing else.
TEST_F(FileReplaceTest, AProcessKilledDuringASaveLeavesNothingBehind) {
    writeAll(dir_ / "p.hol", "previous content");
    const Outcome outcome = inChild(
        [&] {
            ReplacementFile file(dir_ / "p.hol");
            const std::string half(100000, 'h');
            file.write(reinterpret_cast<const uint8_t*>(half.data()), half.size());
            std::fflush(file.stream());
            raise(SIGKILL);
        },
        false, RLIM_INFINITY);
    EXPECT_TRUE(outcome.killed);
    EXPECT_EQ(readAll(dir_ / "p.hol"), "previous content");
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"p.hol"});
}

} // namespace
