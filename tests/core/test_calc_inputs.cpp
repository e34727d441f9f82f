// frangeur-calc as a process, on the inputs and outputs a careless or
// hostile user may give it: each is refused at once, with a message that
// names the file and the cause (or the option) and the exit code of its
// kind, and leaves no file and no temporary behind; a stop ends a run within
// the same bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How the child is started.
struct Child {
    bool unprivileged = false;              // as nobody, when started as root
    rlim_t sizeLimit = RLIM_INFINITY;       // the largest file it may write
    fs::path smallDisk;                     // a 64 KiB file system there, its own
    std::chrono::milliseconds stopAfter{0}; // SIGINT then, when not 0
};

// What a run gave.
struct Ran {
    int code = -1; // the exit code; -1 when it did not end in time
    std::string messages;
    Clock::duration took{}; // from the start, or from the stop when one was sent
};

// The child exits with this code when it cannot get its own mount namespace or its tmpfs. It is
// kept apart from 126 (failed switch to nobody) and 127 (failed exec), so the test can skip only
// that case.
constexpr int kNoSmallDisk = 125;

Child asNobody() {
    Child child;
    child.unprivileged = true;
    return child;
}

Child withSizeLimit(rlim_t bytes) {
    Child child;
    child.sizeLimit = bytes;
    return child;
}

Child withSmallDisk(const fs::path& at) {
    Child child;
    child.smallDisk = at;
    return child;
}

Child stoppedAfter(std::chrono::milliseconds delay) {
    Child child;
    child.stopAfter = delay;
    return child;
}

