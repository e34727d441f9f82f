// What the readers do with what is no regular file, how fast a stop ends a
// read, and the memory a read may take: within its budget, and told as too
// large for the memory left when the machine runs short.

#include "models/ModelFile.h"
#include "tests/core/models_test_support.h"
#include "tests/core/process_memory.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace frangeur;
using namespace frangeur::test;
using Clock = std::chrono::steady_clock;

namespace {

class ModelInput : public ModelFilesTest {};

// The message of the read of the file, which must fail.
std::string failure(const std::function<void()>& read) {
    try {
        read();
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// A named pipe, a folder, a socket or a device under a model's name is
// refused at once, naming the file, instead of waiting for a writer.
TEST_F(ModelInput, WhatIsNoRegularFileIsRefusedAtOnce) {
    const struct {
        const char* kind;
        std::function<void(const fs::path&)> make;
    } kinds[] = {
        {"tube", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"dossier", [](const fs::path& p) { fs::create_directory(p); }},
        {"peripherique", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"prise",
         [](const fs::path& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(p.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, p.c_str());
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(s);
         }},
    };
    for (const auto& k : kinds)
        for (const char* extension : {".obj", ".stl", ".ply", ".off", ".xyz", ".csv"}) {
            const std::string name = std::string(k.kind) + extension;
            SCOPED_TRACE(name);
            const fs::path file = dir_ / name;
            k.make(file);
            const auto start = Clock::now();
            auto read = std::async(std::launch::async,
                                   [file] { return failure([&] { readModelFile(file); }); });
            if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "still reading after 5 s";
                // A writer lets a reader waiting on the pipe go.
                const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            EXPECT_EQ(read.get(), "Le fichier « " + name + " » n'est pas un fichier ordinaire");
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        }
}

// Files of a few megabytes in each reader's format, written by the test.
std::string repeated(const std::string& head, const std::string& line, size_t bytes) {
    std::string text = head;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

std::string denseObj(size_t bytes) {
    return repeated("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n", "f 1 2 3\nf 2 4 3\n", bytes);
}

// Combs of 800 teeth, each a concave polygon that takes cutting ear by ear.
std::string combsObj(size_t bytes) {
    std::string head;
    std::string face = "f";
    for (int k = 0; k < 400; ++k) {
        head += "v " + std::to_string(k) + " 0 0\nv " + std::to_string(k) + ".5 " +
                std::to_string(k % 2 ? 5 : 3) + " 0\n";
        face += " " + std::to_string(2 * k + 1) + " " + std::to_string(2 * k + 2);
    }
    head += "v 400 -1 0\nv 0 -1 0\n";
    face += " 801 802\n";
    return repeated(head, face, bytes);
}

std::string binaryStlOf(size_t bytes) {
    std::vector<Triangle> triangles;
    const auto cube = cubeTriangles();
    while (triangles.size() * 50 < bytes)
        triangles.push_back(cube[triangles.size() % cube.size()]);
    return binaryStl(triangles);
}

std::string plyOf(size_t faces, bool binary) {
    std::string out = std::string("ply\nformat ") + (binary ? "binary_little_endian" : "ascii") +
                      " 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                      "property float z\nelement face " +
                      std::to_string(faces) +
                      "\nproperty list uchar int vertex_indices\nend_header\n";
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (const auto& c : corners)
        for (int i = 0; i < 3; ++i)
            binary ? append(out, c[i]) : void(out += std::to_string(c[i]) + (i == 2 ? "\n" : " "));
    for (size_t f = 0; f < faces; ++f) {
        const int32_t a = int32_t(f % 2);
        if (binary) {
            append(out, uint8_t(3));
            for (int32_t i : {a, a + 1, a + 2})
                append(out, i);
        } else {
            out += "3 " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                   std::to_string(a + 2) + "\n";
        }
    }
    return out;
}

struct LargeFile {
    const char* name;
    std::function<std::string()> bytes;
};

const LargeFile kLargeFiles[] = {
    {"dense.obj", [] { return denseObj(4 << 20); }},
    {"peignes.obj", [] { return combsObj(2 << 20); }},
    {"binaire.stl", [] { return binaryStlOf(8 << 20); }},
    {"texte.stl", [] { return asciiStl(std::vector<Triangle>(50000, cubeTriangles()[0])); }},
    {"binaire.ply", [] { return plyOf(500'000, true); }},
    {"texte.ply", [] { return plyOf(500'000, false); }},
    {"dense.off",
     [] {
         return repeated("OFF\n4 500000 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n", "3 0 1 2\n", 4 << 20);
     }},
    {"nuage.xyz", [] { return gridCloud(80); }},
};

// A stop asked for in the middle of a long read, from another thread as
// the window's does, ends it with ImportCancelled within a generous bound,
// whatever the reader was doing: reading, merging vertices, cutting
// polygons.
TEST_F(ModelInput, AStopEndsAReadWithinMoments) {
    for (const LargeFile& large : kLargeFiles) {
        SCOPED_TRACE(large.name);
        const fs::path file = write(large.name, large.bytes());
        std::atomic<bool> stop = false;
        std::promise<void> halfway;
        bool told = false;
        auto read = std::async(std::launch::async, [&] {
            return readModelFile(file, [&](double done) {
                if (done >= 0.3 && !told) {
                    told = true;
                    halfway.set_value();
                }
                return !stop.load();
            });
        });
        const std::future<void> reached = halfway.get_future();
        while (reached.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            ASSERT_NE(read.wait_for(std::chrono::seconds(0)), std::future_status::ready)
                << "read before the stop";
        stop = true;
        const auto asked = Clock::now();
        ASSERT_EQ(read.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        const auto took = Clock::now() - asked;
        EXPECT_THROW(read.get(), ImportCancelled);
        EXPECT_LT(took, std::chrono::milliseconds(500));
    }
}

// A model larger than its budget is refused while it is read, naming the
// file; the same file within the budget is read.
TEST_F(ModelInput, AModelBeyondItsBudgetIsRefused) {
    for (const LargeFile& large : kLargeFiles) {
        SCOPED_TRACE(large.name);
        const std::string bytes = large.bytes();
        const auto format = modelFormatOf(large.name);
        ASSERT_TRUE(format);
        EXPECT_EQ(failure([&] { readModelBytes(*format, bytes, large.name, {}, 1 << 20); }),
                  "Le fichier « " + std::string(large.name) +
                      " » est trop grand : son modèle demanderait plus de 1 Mo de mémoire");
        EXPECT_NO_THROW(readModelBytes(*format, bytes, large.name));
    }
}

// Short of memory (the address space limited below what the model needs,
// within its budget), the read says so, never that the file is damaged.
void readShortOfMemory(const fs::path& file) {
    const long size = statusKb("VmSize");
    const rlim_t limit = rlim_t(size + (16 << 10)) << 10;
    const rlimit space{limit, limit};
    if (size < 0 || ::setrlimit(RLIMIT_AS, &space) != 0) std::exit(2);
    try {
        readModelFile(file);
        std::fputs("lu", stderr);
    } catch (const Error& e) {
        std::fputs(e.what(), stderr);
    }
    std::exit(0);
}

TEST_F(ModelInput, RunningShortOfMemoryIsToldAsSuch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"dense.obj", denseObj(16 << 20)},
        {"binaire.ply", plyOf(2'000'000, true)},
        {"nuage.xyz", gridCloud(120)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = write(c.name, c.bytes);
        EXPECT_EXIT(readShortOfMemory(file), ::testing::ExitedWithCode(0),
                    "^Le fichier « " + std::string(c.name) +
                        " » est trop grand pour la mémoire disponible$");
    }
}

} // namespace
