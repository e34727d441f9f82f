// The reconstruction's jobs when memory runs out: their failure still
// reaches the window's thread, with the program's message, though nothing
// is left to write a message or a call with; the next shortage is reported
// as well, and the worker serves again once memory is back.
//
// A test binary of its own: it replaces operator new, to refuse every
// allocation of the threads other than the main one while asked to.

#include "synthesis/HoloImage.h"
#include "ui/reconstruction/ReconstructionWorker.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::atomic<bool> starving{false};
const std::thread::id mainThread = std::this_thread::get_id();

} // namespace

void* operator new(std::size_t size) {
    if (starving.load(std::memory_order_relaxed) && std::this_thread::get_id() != mainThread)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace frangeur {
namespace {

HoloImage randomHologram(int side) {
    std::mt19937 random(5);
    HoloImage image(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random() & 1 ? kWhite : kBlack);
    return image;
}

TEST(ReconstructionShortage, FailureIsReportedWithoutMemoryToReportIt) {
    constexpr double kPitch = 0.0254 / 600, kLambda = 632.8e-9;
    std::vector<std::pair<uint64_t, std::string>> failures;
    int pictures = 0;
    ReconstructionWorker worker([&pictures](const ReconstructionPicture&) { ++pictures; },
                                [&failures](uint64_t hologram, const std::string& message) {
                                    failures.emplace_back(hologram, message);
                                });
    const auto image = std::make_shared<const HoloImage>(randomHologram(64));
    ReconstructionRun run;
    run.params.C = 64;
    run.params.p = kPitch;
    run.params.lambda = kLambda;

    // Twice: the report used by the first shortage is made ready again.
    for (uint64_t hologram : {1u, 2u}) {
        SCOPED_TRACE(hologram);
        starving = true;
        worker.setHologram(image, run, SheetSettings{}, hologram);
        const bool told = QTest::qWaitFor([&] { return failures.size() == hologram; }, 10000);
        starving = false;
        ASSERT_TRUE(told);
        EXPECT_EQ(
            failures.back(),
            std::make_pair(hologram, std::string("Mémoire insuffisante pour la reconstruction")));
    }

    worker.setHologram(image, run, SheetSettings{}, 3);
    worker.request(0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictures == 1; }, 10000));
    EXPECT_EQ(failures.size(), 2u);
}

} // namespace
} // namespace frangeur
