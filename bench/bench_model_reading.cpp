// Reading model files of 10, 40 and 160 MB: the time, the peak memory of
// the read (the process's resident high-water mark, reset before each file,
// minus the memory before it), that peak against the file's size and the
// model's memory budget, and how long a stop takes to end the read, asked
// for at a third of the file, at its end (while the model is finished) and
// at the first report.
//
//   frangeur-bench-model-reading [sizes in MB ...] [--dossier folder]
//                                [--calc path/to/frangeur-calc]
//
// The files are written on the fly into the system's temporary folder (or
// the one given), one at a time, and removed after their measures:
// - OBJ: a grid mesh of triangles, each vertex used by six of them, as a
//   scanner or a modeller writes one;
// - dense OBJ: a few vertices and nothing but short face lines, the file
//   that takes the most memory for its size;
// - binary STL: the same grid's triangles, every corner written out;
// - binary PLY: the same grid, vertices and faces.
// The stop is the one the import window's job and frangeur-calc's signals
// give the reader: its progress answering false. With --calc, frangeur-calc
// also reads each file and is sent SIGINT when about a third of it should
// be read: the time from the signal to its end, and its exit code (130 when
// stopped).

#include "models/ModelFile.h"
#include "tests/core/process_memory.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace frangeur;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename T> void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Writes the file a part at a time, so that making it takes no memory of
// its own to speak of.
class Writer {
  public:
    explicit Writer(const fs::path& path) : out_(path, std::ios::binary) {}
    ~Writer() { flush(); }
    std::string& text() { return part_; }
    void maybeFlush() {
        if (part_.size() > (4 << 20)) flush();
    }
    void flush() {
        out_.write(part_.data(), static_cast<std::streamsize>(part_.size()));
        part_.clear();
    }

  private:
    std::ofstream out_;
    std::string part_;
};

// The side of a square grid whose file takes about `bytes`, given the bytes
// of a vertex and of its two triangles.
int gridSide(uint64_t bytes, double perVertex) {
    return std::max(2, static_cast<int>(std::sqrt(double(bytes) / perVertex)));
}

// Heights with some relief, so that positions are distinct.
float height(int i, int j) {
    return static_cast<float>(std::sin(i * 0.05) * std::cos(j * 0.07));
}

void writeObj(const fs::path& path, uint64_t bytes) {
    const int n = gridSide(bytes, 60);
    Writer w(path);
    char line[128];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            w.text().append(line, size_t(std::snprintf(line, sizeof line, "v %d %d %.6f\n", i, j,
                                                       double(height(i, j)))));
            w.maybeFlush();
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int a = i * n + j + 1, b = a + 1, c = a + n, d = c + 1;
            w.text().append(line,
                            size_t(std::snprintf(line, sizeof line, "f %d %d %d\nf %d %d %d\n", a,
                                                 b, d, a, d, c)));
            w.maybeFlush();
        }
}

void writeDenseObj(const fs::path& path, uint64_t bytes) {
    Writer w(path);
    w.text() = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n";
    for (uint64_t written = 0; written < bytes; written += 16) {
        w.text() += "f 1 2 3\nf 2 4 3\n";
        w.maybeFlush();
    }
}

void writeBinaryStl(const fs::path& path, uint64_t bytes) {
    const int n = gridSide(bytes, 100);
    Writer w(path);
    w.text().assign(80, ' ');
    put(w.text(), static_cast<uint32_t>(2 * (n - 1) * (n - 1)));
    auto corner = [&](int i, int j) {
        put(w.text(), float(i));
        put(w.text(), float(j));
        put(w.text(), height(i, j));
    };
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
            for (int t = 0; t < 2; ++t) {
                for (int k = 0; k < 3; ++k)
                    put(w.text(), 0.0f);
                corner(i, j);
                t == 0 ? corner(i + 1, j + 1) : corner(i, j + 1);
                t == 0 ? corner(i + 1, j) : corner(i + 1, j + 1);
                put(w.text(), uint16_t(0));
                w.maybeFlush();
            }
}

void writeBinaryPly(const fs::path& path, uint64_t bytes) {
    const int n = gridSide(bytes, 12 + 2 * 13);
    Writer w(path);
    w.text() = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(n * n) +
               "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
               std::to_string(2 * (n - 1) * (n - 1)) +
               "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            put(w.text(), float(i));
            put(w.text(), float(j));
            put(w.text(), height(i, j));
            w.maybeFlush();
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int32_t a = i * n + j, b = a + 1, c = a + n, d = c + 1;
            const int32_t triangles[2][3] = {{a, b, d}, {a, d, c}};
            for (const auto& t : triangles) {
                put(w.text(), uint8_t(3));
                for (int32_t corner : t)
                    put(w.text(), corner);
            }
            w.maybeFlush();
        }
}

struct Kind {
    const char* name;
    const char* extension;
    std::function<void(const fs::path&, uint64_t)> write;
};

struct Stop {
    double at;      // the share of the file read when the stop is asked for
    double latency; // seconds from the stop to the end of the read
    bool cancelled; // the read ended by the stop
};

