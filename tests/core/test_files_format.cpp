/*
 * Checks the project file format: ProjectBytes turns a set of controls and a Scene into bytes, and
 * LireFichierHolo reads them back into a ProjectControls and a Scene, calling a callback for each
 * stored point. LireListeObjets reads bare three-byte point lists of a given size. The tests cover
 * round trips, the order in which the reader sets controls, decimal separator translation, 16-bit
 * truncation, how flags apply, refused values, damaged input and where reading stops. Every
 * project read goes through readProject, which also checks that each point is already stored in
 * the scene when it is painted.
 */
#include "files/ProjectFormat.h"
#include "files/ProjectValues.h"
#include "tests/core/files_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace frangeur;

namespace {

using Bytes = std::vector<uint8_t>;

// The start-up project with one point at the centre of the cube.
const Bytes kExample{0x48, 0x31, 0x0A, 0x2C, 0x01, 0x3C, 0x00, 0x01, 0x31, 0x03,
                     0x30, 0x2E, 0x35, 0x01, 0x36, 0x01, 0x00, 0x64, 0x64, 0x64};

// The flags byte the controls would be saved with.
uint8_t flagsOf(const ProjectControls& controls) {
    uint8_t flags = 0;
    // The loop only visits each flag, and OR-ing makes the order irrelevant: checked flags with
    // masks 8 and 2 give 0x0A.
    for (ProjectFlag flag : kFlagsReadOrder)
        if (controls.checked(flag)) flags |= mask(flag);
    return flags;
}

// A window that differs from the start-up one in every value a project holds.
ProjectValues edited() {
    ProjectValues values;
    values.setChecked(ProjectFlag::ExtentRadius, true);
    values.setChecked(ProjectFlag::EmissionLimit, false);
    values.setChecked(ProjectFlag::WhiteBackground, true);
    values.setText(ProjectField::HologramSide, "512");
    values.setText(ProjectField::ObjectSize, "80");
    values.setText(ProjectField::ObjectDistance, "3");
    values.setText(ProjectField::ObjectDepth, "0.25");
    values.setText(ProjectField::Extent, "12");
    return values;
}

// Overwriting index 2 after writing lets a test store any flags byte, including combinations such
// as 0xFF that no set of controls would save.
Bytes projectWith(uint8_t flags, std::vector<THoloObj> points = {}) {
    ProjectValues values;
    Bytes bytes = ProjectBytes(values, sceneOf(std::move(points)));
    bytes[2] = flags;
    return bytes;
}

// Reads the bytes as a project, checking that each point is painted once it
// is stored; returns the painted points.
std::vector<THoloObj> readProject(const Bytes& bytes, ProjectControls& controls, Scene& scene,
                                  MemorySource* source = nullptr) {
    // The own source is used only when the caller passes none; passing one lets the caller read
    // whatever follows the project afterwards.
    MemorySource own(bytes);
    std::vector<THoloObj> painted;
    LireFichierHolo(source ? *source : own, controls, scene, [&](const THoloObj& p) {
        // The point must already be the last one stored before it is painted, so the scene's size
        // is one more than the count painted so far.
        EXPECT_EQ(scene.Objets.size(), painted.size() + 1);
        EXPECT_EQ(scene.Objets.back(), p);
        painted.push_back(p);
    });
    return painted;
}

} // namespace

// The comma and period windows give the same bytes, since the separator is not stored as typed.
// Reading into an edited window and a two-point scene with a selection replaces every value and
// point and clears the selection.
TEST(ProjectFormat, StartUpProjectWithOnePointIsTheTwentyByteExample) {
    const Scene scene = sceneOf({{100, 100, 100}});
    EXPECT_EQ(ProjectBytes(ProjectValues('.'), scene), kExample);
    EXPECT_EQ(ProjectBytes(ProjectValues(','), scene), kExample);

    ProjectValues values = edited();
    Scene target = sceneOf({{1, 2, 3}, {4, 5, 6}}, 1);
    const auto painted = readProject(kExample, values, target);
    EXPECT_EQ(values, ProjectValues('.'));
    EXPECT_EQ(target.Objets, scene.Objets);
    EXPECT_EQ(target.NbObjets(), 1);
    EXPECT_EQ(target.Selection, -1);
    EXPECT_EQ(painted, scene.Objets);
}

