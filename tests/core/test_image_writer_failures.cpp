// The kind of image a run makes, and what happens when a write cannot go
// through: a pixel the file's kind cannot hold, a writer dropped half-way, a
// stop, a full disk. The target always keeps its previous content and no
// temporary file is left.

#include "files/ImageFormats.h"
#include "files/ImageKind.h"
#include "numbers/Errors.h"
#include "numbers/RunStopped.h"
#include "synthesis/ColourRamp.h"
#include "tests/core/image_writer_support.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace frangeur;
using namespace frangeur::testing;

namespace {

using Kind = ImageKind;

// The kind of a run's ramp as the settings make it.
Kind kindOfRun(bool noirBlanc, int couleur1, int couleur2) {
    ColourRamp ramp;
    InitCouleurs(ramp, noirBlanc, couleur1, couleur2);
    return imageKindOf(ramp);
}

// For every pair of colours of the lists: every colour of the ramp fits the
// kind, and the kind is grey exactly when every colour of the ramp is grey.
TEST(ImageKindOfRun, HoldsEveryColourOfTheRamp) {
    EXPECT_EQ(kindOfRun(true, 2, 3), Kind::BlackAndWhite);
    for (int c1 = 0; c1 < kColourCount; ++c1)
        for (int c2 = 0; c2 < kColourCount; ++c2) {
            ColourRamp ramp;
            InitCouleurs(ramp, false, c1, c2);
            const Kind kind = imageKindOf(ramp);
            bool allGrey = true;
            for (int v = 0; v < 256; ++v) {
                const uint32_t colour = rampColour(ramp, v);
                EXPECT_TRUE(colourFits(colour, kind)) << c1 << " " << c2;
                allGrey = allGrey && colourFits(colour, Kind::Grey);
            }
            EXPECT_EQ(kind == Kind::Grey, allGrey) << kColourNames[c1] << " " << kColourNames[c2];
            EXPECT_NE(kind, Kind::BlackAndWhite);
        }
    EXPECT_EQ(kindOfRun(false, 0, 1), Kind::Grey);   // Noir to Blanc
    EXPECT_EQ(kindOfRun(false, 1, 0), Kind::Grey);   // Blanc to Noir
    EXPECT_EQ(kindOfRun(false, 2, 5), Kind::Colour); // Rouge to Jaune
    // A black-and-white run keeps the channels of the last ramp but makes
    // only black and white.
    ColourRamp ramp;
    InitCouleurs(ramp, false, 2, 5);
    InitCouleurs(ramp, true, 0, 0);
    EXPECT_EQ(imageKindOf(ramp), Kind::BlackAndWhite);
}

TEST(ImageKindOfImage, IsTheSmallestThatHoldsEveryPixel) {
    HoloImage image(4);
    EXPECT_EQ(imageKindOf(image), Kind::BlackAndWhite); // all white
    image.setPixel(3, 3, kBlack);
    EXPECT_EQ(imageKindOf(image), Kind::BlackAndWhite);
    image.setPixel(0, 2, 0x7F7F7F);
    EXPECT_EQ(imageKindOf(image), Kind::Grey);
    image.setPixel(1, 2, 0x7F7F80);
    EXPECT_EQ(imageKindOf(image), Kind::Colour);
    EXPECT_EQ(imageKindOf(HoloImage()), Kind::BlackAndWhite);
}

const char* const kFormats[] = {"t.bmp", "t.png", "t.tif", "t.pdf"};

class WriteFailures : public ImageFolder {
  protected:
    // Runs `write` on a target that holds earlier content; it must throw an
    // exception of type E and leave the folder as it was.
    template <class E>
    void expectUnchanged(const std::string& name, const std::string& what,
                         const std::function<void(const std::filesystem::path&)>& write) {
        put(at(name), "earlier content");
        bool thrown = false;
        try {
            write(at(name));
        } catch (const E&) {
            thrown = true;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ", " << what << ": unexpected exception " << e.what();
        }
        EXPECT_TRUE(thrown) << name << ", " << what;
        EXPECT_EQ(get(at(name)), "earlier content") << name << ", " << what;
        EXPECT_EQ(names(), std::set<std::string>{name}) << name << ", " << what;
        std::filesystem::remove(at(name));
    }
};

TEST_F(WriteFailures, APixelTheKindCannotHoldIsRefused) {
    struct {
        ImageKind kind;
        uint32_t stray;
    } cases[] = {
        {Kind::BlackAndWhite, 0x808080}, {Kind::BlackAndWhite, 0xFFFFFE}, {Kind::Grey, 0x010000},
        {Kind::Grey, 0x01000000},        {Kind::Colour, 0xFF000000},
    };
    for (const char* name : kFormats)
        for (const auto& c : cases)
            expectUnchanged<Error>(name, imageKindName(c.kind), [&](const auto& path) {
                HoloImage image = imageOfKind(c.kind, 24, 5);
                image.setPixel(23, 17, c.stray); // the last pixel of a packed byte
                auto writer = openImageWriter(path, {24, c.kind, 600});
                writeInBunches(*writer, image);
                writer->finish();
            });
}

TEST_F(WriteFailures, AnAbandonedWriteLeavesTheTargetAsItWas) {
    const HoloImage image = imageOfKind(Kind::Colour, 64, 9);
    const ImageLayout layout{64, Kind::Colour, 600};
    for (const char* name : kFormats) {
        expectUnchanged<RunStopped>(name, "stop between rows", [&](const auto& path) {
            std::atomic<bool> stop{false};
            auto writer = openImageWriter(path, layout, &stop);
            writer->rows(0, 10, image.row(0));
            stop = true;
            writer->rows(10, 10, image.row(10));
        });
        expectUnchanged<RunStopped>(name, "stop at the end", [&](const auto& path) {
            std::atomic<bool> stop{false};
            auto writer = openImageWriter(path, layout, &stop);
            writer->rows(0, 64, image.row(0));
            stop = true;
            writer->finish();
        });
        expectUnchanged<Error>(name, "rows missing", [&](const auto& path) {
            auto writer = openImageWriter(path, layout);
            writer->rows(0, 63, image.row(0));
            writer->finish();
        });
        expectUnchanged<Error>(name, "rows out of order", [&](const auto& path) {
            auto writer = openImageWriter(path, layout);
            writer->rows(0, 10, image.row(0));
            writer->rows(11, 10, image.row(11));
        });
        expectUnchanged<Error>(name, "rows beyond the image", [&](const auto& path) {
            auto writer = openImageWriter(path, layout);
            writer->rows(0, 65, image.row(0));
        });
        expectUnchanged<Error>(name, "dropped without finish", [&](const auto& path) {
            {
                auto writer = openImageWriter(path, layout);
                writer->rows(0, 64, image.row(0));
            }
            throw Error("dropped");
        });
        expectUnchanged<Error>(name, "no resolution", [&](const auto& path) {
            openImageWriter(path, {64, Kind::Colour, 0});
        });
        expectUnchanged<Error>(name, "no pixel", [&](const auto& path) {
            openImageWriter(path, {0, Kind::Colour, 600});
        });
    }
    // A bitmap past 4 GiB is refused before anything is written.
    expectUnchanged<Error>("t.bmp", "too large", [&](const auto& path) {
        openImageWriter(path, {38000, Kind::Colour, 600});
    });
}

// A writer serves once: rows or a finish after the file was put in place are
// refused, and the file stays as written.
TEST_F(WriteFailures, AFinishedWriterRefusesMore) {
    const HoloImage image = imageOfKind(Kind::Grey, 16, 1);
    for (const char* name : kFormats) {
        auto writer = openImageWriter(at(name), {16, Kind::Grey, 600});
        writer->rows(0, 16, image.row(0));
        writer->finish();
        const std::string written = get(at(name));
        for (const auto& again : std::initializer_list<std::function<void()>>{
                 [&] { writer->finish(); }, [&] { writer->rows(0, 1, image.row(0)); }}) {
            try {
                again();
                ADD_FAILURE() << name;
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "L'image a déjà été écrite") << name;
            }
        }
        writer.reset();
        EXPECT_EQ(get(at(name)), written) << name;
        EXPECT_EQ(names().count(name), 1u);
    }
    EXPECT_EQ(names().size(), 4u);
}

