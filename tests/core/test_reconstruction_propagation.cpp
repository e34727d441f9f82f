// The propagation itself: against a direct evaluation of the angular
// spectrum on small images, and its plain cases.

#include "numbers/Errors.h"
#include "synthesis/Reconstruction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

using namespace frangeur;

namespace {

using cplx = std::complex<double>;

// A fixed seed makes each run draw the same image; the same byte in all three channels gives a
// grey whose transmittance is that byte over 255.
HoloImage randomGreys(int32_t side, unsigned seed) {
    std::mt19937 draw(seed);
    HoloImage image(side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            uint32_t grey = draw() % 256;
            image.setPixel(x, y, grey | grey << 8 | grey << 16);
        }
    return image;
}

// One-dimensional discrete Fourier transform of every row, then of every
// column, by the definition (sign -1 forward, +1 inverse, not normalised).
void dft2(std::vector<cplx>& a, int n, int sign) {
    // The transformed values are kept in line until the whole row or column is done, because every
    // output k reads every input m.
    std::vector<cplx> line(static_cast<size_t>(n));
    // Pass 0 runs along rows, pass 1 along columns; at(k) picks element k of line i for the
    // current pass.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            auto at = [&](int k) -> cplx& {
                return pass == 0 ? a[static_cast<size_t>(i) * n + k]
                                 : a[static_cast<size_t>(k) * n + i];
            };
            for (int k = 0; k < n; ++k) {
                cplx sum = 0;
                for (int m = 0; m < n; ++m)
                    sum += at(m) * std::polar(1.0, sign * 2 * std::numbers::pi * k * m / n);
                line[static_cast<size_t>(k)] = sum;
            }
            for (int k = 0; k < n; ++k)
                at(k) = line[static_cast<size_t>(k)];
        }
}

// The reconstruction by its definition: pad with zeros to n, transform,
// keep the travelling waves whose sideways shift z lambda f / cos stays
// within half the padded field, multiply by exp(2 pi i z kz), transform back.
std::vector<double> directIntensity(const HoloImage& image, int n, double pitch, double lambda,
                                    double z) {
    const int c = image.side();
    // The mean transmittance is removed, so a uniform sheet gives a zero field at every distance.
    double mean = 0;
    for (uint32_t colour : image.pixels())
        mean += transmittance(colour);
    mean /= c * c;
    // The image sits in the top-left c by c corner of an n by n field of zeros.
    std::vector<cplx> field(static_cast<size_t>(n) * n, 0.0);
    for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x)
            field[static_cast<size_t>(y) * n + x] = transmittance(image.pixel(x, y)) - mean;
    dft2(field, n, -1);
    // Indices above n/2 stand for negative frequencies: with n = 12, k = 7 is -5 / (12 pitch); for
    // even n, k = n/2 is taken as positive.
    auto frequency = [&](int k) { return (k <= n / 2 ? k : k - n) / (n * pitch); };
    for (int ky = 0; ky < n; ++ky)
        for (int kx = 0; kx < n; ++kx) {
            const double fx = frequency(kx), fy = frequency(ky);
            // cos2 is the squared cosine of the wave's angle; at or below zero the wave is
            // evanescent and is dropped.
            const double cos2 = 1 - lambda * lambda * (fx * fx + fy * fy);
            const double limit = n * pitch / 2;
            // The sideways shift is checked on each axis separately, with abs so that a negative z
            // behind the sheet is limited the same way.
            bool kept = cos2 > 0 && std::abs(z * lambda * fx) / std::sqrt(cos2) <= limit &&
                        std::abs(z * lambda * fy) / std::sqrt(cos2) <= limit;
            cplx& v = field[static_cast<size_t>(ky) * n + kx];
            v = kept ? v * std::polar(1.0, 2 * std::numbers::pi * z * std::sqrt(cos2) / lambda)
                     : 0.0;
        }
    dft2(field, n, +1);
    std::vector<double> intensity;
    for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x)
            intensity.push_back(std::norm(field[static_cast<size_t>(y) * n + x]) /
                                (static_cast<double>(n) * n * n * n));
    return intensity;
}