TEST(ProjectFormat, EditedProjectReadsBackWhole) {
    const ProjectValues values = edited();
    const Scene scene = sceneOf({{0, 200, 7}, {255, 0, 128}, {9, 9, 9}});
    ProjectValues back;
    Scene target;
    readProject(ProjectBytes(values, scene), back, target);
    EXPECT_EQ(back, values);
    EXPECT_EQ(target.Objets, scene.Objets);
}

TEST(ProjectFormat, ReaderSetsEachControlOnceInItsOrder) {
    // Every control reports unchecked and empty, so only the set calls show up in the log. The
    // comma separator shows in the "0,5" text.
    struct Recorder : ProjectControls {
        bool checked(ProjectFlag) const override { return false; }
        void setChecked(ProjectFlag flag, bool on) override {
            calls.push_back("check " + std::to_string(mask(flag)) + (on ? " on" : " off"));
        }
        std::string text(ProjectField) const override { return {}; }
        void setText(ProjectField field, const std::string& text) override {
            calls.push_back("text " + std::to_string(static_cast<int>(field)) + " " + text);
        }
        char decimalSeparator() const override { return ','; }
        std::vector<std::string> calls;
    } recorder;
    Scene scene;
    // 0x2B is 32+8+2+1, so masks 32, 8, 2 and 1 are set on and 16 and 4 off, in read order.
    readProject(projectWith(0x2B), recorder, scene);
    const std::vector<std::string> expected{
        "check 32 on", "check 16 off", "check 8 on", "check 4 off", "check 2 on", "check 1 on",
        "text 0 300",  "text 1 60",    "text 2 1",   "text 3 0,5",  "text 4 6",
    };
    EXPECT_EQ(recorder.calls, expected);
}

// The writer's separator is stored as a period and read back as the reader's separator; every
// other character passes through unchanged, including signs, exponents, spaces and the empty text.
TEST(ProjectFormat, OnlyTheDecimalSeparatorIsTranslated) {
    struct Case {
        char writerSeparator;
        const char* text;
        Bytes stored;
        char readerSeparator;
        const char* readBack;
    } cases[] = {
        {',', "2,5", {0x32, 0x2E, 0x35}, '.', "2.5"},
        {',', "2,5", {0x32, 0x2E, 0x35}, ',', "2,5"},
        {'.', "2.5", {0x32, 0x2E, 0x35}, ',', "2,5"},
        {'.', "-1", {0x2D, 0x31}, '.', "-1"},
        {',', "-1,5E2", {0x2D, 0x31, 0x2E, 0x35, 0x45, 0x32}, ',', "-1,5E2"},
        {',', " 1", {0x20, 0x31}, '.', " 1"},
        {',', "", {}, ',', ""},
    };
    for (const auto& c : cases) {
        ProjectValues values(c.writerSeparator);
        values.setText(ProjectField::ObjectDistance, c.text);
        const Bytes bytes = ProjectBytes(values, Scene{});
        // Index 7 holds the ObjectDistance text's length, and its bytes start at index 8.
        ASSERT_EQ(bytes[7], c.stored.size()) << c.text;
        EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 8 + bytes[7]), c.stored) << c.text;

        ProjectValues back(c.readerSeparator);
        Scene scene;
        readProject(bytes, back, scene);
        EXPECT_EQ(back.text(ProjectField::ObjectDistance), c.readBack) << c.text;
    }
}

// Each whole number keeps its value modulo 65536: 70000 - 65536 = 4464, -10 becomes 65536 - 10 =
// 65526, and "$12C" is read as hexadecimal 300.
TEST(ProjectFormat, WholeNumbersKeepTheirLowSixteenBits) {
    struct Case {
        const char* text;
        const char* readBack;
    } cases[] = {{"300", "300"},    {"$12C", "300"},  {"65535", "65535"},
                 {"70000", "4464"}, {"-10", "65526"}, {"0", "0"}};
    for (const auto& c : cases) {
        ProjectValues values;
        values.setText(ProjectField::HologramSide, c.text);
        values.setText(ProjectField::ObjectSize, c.text);
        ProjectValues back;
        Scene scene;
        readProject(ProjectBytes(values, scene), back, scene);
        EXPECT_EQ(back.text(ProjectField::HologramSide), c.readBack) << c.text;
        EXPECT_EQ(back.text(ProjectField::ObjectSize), c.readBack) << c.text;
    }
}

