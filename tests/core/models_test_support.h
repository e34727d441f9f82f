/*
 * Builds model-file inputs for tests. ModelFilesTest gives each test a fresh temporary folder and
 * writes exact byte strings into it, while fixture locates committed files under the folder named
 * by FRANGEUR_MODEL_FIXTURES. Generators produce a grid point cloud, the cube as twelve triangles,
 * and binary or ASCII STL and binary PLY encodings of it. append copies a value's bytes in host
 * order, reversed when bigEndian is set, and both binary encoders are built on it.
 */
#pragma once
// What the model tests share: the committed fixtures, a temporary folder, and
// the files the tests write themselves (binary ones, and variants of the
// fixtures).

#include "models/ModelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace frangeur::test {

namespace fs = std::filesystem;

inline fs::path fixture(const std::string& name) {
    return fs::path(FRANGEUR_MODEL_FIXTURES) / name;
}

class ModelFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries a random number; create_directories leaves an existing folder as
        // it is.
        dir_ = fs::temp_directory_path() /
               ("frangeur-models-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    // Removes the folder together with every file the test wrote.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes) const {
        const fs::path path = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
};

// A cloud of n × n × n points at whole coordinates, one point a line.
inline std::string gridCloud(int n) {
    // x varies slowest and z fastest: n = 2 gives 8 lines from "0 0 0" to "1 1 1"; n of zero or
    // less gives an empty string.
    std::string text;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int z = 0; z < n; ++z)
                text +=
                    std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
    return text;
}

// The cube of cube.obj ([-1, 1] on every axis) as 12 triangles, two a face.
using Triangle = std::array<float, 9>;
inline std::vector<Triangle> cubeTriangles() {
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<Triangle> result;
    for (const auto& q : quads)
        for (const auto& t : {std::array{q[0], q[1], q[2]}, std::array{q[0], q[2], q[3]}}) {
            Triangle tri;
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    tri[size_t(3 * i + k)] = c[t[size_t(i)]][k];
            result.push_back(tri);
        }
    return result;
}

template <typename T> void append(std::string& out, T value, bool bigEndian = false) {
    char bytes[sizeof(T)];
    // memcpy copies the object bytes as stored; reversing them on a little-endian host gives
    // big-endian order.
    std::memcpy(bytes, &value, sizeof(T));
    if (bigEndian) std::reverse(bytes, bytes + sizeof(T));
    out.append(bytes, sizeof(T));
}

inline std::string binaryStl(const std::vector<Triangle>& triangles,
                             const std::string& header = "binary STL") {
    std::string out = header;
    // resize pads a short header with spaces and cuts a long one, fixing the header at 80 bytes.
    out.resize(80, ' ');
    // After the count, each triangle takes 50 bytes: a zero normal, nine floats and a two-byte
    // attribute; twelve triangles make 84 + 600 = 684 bytes.
    append(out, static_cast<uint32_t>(triangles.size()));
    for (const Triangle& t : triangles) {
        for (int i = 0; i < 3; ++i)
            append(out, 0.0f); // normal
        for (float v : t)
            append(out, v);
        append(out, uint16_t(0));
    }
    return out;
}

inline std::string asciiStl(const std::vector<Triangle>& triangles) {
    std::string out = "solid cube\n";
    for (const Triangle& t : triangles) {
        out += "facet normal 0 0 0\nouter loop\n";
        for (int i = 0; i < 3; ++i)
            out += "vertex " + std::to_string(t[size_t(3 * i)]) + " " +
                   std::to_string(t[size_t(3 * i + 1)]) + " " +
                   std::to_string(t[size_t(3 * i + 2)]) + "\n";
        out += "endloop\nendfacet\n";
    }
    return out + "endsolid cube\n";
}

// The cube as a binary PLY of 8 vertices and 6 quads.
inline std::string binaryPly(bool bigEndian) {
    std::string out = std::string("ply\nformat ") +
                      (bigEndian ? "binary_big_endian" : "binary_little_endian") +
                      " 1.0\nelement vertex 8\nproperty float x\nproperty float y\n"
                      "property float z\nelement face 6\n"
                      "property list uchar int vertex_indices\nend_header\n";
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (const auto& v : c)
        for (float x : v)
            append(out, x, bigEndian);
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads) {
        // Each face is a uchar count of 4 then four int32 indices, as the header's list property
        // declares.
        append(out, uint8_t(4));
        for (int i : q)
            append(out, int32_t(i), bigEndian);
    }
    return out;
}

} // namespace frangeur::test