// A full disk, made by a limit on the size of the files this process writes:
// a write then fails (instead of the signal, which is ignored).
TEST_F(WriteFailures, AFullDiskNamesTheFileAndLeavesItAsItWas) {
    const HoloImage image = imageOfKind(Kind::Colour, 200, 13); // 120 kB that do not compress
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    for (const char* name : kFormats) {
        put(at(name), "earlier content");
        rlimit limit = saved;
        limit.rlim_cur = 32 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::string message;
        try {
            saveImage(at(name), image, 600);
        } catch (const Error& e) {
            message = e.what();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(message, "Impossible d'écrire le fichier « " + at(name).string() + " »") << name;
        EXPECT_EQ(get(at(name)), "earlier content") << name;
        EXPECT_EQ(names(), std::set<std::string>{name}) << name;
        std::filesystem::remove(at(name));
    }
    std::signal(SIGXFSZ, previous);
}

// A name that cannot be written is refused when the writer opens, before
// any row is computed.
TEST_F(WriteFailures, ANameThatCannotBeWrittenIsRefusedAtOnce) {
    std::filesystem::create_directory(at("folder.png"));
    for (const std::filesystem::path& name : {at("absent") / "h.tif", at("folder.png")}) {
        try {
            openImageWriter(name, {8, Kind::BlackAndWhite, 600});
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Impossible d'écrire le fichier « " + name.string() + " »");
        }
    }
    EXPECT_EQ(names(), std::set<std::string>{"folder.png"});
}

} // namespace