TEST(ReconstructionPropagation, MatchesTheDirectEvaluation) {
    // The pitch of a 600 dpi print, in metres.
    const double printerPitch = 0.0254 / 600;
    struct {
        const char* name;
        int32_t side;
        double pitch;
        double z;
    } cases[] = {
        {"near field, even padding", 6, printerPitch, 0.004},
        {"near field, odd padding", 13, printerPitch, 0.003},
        {"behind the sheet", 13, printerPitch, -0.003},
        {"far: the sideways limit drops waves", 6, printerPitch, 0.08},
        {"fine pitch: evanescent waves dropped", 6, 0.4e-6, 1e-7},
        {"fine pitch: steep waves shift further", 6, 0.4e-6, 3e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed depends on the side, so the two sides get different images.
        HoloImage image = randomGreys(c.side, 7u + static_cast<unsigned>(c.side));
        Reconstruction reconstruction(image, c.pitch, 632.8e-9, 2);
        // The reference uses the reconstruction's own padded side, so both pad the same way.
        const int n = reconstruction.paddedSide();
        std::vector<double> expected = directIntensity(image, n, c.pitch, 632.8e-9, c.z);
        std::vector<float> got = reconstruction.intensityAt(c.z);
        ASSERT_EQ(got.size(), expected.size());
        double largest = *std::max_element(expected.begin(), expected.end());
        // A near-zero reference would make the relative tolerance below meaningless.
        ASSERT_GT(largest, 1e-4);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], expected[i], 1e-5 * largest) << "pixel " << i;
    }
}

TEST(ReconstructionPropagation, PlainCases) {
    // At distance 0 the field is the transmittance less its mean.
    HoloImage greys = randomGreys(17, 3);
    // At z = 0 every wave is kept with phase 1, so the field comes back unchanged.
    Reconstruction atSheet(greys, 0.0254 / 600, 632.8e-9, 1);
    double mean = 0;
    for (uint32_t colour : greys.pixels())
        mean += transmittance(colour);
    mean /= 17 * 17;
    std::vector<float> here = atSheet.intensityAt(0);
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 17; ++x) {
            double d = transmittance(greys.pixel(x, y)) - mean;
            ASSERT_NEAR(here[static_cast<size_t>(y) * 17 + x], d * d, 1e-6);
        }

    // A blank sheet diffracts nothing: only the removed mean is left.
    Reconstruction blank(HoloImage(40), 0.0254 / 600, 632.8e-9, 2);
    // A blank sheet's transmittance equals its mean everywhere, so nothing is left at any
    // distance.
    for (double z : {0.0, 0.3, 1.0}) {
        std::vector<float> nothing = blank.intensityAt(z);
        EXPECT_EQ(*std::max_element(nothing.begin(), nothing.end()), 0.0f) << z;
    }
}

TEST(ReconstructionPropagation, TransmittanceIsTheLuminance) {
    // Red is the low byte, green the middle and blue the high byte, weighted 0.299, 0.587 and
    // 0.114.
    EXPECT_EQ(transmittance(kWhite), 1.0);
    EXPECT_EQ(transmittance(kBlack), 0.0);
    EXPECT_DOUBLE_EQ(transmittance(0x0000FF), 0.299); // red
    EXPECT_DOUBLE_EQ(transmittance(0x00FF00), 0.587); // green
    EXPECT_DOUBLE_EQ(transmittance(0xFF0000), 0.114); // blue
    EXPECT_DOUBLE_EQ(transmittance(0x7F7F7F), 127.0 / 255);
}

TEST(ReconstructionPropagation, PaddedSideIsAtLeastTwiceAndFriendly) {
    // The padded side is at least twice the side, but not always exactly twice: 13 gives 27 and
    // 1001 gives 2016 rather than 2002.
    const std::pair<int32_t, int> sides[] = {{1, 2},     {13, 27},     {150, 300},   {256, 512},
                                             {300, 600}, {1000, 2000}, {1001, 2016}, {3000, 6000}};
    for (auto [side, padded] : sides)
        EXPECT_EQ(reconstructionPaddedSide(side), padded) << side;
}

TEST(ReconstructionPropagation, RefusesWhatItCannotReconstruct) {
    // empty is a default-constructed image with no pixels.
    HoloImage image(8), empty;
    const double p = 0.0254 / 600, l = 632.8e-9, nan = std::nan("");
    struct {
        const HoloImage& image;
        double pitch, lambda;
    } bad[] = {{empty, p, l}, {image, 0, l},  {image, -p, l},      {image, nan, l},
               {image, p, 0}, {image, p, -l}, {image, p, HUGE_VAL}};
    for (const auto& b : bad)
        EXPECT_THROW(Reconstruction(b.image, b.pitch, b.lambda), Error);
    // kMaxReconstructionSide itself is accepted; one more is refused.
    EXPECT_THROW(checkReconstructionSide(kMaxReconstructionSide + 1), Error);
    EXPECT_NO_THROW(checkReconstructionSide(kMaxReconstructionSide));
    Reconstruction reconstruction(image, p, l);
    // The distance must be finite: NaN and both infinities throw.
    for (double z : {nan, HUGE_VAL, -HUGE_VAL})
        EXPECT_THROW(reconstruction.intensityAt(z), Error);
}

} // namespace