// Reads the file, asking for a stop once the read has gone `at` of the way
// (1: once every byte is read, while the model is being finished; 0: at the
// first report).
Stop stopAt(const fs::path& file, double at) {
    std::atomic<bool> stop = false;
    std::atomic<bool> asked = false;
    Clock::time_point askedAt;
    bool cancelled = false;
    std::thread reader([&] {
        try {
            readModelFile(file, [&](double done) {
                if (!asked && done >= at) {
                    askedAt = Clock::now();
                    asked = true;
                    stop = true;
                }
                return !stop;
            });
        } catch (const ImportCancelled&) {
            cancelled = true;
        } catch (const Error&) {
        }
    });
    reader.join();
    const auto ended = Clock::now();
    return {at, asked ? seconds(ended - askedAt) : -1, cancelled};
}

// frangeur-calc reading the file, sent SIGINT after `after`: the seconds
// from the signal to its end, and its exit code; -1 if it ended first.
std::pair<double, int> interrupt(const std::string& calc, const fs::path& file,
                                 std::chrono::milliseconds after) {
    const fs::path out = fs::path(file).replace_extension(".bmp");
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(calc.c_str(), calc.c_str(), file.c_str(), "-o", out.c_str(), "--silencieux",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(after);
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
        fs::remove(out);
        return {-1, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
    ::kill(child, SIGINT);
    const auto sent = Clock::now();
    ::waitpid(child, &status, 0);
    const double took = seconds(Clock::now() - sent);
    fs::remove(out);
    return {took, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<uint64_t> sizes;
    fs::path folder = fs::temp_directory_path();
    std::string calc;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dossier") == 0 && i + 1 < argc)
            folder = argv[++i];
        else if (std::strcmp(argv[i], "--calc") == 0 && i + 1 < argc)
            calc = argv[++i];
        else
            sizes.push_back(std::stoull(argv[i]));
    }
    if (sizes.empty()) sizes = {10, 40, 160};
    const Kind kinds[] = {
        {"OBJ", ".obj", writeObj},
        {"OBJ dense", ".obj", writeDenseObj},
        {"STL binaire", ".stl", writeBinaryStl},
        {"PLY binaire", ".ply", writeBinaryPly},
    };
    std::printf("Lecture des modèles (budget du modèle : %llu Mo)\n",
                static_cast<unsigned long long>(kModelMemoryBudget >> 20));
    std::printf("%-12s %7s %8s %10s %9s %9s %10s %10s  %s%s\n", "format", "Mo", "temps s", "pic Mo",
                "pic/Mo", "sommets", "triangles", "Mo/s", "arrêt (s) à 0 %, 33 %, 100 %",
                calc.empty() ? "" : " ; SIGINT à frangeur-calc (s, code)");
    bool stopsOk = true;
    for (uint64_t megabytes : sizes)
        for (const Kind& kind : kinds) {
            const fs::path file = folder / ("frangeur-bench-modele" + std::string(kind.extension));
            kind.write(file, megabytes << 20);
            const double fileMb = double(fs::file_size(file)) / (1 << 20);

            malloc_trim(0);
            const long before = statusKb("VmRSS");
            resetPeak();
            const auto start = Clock::now();
            size_t vertices = 0, triangles = 0;
            std::string failure;
            try {
                const Model model = readModelFile(file);
                vertices = model.points.size();
                triangles = model.triangles.size();
            } catch (const Error& e) {
                failure = e.what();
            }
            const double took = seconds(Clock::now() - start);
            const double peakMb = double(statusKb("VmHWM") - before) / 1024;
            malloc_trim(0);

            std::string stops;
            for (double at : {0.0, 1.0 / 3, 1.0}) {
                const Stop s = stopAt(file, at);
                char text[32];
                std::snprintf(text, sizeof text, " %.4f%s", s.latency, s.cancelled ? "" : "?");
                stops += text;
                stopsOk = stopsOk && s.cancelled && s.latency < 0.5;
            }
            if (!calc.empty()) {
                const auto after = std::chrono::milliseconds(static_cast<int>(took * 1000 / 3));
                const auto [latency, code] = interrupt(calc, file, after);
                char text[48];
                std::snprintf(text, sizeof text, " ; %.4f %d", latency, code);
                stops += text;
                stopsOk = stopsOk && latency < 0.5 && (code == 130 || latency < 0);
            }
            std::printf("%-12s %7.1f %8.2f %10.1f %9.2f %9zu %10zu %10.1f %s\n", kind.name, fileMb,
                        took, peakMb, peakMb / fileMb, vertices, triangles, fileMb / took,
                        stops.c_str());
            if (!failure.empty()) std::printf("  %s\n", failure.c_str());
            std::fflush(stdout);
            fs::remove(file);
        }
    std::printf("%s\n", stopsOk ? "Chaque arrêt a terminé la lecture en moins de 0,5 s."
                                : "Un arrêt n'a pas terminé la lecture en moins de 0,5 s (?).");
    return stopsOk ? 0 : 1;
}
