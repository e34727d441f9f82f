// Saving never loses the previous content and never leaves a temporary file,
// whatever goes wrong: names as long as the file system allows, a full disk,
// a folder that refuses new files, private files, symbolic links, and a
// process killed in the middle. Each case runs in a child process, so that
// a file-size limit or another user's rights apply to it alone.

#include "files/FileReplace.h"
#include "numbers/Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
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

// What happened in the child: "written", or the message of the error (a
// file error's detailed one, with its cause).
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
        } catch (const FileError& e) {
            result = e.detailed();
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
        std::string realFile;   // the file whose content changes, when not `file`
        std::string cause = {}; // when it does not write
    } cases[] = {
        {"250-byte name", ascii, {}, false, RLIM_INFINITY, true, ""},
        {"250-byte accented name", accented, {}, false, RLIM_INFINITY, true, ""},
        {"300-byte name",
         std::string(300, 'a'),
         {},
         false,
         RLIM_INFINITY,
         false,
         "",
         "nom trop long"},
        {"file-size limit",
         "p.hol",
         {},
         false,
         1000,
         false,
         "",
         "taille de fichier maximale dépassée"},
        {"read-only folder", "sub/p.hol",
         [](const fs::path& d) {
             fs::create_directory(d / "sub");
             writeAll(d / "sub/p.hol", "previous content");
             fs::permissions(d / "sub/p.hol", fs::perms::all);
             fs::permissions(d / "sub", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
         },
         true, RLIM_INFINITY, false, "", "permission refusée"},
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
        std::error_code unreadable; // a name too long
        const bool existed = fs::exists(changed, unreadable);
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
            EXPECT_EQ(outcome.result,
                      "Impossible d'écrire le fichier « " + target.string() + " » : " + c.cause);
            if (existed) {
                EXPECT_EQ(readAll(changed), before);
            }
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

// A full disk says so. The child makes a small file system of its own (a
// mount namespace), where it may; what is left there is checked in the
// child, as the file system goes with it.
TEST_F(FileReplaceTest, AFullDiskIsNamedAsSuch) {
    const fs::path full = dir_ / "full";
    fs::create_directory(full);
    const Outcome outcome = inChild(
        [&] {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("frangeur", full.c_str(), "tmpfs", 0, "size=64k") != 0)
                throw std::runtime_error("no mount");
            writeAll(full / "p.hol", "previous content");
            try {
                replaceFileContent(full / "p.hol", [](ByteSink& sink) {
                    const std::string large(1 << 20, 'l');
                    sink.write(reinterpret_cast<const uint8_t*>(large.data()), large.size());
                });
            } catch (const FileError&) {
                if (readAll(full / "p.hol") != "previous content" ||
                    namesIn(full) != std::set<std::string>{"p.hol"})
                    throw std::runtime_error("previous content lost or temporary left");
                throw;
            }
        },
        false, RLIM_INFINITY);
    if (outcome.result == "no mount") GTEST_SKIP() << "no mount namespace for a small file system";
    EXPECT_EQ(outcome.result, "Impossible d'écrire le fichier « " + (full / "p.hol").string() +
                                  " » : disque plein");
}

// A writer at its worst moment: its file named beside the target, not yet
// renamed over it.
void nameTheTemporary(ReplacementFile& file, const fs::path& name) {
    const std::string content = "new content";
    file.write(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    std::fflush(file.stream());
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fileno(file.stream()));
    if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
        throw std::runtime_error("linkat");
}

// A process killed between naming its temporary and renaming it leaves the
// name behind. The next save in that folder removes it, but not one that a
// living process holds, nor one too recent to tell, nor anything else.
TEST_F(FileReplaceTest, ASaveRemovesTheTemporariesNoLivingProcessHolds) {
    writeAll(dir_ / "p.hol", "previous content");
    const Outcome killed = inChild(
        [&] {
            ReplacementFile file(dir_ / "p.hol");
            nameTheTemporary(file, dir_ / ".frangeur-0123abcd.tmp");
            raise(SIGKILL);
        },
        false, RLIM_INFINITY);
    ASSERT_TRUE(killed.killed);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        ReplacementFile file(dir_ / "p.hol");
        nameTheTemporary(file, dir_ / ".frangeur-89abcdef.tmp");
        [[maybe_unused]] const ssize_t n = write(ready[1], "r", 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char r = 0;
    ASSERT_EQ(read(ready[0], &r, 1), 1);
    close(ready[0]);

    const std::set<std::string> others = {"frangeur-0123abcd.tmp", ".frangeur-0123ABCD.tmp",
                                          ".frangeur-0123abc.tmp", ".frangeur-0123abcd.tmp.bak",
                                          ".frangeur-00000001.tmp"};
    for (const std::string& name : others)
        writeAll(dir_ / name, "kept");
    fs::create_directory(dir_ / ".frangeur-fedcba98.tmp");
    ASSERT_EQ(::mkfifo((dir_ / ".frangeur-76543210.tmp").c_str(), 0600), 0);
    fs::create_symlink("p.hol", dir_ / ".frangeur-11111111.tmp");
    const auto aMinuteAgo = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const char* name :
         {".frangeur-0123abcd.tmp", ".frangeur-89abcdef.tmp", "frangeur-0123abcd.tmp",
          ".frangeur-0123ABCD.tmp", ".frangeur-0123abc.tmp", ".frangeur-0123abcd.tmp.bak",
          ".frangeur-fedcba98.tmp", ".frangeur-76543210.tmp"})
        fs::last_write_time(dir_ / name, aMinuteAgo);

    std::set<std::string> expected = others;
    expected.insert({"p.hol", ".frangeur-89abcdef.tmp", ".frangeur-fedcba98.tmp",
                     ".frangeur-76543210.tmp", ".frangeur-11111111.tmp"});
    replaceFileContent(dir_ / "p.hol", [](ByteSink& sink) { sink.write(nullptr, 0); });
    EXPECT_EQ(namesIn(dir_), expected);
    EXPECT_EQ(readAll(dir_ / "p.hol"), "");

    // Once its writer is gone, its temporary goes too.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    replaceFileContent(dir_ / "p.hol", [](ByteSink& sink) { sink.write(nullptr, 0); });
    expected.erase(".frangeur-89abcdef.tmp");
    EXPECT_EQ(namesIn(dir_), expected);
}

} // namespace