// Among masks 1, 2 and 4 only the lowest set one stays checked: 0x06 gives 0x02. For 0xFF, bits 6
// and 7 are dropped and modes 2 and 4 lose to 1, leaving 32+16+8+1 = 0x39.
TEST(ProjectFormat, FlagsApplyAsClicksAndTheLowestModeWins) {
    struct Case {
        uint8_t stored;
        uint8_t checked;
    } cases[] = {
        {0x0A, 0x0A}, {0xCA, 0x0A}, // bits 6 and 7 are ignored
        {0x07, 0x01}, {0x06, 0x02}, {0x05, 0x01},
        {0x3C, 0x3C}, {0x38, 0x38}, // no extent mode at all: none stays checked
        {0xFF, 0x39}, {0x00, 0x00},
    };
    for (const auto& c : cases) {
        ProjectValues values;
        Scene scene;
        readProject(projectWith(c.stored), values, scene);
        EXPECT_EQ(flagsOf(values), c.checked) << int(c.stored);
    }
}

// "3OO" uses letters, not digits, and an empty text is not a number. These refusals come as
// ConversionError from fields before ObjectDistance. Later fields, such as a 256-character Extent,
// and too many points come as ResourceError.
TEST(ProjectFormat, BytesRefuseWhatTheFormatCannotHold) {
    struct Case {
        ProjectField field;
        std::string text;
        size_t points;
    } cases[] = {
        {ProjectField::HologramSide, "3OO", 1},
        {ProjectField::ObjectSize, "", 1},
        {ProjectField::ObjectDistance, "1", kMaxPoints + 1},
        {ProjectField::Extent, std::string(256, '1'), 1},
    };
    for (const auto& c : cases) {
        ProjectValues values;
        values.setText(c.field, c.text);
        try {
            // Each case needs a throw; if the call returns, the case has failed.
            ProjectBytes(values, sceneOf(std::vector<THoloObj>(c.points)));
            ADD_FAILURE() << "written: " << c.text << " " << c.points;
        } catch (const ConversionError&) {
            EXPECT_LT(c.field, ProjectField::ObjectDistance);
        } catch (const ResourceError& e) {
            EXPECT_GE(c.field, ProjectField::ObjectDistance);
            if (c.points > kMaxPoints) {
                EXPECT_STREQ(e.what(),
                             "Impossible d'enregistrer plus de 65535 points dans un projet");
            }
        }
    }
}

// A 255-character Extent is the longest text accepted, and kMaxPoints is the largest point count.
// The expected size adds the fixed bytes, the 255 text bytes and three bytes per point.
TEST(ProjectFormat, LargestProjectReadsBackWhole) {
    ProjectValues values;
    values.setText(ProjectField::Extent, std::string(255, '7'));
    std::vector<THoloObj> points(kMaxPoints);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = THoloObj{uint8_t(i), uint8_t(i >> 8), uint8_t(i * 7)};
    const Bytes bytes = ProjectBytes(values, sceneOf(points));
    EXPECT_EQ(bytes.size(), 12 + 1 + 3 + 255 + 3 * kMaxPoints);

    ProjectValues back;
    Scene scene;
    readProject(bytes, back, scene);
    EXPECT_EQ(back, values);
    EXPECT_EQ(scene.Objets, points);
}

TEST(ProjectFormat, DamagedFilesRaiseTheFileErrorAndLeaveAConsistentScene) {
    // The cases are cut-off prefixes of the example and copies with a single byte changed.
    auto prefix = [](size_t n) { return Bytes(kExample.begin(), kExample.begin() + long(n)); };
    auto with = [](size_t at, uint8_t value) {
        Bytes b = kExample;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        // Points kept once the header was applied; none: nothing changed.
        std::optional<std::vector<THoloObj>> kept;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"1 header byte", prefix(1), std::nullopt},
        {"2 header bytes", prefix(2), std::nullopt},
        {"3 header bytes", prefix(3), std::nullopt},
        {"4 header bytes", prefix(4), std::nullopt},
        {"5 header bytes", prefix(5), std::nullopt},
        {"6 header bytes", prefix(6), std::nullopt},
        {"first magic byte", with(0, 0x68), std::nullopt},
        {"second magic byte", with(1, 0x32), std::nullopt},
        {"no first length", prefix(7), std::nullopt},
        {"text cut short", prefix(12), std::nullopt},
        {"no count", prefix(15), std::nullopt},
        {"count cut short", prefix(16), std::nullopt},
        {"length beyond the end", with(13, 0xFF), std::nullopt},
        {"missing record", prefix(17), std::vector<THoloObj>{}},
        {"record of 1 byte", prefix(18), std::vector<THoloObj>{}},
        {"record of 2 bytes", prefix(19), std::vector<THoloObj>{}},
        {"second record missing", with(15, 2), std::vector<THoloObj>{{100, 100, 100}}},
    };
    for (const auto& c : cases) {
        ProjectValues values = edited();
        Scene scene = sceneOf({{1, 2, 3}, {4, 5, 6}}, 1);
        std::vector<THoloObj> painted;
        EXPECT_THROW(painted = readProject(c.bytes, values, scene), Efichier) << c.what;
        // Once the header is applied, the window holds defaults and the scene holds only the
        // points read before the failure, with no selection.
        if (c.kept) {
            EXPECT_EQ(values, ProjectValues()) << c.what;
            EXPECT_EQ(scene.Objets, *c.kept) << c.what;
            EXPECT_EQ(scene.Selection, -1) << c.what;
        } else {
            EXPECT_EQ(values, edited()) << c.what;
            EXPECT_EQ(scene.Objets, (std::vector<THoloObj>{{1, 2, 3}, {4, 5, 6}})) << c.what;
            EXPECT_EQ(scene.Selection, 1) << c.what;
        }
        // The point count must match the stored points whether the read failed early or late.
        EXPECT_EQ(size_t(scene.NbObjets()), scene.Objets.size());
    }
}