// Forks and execs the built program with args, its stderr going through a pipe and its stdout to
// /dev/null. The pipe is polled until the child is reaped or 30 seconds pass, with an optional
// SIGINT on the way. code stays -1 when pipe2 fails, when the time runs out, or when the child
// ends by a signal rather than exit.
Ran runCalc(const std::vector<std::string>& args, const Child& child) {
    // execv takes non-const char*, so args is copied; the copies must outlive the exec.
    std::vector<std::string> copies = args;
    std::string program = FRANGEUR_CALC_PATH;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int err[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the executed program; the dup2 onto stderr
    // below makes a descriptor without that flag, so stderr survives exec.
    if (pipe2(err, O_CLOEXEC) != 0) return {};
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // unshare comes first, then / is made recursively private, so the tmpfs mount stays in the
        // child's namespace and the parent's view of the folder is untouched.
        if (!child.smallDisk.empty() &&
            (unshare(CLONE_NEWNS) != 0 ||
             mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount("frangeur", child.smallDisk.c_str(), "tmpfs", 0, "size=64k") != 0))
            _exit(kNoSmallDisk);
        // SIGXFSZ is ignored before the limit is set; otherwise a write past the limit would kill
        // the child by signal, code would stay -1, and the expected message would never be
        // written.
        if (child.sizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{child.sizeLimit, child.sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // setgid must come before setuid: once the uid is nobody, the process may no longer change
        // its group.
        if (child.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        dup2(err[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the child's stderr is closed;
    // otherwise the pipe would never reach end of file.
    close(err[1]);
    Ran ran;
    Clock::time_point from = start;
    // When no stop is asked, stopped starts true and no SIGINT is ever sent.
    bool stopped = child.stopAfter.count() == 0;
    int status = 0;
    bool ended = false;
    for (bool open = true; !ended && Clock::now() - start < std::chrono::seconds(30);) {
        if (!stopped && Clock::now() - start >= child.stopAfter) {
            kill(pid, SIGINT);
            // from is reset here, so took counts from the stop rather than from the start.
            from = Clock::now();
            stopped = true;
        }
        // After end of file the pipe is no longer polled; the 2 ms sleep keeps the loop from
        // spinning while it waits for the reap.
        if (open) {
            pollfd p{err[0], POLLIN, 0};
            if (poll(&p, 1, 5) > 0) {
                char buffer[4096];
                const ssize_t n = read(err[0], buffer, sizeof buffer);
                // n == 0 is end of file; a read error also ends reading.
                if (n > 0)
                    ran.messages.append(buffer, static_cast<size_t>(n));
                else
                    open = false;
            }
        } else {
            usleep(2000);
        }
        // WNOHANG reaps without blocking, so the stop and the 30-second bound are still checked
        // each turn.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ran.took = Clock::now() - from;
            ended = true;
        }
    }
    if (!ended) {
        // A run past the bound is killed and reaped, so no zombie is left; code stays -1 and
        // messages keep only what arrived.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        ran.code = WEXITSTATUS(status);
        // What the child wrote just before it ended.
        char buffer[4096];
        ssize_t n;
        // The child has exited, so its write ends are closed and this loop drains what is left,
        // then stops at end of file.
        while ((n = read(err[0], buffer, sizeof buffer)) > 0)
            ran.messages.append(buffer, static_cast<size_t>(n));
    }
    close(err[0]);
    return ran;
}

// Paths relative to dir, walked recursively, so a file left in a subfolder also changes the set.
std::set<std::string> namesUnder(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(entry.path(), dir).string());
    return names;
}

// The whole stderr line, with prefix and newline, because the test compares all of messages for
// equality.
std::string cannotRead(const fs::path& name, const std::string& cause) {
    return "frangeur-calc : Impossible de lire le fichier « " + name.string() + " » : " + cause +
           "\n";
}

std::string cannotWrite(const fs::path& name, const std::string& cause) {
    return "frangeur-calc : Impossible d'écrire le fichier « " + name.string() + " » : " + cause +
           "\n";
}

// A usage error adds a second line pointing to --aide.
std::string usage(const std::string& message) {
    return "frangeur-calc : " + message + "\nEssayez « frangeur-calc --aide ».\n";
}

class CalcInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid keeps the folders of concurrent test processes apart; remove_all clears any
        // leftover from an earlier run with the same pid.
        dir_ = fs::temp_directory_path() / ("frangeur-calc-inputs-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all); // nobody may enter and write
    }
    void TearDown() override {
        std::error_code none;
        // The error_code form keeps TearDown from throwing when the folder is missing.
        fs::permissions(dir_ / "lecture", fs::perms::all, none);
        fs::remove_all(dir_);
    }
    fs::path at(const std::string& name) const { return dir_ / name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// Every case ends at once (the few that compute do so on 3 points at the
// start-up side), with its message and its code, and leaves the folder as it
// was.
TEST_F(CalcInputs, RefusedAtOnceWithTheFileAndTheCause) {
    // Nine bytes, three per point: the three points the comment above counts.
    put("scene.loh", std::string("\x64\x64\x64\x10\x20\x30\x40\x50\x60", 9));
    // Opening a FIFO for reading blocks while there is no writer, so a refusal within a second
    // shows the file type is checked without reading.
    ASSERT_EQ(mkfifo(at("tube.loh").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo(at("tube.hol").c_str(), 0666), 0);
    fs::create_directory(at("dossier.hol"));
    // A device reached through a link, which would give bytes without end.
    fs::create_symlink("/dev/zero", at("zero.loh"));
    { std::ofstream(at("enorme.loh")); }
    // 300,000,000 bytes at three per point is 100,000,000 points, the count the message expects,
    // beyond 65535.
    fs::resize_file(at("enorme.loh"), 300'000'000); // sparse: the size alone refuses it
    put("prive.hol", std::string("H1\x0A", 3));
    // No permissions at all; root ignores them, hence asNobody in its case.
    fs::permissions(at("prive.hol"), fs::perms::none);
    std::string noise(4000, '\0');
    // A fixed seed gives the same noise on each run.
    std::mt19937 draw(22);
    for (char& c : noise)
        c = static_cast<char>(draw());
    // '#' as the first byte makes sure the file cannot begin with "H1" by chance.
    noise[0] = '#';
    put("bruit.hol", noise);
    fs::create_directory(at("lecture")); // a folder nobody may write to
    // 0555 lets anyone enter and read but not create; root would still write here, hence asNobody.
    fs::permissions(at("lecture"), fs::perms(0555), std::filesystem::perm_options::replace);
    // Empty folder on which the small-disk case mounts its 64 KiB tmpfs.
    fs::create_directory(at("petit"));
    // 300 bytes plus an extension exceeds the usual 255-byte name limit of Linux file systems.
    const std::string tooLong(300, 'n');
    const fs::path scene = at("scene.loh");
    const std::string out = at("out.bmp").string();

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string message;
        // No constraint unless a case sets one.
        Child child = {};
    } cases[] = {
        {"named pipe as a point list",
         {at("tube.loh").string(), "-o", out},
         1,
         cannotRead(at("tube.loh"), "ce n'est pas un fichier ordinaire mais un tube nommé")},
        {"named pipe as a project",
         {at("tube.hol").string(), "-o", out},
         1,
         cannotRead(at("tube.hol"), "ce n'est pas un fichier ordinaire mais un tube nommé")},
        {"folder",
         {at("dossier.hol").string(), "-o", out},
         1,
         cannotRead(at("dossier.hol"), "ce n'est pas un fichier ordinaire mais un dossier")},
        {"device as a point list",
         {at("zero.loh").string(), "-o", out},
         1,
         cannotRead(at("zero.loh"), "ce n'est pas un fichier ordinaire mais un périphérique")},
        {"device as a project",
         {"/dev/null", "-o", out},
         1,
         cannotRead("/dev/null", "ce n'est pas un fichier ordinaire mais un périphérique")},
        {"huge sparse point list",
         {at("enorme.loh").string(), "-o", out},
         1,
         cannotRead(at("enorme.loh"),
                    "100000000 points, plus que les 65535 qu'un projet peut contenir")},
        {"absent",
         {at("absent.hol").string(), "-o", out},
         1,
         cannotRead(at("absent.hol"), "fichier absent")},
        // As root, only another user is refused a file.
        {"permission refused",
         {at("prive.hol").string(), "-o", out},
         1,
         cannotRead(at("prive.hol"), "permission refusée"),
         asNobody()},
        {"name too long",
         {at(tooLong + ".loh").string(), "-o", out},
         1,
         cannotRead(at(tooLong + ".loh"), "nom trop long")},
        {"random bytes as a project",
         {at("bruit.hol").string(), "-o", out},
         1,
         cannotRead(at("bruit.hol"), "ce n'est pas un projet (il ne commence pas par « H1 »)")},

        {"output under a file-size limit",
         {scene.string(), "-o", out},
         1,
         cannotWrite(out, "taille de fichier maximale dépassée"),
         withSizeLimit(20000)},
        {"output on a full disk",
         {scene.string(), "-o", at("petit/holo.bmp").string()},
         1,
         cannotWrite(at("petit/holo.bmp"), "disque plein"),
         withSmallDisk(at("petit"))},
        {"output in a folder that refuses it",
         {scene.string(), "-o", at("lecture/h.bmp")},
         1,
         cannotWrite(at("lecture/h.bmp"), "permission refusée"),
         asNobody()},
        {"output name too long",
         {scene.string(), "-o", at(tooLong + ".bmp").string()},
         1,
         cannotWrite(at(tooLong + ".bmp"), "nom trop long")},
        {"output in an absent folder",
         {scene.string(), "-o", at("absent/h.bmp").string()},
         1,
         cannotWrite(at("absent/h.bmp"), "dossier absent")},
        {"reconstruction in a bitmap",
         {scene.string(), "--cote", "4000", "--reconstruction", "1", "-o", at("r.bmp").string()},
         2,
         usage("--reconstruction écrit des niveaux de gris sur 16 bits, qu'une image BMP ne peut "
               "contenir (« " +
               at("r.bmp").string() + " ») : choisissez .png, .tif ou .tiff")},

        {"project with a negative side",
         {scene.string(), "--cote", "-5", "--taille-objet", "70000", "--enregistrer-projet",
          at("p.hol").string()},
         2,
         usage("--cote attend une taille de 1 à 65535 pixels, pas « -5 »")},
        {"project with a side beyond 16 bits",
         {scene.string(), "--cote", "99999", "--enregistrer-projet", at("p.hol").string()},
         2,
         usage("--cote attend une taille de 1 à 65535 pixels, pas « 99999 »")},
        {"project with a side of 0",
         {scene.string(), "--cote", "0", "--enregistrer-projet", at("p.hol").string()},
         2,
         usage("--cote attend une taille de 1 à 65535 pixels, pas « 0 »")},
        {"project with an object beyond 16 bits",
         {scene.string(), "--taille-objet", "70000", "--enregistrer-projet", at("p.hol").string()},
         1,
         "frangeur-calc : Impossible d'enregistrer dans un projet une taille d'objet hors de 0 à "
         "65535 % (« 70000 »)\n"},
        {"project with a position that is no number",
         {scene.string(), "--position-z", "abc", "--enregistrer-projet", at("p.hol").string()},
         1,
         "frangeur-calc : 'abc' n'est pas une valeur en virgule flottante correcte\n"},
        {"project with an output that cannot be written",
         {scene.string(), "--enregistrer-projet", at("p.hol").string(), "-o",
          at("absent/h.png").string()},
         1,
         cannotWrite(at("absent/h.png"), "dossier absent")},

        {"resolution of 0",
         {scene.string(), "--resolution", "0", "-o", out},
         2,
         usage("--resolution attend un nombre positif de points par pouce, pas « 0 »")},
        {"negative wavelength",
         {scene.string(), "--lambda", "-5", "-o", out},
         2,
         usage("--lambda attend une longueur d'onde positive en nanomètres, pas « -5 »")},
    };
    // Taken after every fixture exists; each case is compared with this same set, so a file left
    // by one case fails that case and every later one.
    const std::set<std::string> before = namesUnder(dir_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran ran = runCalc(c.args, c.child);
        // The skip applies only to the small-disk case, so the same code returned in any other
        // case still fails it.
        if (ran.code == kNoSmallDisk && !c.child.smallDisk.empty()) {
            std::cout << "[  SKIPPED ] " << c.what << ": no mount namespace here\n";
            continue;
        }
        EXPECT_EQ(ran.code, c.code);
        EXPECT_EQ(ran.messages, c.message);
        // Far more than a refusal takes: it comes before any computing.
        EXPECT_LT(ran.took, std::chrono::seconds(1));
        EXPECT_EQ(namesUnder(dir_), before) << "no file and no temporary left";
    }
}

// A stop ends a run at once and leaves nothing, whatever the run was doing.
TEST_F(CalcInputs, AStopEndsTheRunAtOnceAndLeavesNothing) {
    std::string points;
    std::mt19937 draw(5);
    // 400 points with coordinates from 0 to 200 and a fixed seed, so the scene and its run time
    // repeat.
    for (int i = 0; i < 3 * 400; ++i)
        points += static_cast<char>(draw() % 201);
    put("long.loh", points);
    const std::set<std::string> before = namesUnder(dir_);
    // A side of 6000 with no limit keeps the run computing well past the 500 ms stop. The project
    // save is also asked, so neither the image, the project nor a temporary may be left.
    const Ran ran =
        runCalc({at("long.loh").string(), "-o", at("holo.png").string(), "--cote", "6000",
                 "--sans-limite", "--enregistrer-projet", at("long.hol").string()},
                stoppedAfter(std::chrono::milliseconds(500)));
    // 130 is 128 plus SIGINT's number 2, as a shell reports it.
    EXPECT_EQ(ran.code, 130);
    EXPECT_EQ(ran.messages, "frangeur-calc : calcul interrompu, aucun fichier écrit\n");
    // took is counted from the SIGINT, so this bounds the stop itself.
    EXPECT_LT(ran.took, std::chrono::seconds(1));
    EXPECT_EQ(namesUnder(dir_), before);
}

} // namespace
