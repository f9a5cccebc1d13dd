/*
 * Compares decodes made on one thread with decodes of the same bytes made on many at once. The
 * test's own thread first records an image or an error text for each picture. Worker threads then
 * repeat those decodes and count differences, sharing the files and recorded outcomes read-only.
 */
#include "forms/PictureDecoder.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using fixtures::Bytes;

struct Outcome {
    QImage image;
    std::string error;
};

// Keeps a PictureError as text so that a refused picture can be compared like a decoded one;
// another exception type would escape a worker thread and terminate the process.
Outcome decode(const std::string& name, const Bytes& file)
{
    try {
        return {forms::decodePicture(name, file), {}};
    } catch (const forms::PictureError& error) {
        return {{}, error.what()};
    }
}

// The reader decodes a screen's pages on several threads at once: good and bad pictures side by side
// must each come out as they do alone.
TEST(ConcurrentDecoding, EveryThreadGetsTheOutcomeOfItsOwnPicture)
{
    Bytes truncatedJpeg = fixtures::makeJpeg({});
    truncatedJpeg.resize(truncatedJpeg.size() / 2);
    const std::vector<std::pair<std::string, Bytes>> pictures = {
        {"page.jpg", fixtures::makeJpeg({.width = 536, .height = 874})},
        {"grey.jpg", fixtures::makeJpeg({.colour = fixtures::JpegColour::Grey})},
        {"page.bmp", fixtures::makeBmp({.width = 201, .height = 97})},
        {"cut.jpg", truncatedJpeg},
        {"progressive.jpg", fixtures::makeJpeg({.coding = fixtures::JpegCoding::Progressive})},
        {"eight-bit.bmp", fixtures::makeBmp({.bitsPerPixel = 8, .paletteColours = 256})},
    };
    std::vector<Outcome> alone;
    for (const auto& [name, file] : pictures)
        alone.push_back(decode(name, file));

    constexpr int kThreads = 12;
    constexpr int kRounds = 10;
    std::atomic<int> mismatches = 0;
    {
        // Leaving this scope joins the threads, so the count is final when it is checked.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round) {
                    // Six pictures and twelve threads put two threads on each picture per round:
                    // in round 0, threads 1 and 7 both decode the grey one.
                    const std::size_t which = std::size_t(t + round) % pictures.size();
                    const Outcome outcome = decode(pictures[which].first, pictures[which].second);
                    if (outcome.image != alone[which].image || outcome.error != alone[which].error)
                        ++mismatches;
                }
            });
    }
    EXPECT_EQ(mismatches, 0);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(alone[i].image.isNull(), !alone[i].error.empty()) << pictures[i].first;
}

} // namespace