// Bytes appended after the last record must stay unread, so the reader takes only as many records
// as the count says.
TEST(ProjectFormat, ReaderStopsAfterTheLastRecord) {
    const Bytes tail{0xDE, 0xAD, 0xBE, 0xEF};
    struct Case {
        Bytes project;
        std::vector<THoloObj> points;
    } cases[] = {
        {kExample, {{100, 100, 100}}},
        {projectWith(0x0A, {}), {}},
        {projectWith(0x0A, {{255, 255, 255}, {0, 201, 255}}), {{255, 255, 255}, {0, 201, 255}}},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.project;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        MemorySource source(bytes);
        ProjectValues values;
        Scene scene = sceneOf({{1, 2, 3}}, 0);
        readProject(bytes, values, scene, &source);
        EXPECT_EQ(scene.Objets, c.points);
        EXPECT_EQ(scene.Selection, -1);
        // Eight bytes are asked for, but the source holds only the four-byte tail, and resizing
        // keeps what read returned.
        Bytes rest(8);
        rest.resize(source.read(rest.data(), rest.size()));
        EXPECT_EQ(rest, tail);
    }
}

// A list of n bytes holds n / 3 points. With 10 bytes that is three points, and the remaining byte
// 0xAA is left in the source.
TEST(PointListFormat, SizeDividedByThreeGivesThePoints) {
    const Bytes file{10, 20, 30, 255, 0, 200, 7, 8, 9, 0xAA};
    struct Case {
        uint64_t size;
        std::vector<THoloObj> points;
    } cases[] = {
        {0, {}},
        {2, {}},
        {3, {{10, 20, 30}}},
        {10, {{10, 20, 30}, {255, 0, 200}, {7, 8, 9}}},
    };
    for (const auto& c : cases) {
        // The span limits the source to the size given to the reader, so the reader cannot see
        // bytes past it.
        MemorySource source(std::span(file.data(), size_t(c.size)));
        Scene scene = sceneOf({{1, 2, 3}}, 0);
        std::vector<THoloObj> painted;
        LireListeObjets(source, c.size, scene, [&](const THoloObj& p) {
            EXPECT_EQ(scene.Objets.back(), p);
            painted.push_back(p);
        });
        EXPECT_EQ(scene.Objets, c.points) << c.size;
        EXPECT_EQ(painted, c.points) << c.size;
        EXPECT_EQ(scene.Selection, -1);
        uint8_t rest[4];
        EXPECT_EQ(source.read(rest, 4), c.size % 3) << "trailing bytes are left unread";
    }
}

// The claimed size of 9 means three points, but only five bytes exist. The first point is stored
// before the second, incomplete one raises Efichier.
TEST(PointListFormat, FileShorterThanItsSizeKeepsThePointsRead) {
    const Bytes file{10, 20, 30, 40, 50};
    MemorySource source(file);
    Scene scene = sceneOf({{1, 2, 3}}, 0);
    EXPECT_THROW(LireListeObjets(source, 9, scene), Efichier);
    EXPECT_EQ(scene.Objets, (std::vector<THoloObj>{{10, 20, 30}}));
    EXPECT_EQ(scene.Selection, -1);
}
