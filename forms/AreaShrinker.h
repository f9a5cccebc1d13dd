#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <utility>
#include <vector>

namespace forms {

// Shrinks a picture to a smaller size as its rows arrive, one after another: each target pixel is
// the average of the source area that it covers, partial pixels counted by the part covered. Only
// two target rows of sums are kept, never the source picture, so a page can be brought to its drawn
// size while it is being decoded.
class AreaShrinker {
public:
    // Both sides of target lie in 1..the same side of source. With bottomUp, the rows arrive bottom
    // row first. The target image is `into` where that is a Format_RGB32 image of the target size,
    // else allocated here; it is null when there is no memory for it.
    AreaShrinker(QSize source, QSize target, bool bottomUp, QImage into = {});

    // One band of a target that several shrinkers fill at once, each its own rows: the rows from
    // first, counted in the order in which they are made, for count rows, written into the caller's
    // Format_RGB32 pixels of the target size. The band takes the source rows that sourceRows()
    // gives, in order; every pixel comes out as a shrinker of the whole would make it.
    AreaShrinker(QSize source, QSize target, bool bottomUp, uchar* bits, qsizetype bytesPerLine, int first, int count);
    // Whether an image can take a target of the given size: Format_RGB32, of that size.
    static bool fitsAsTarget(const QImage& image, QSize size);
    // `into` where it fits as a target of that size, else a new target image (null when there is
    // no memory for it).
    static QImage targetImage(QImage into, QSize size);
    // The source rows, in arrival order, that make the target rows from first, for count rows.
    static std::pair<int, int> sourceRows(QSize source, QSize target, int first, int count);

    // The next source row, as source.width() pixels of 4 bytes: blue, green, red, then one ignored.
    void addRow(const std::uint8_t* bgrx);

    // Every source row of the picture, or of the band, has been added.
    bool complete() const { return rowsOut_ == lastRow_; }

    // The target picture, Format_RGB32, of a shrinker of the whole. Call once, when complete.
    QImage take() { return std::move(image_); }
    bool hasImage() const { return bits_ != nullptr; }

private:
    // Weights are fixed-point: the parts of one target pixel add up to exactly kOne.
    static constexpr int kShift = 12;
    static constexpr std::uint32_t kOne = 1u << kShift;

    void prepareColumns();
    void emitRow();

    QSize source_;
    QSize target_;
    bool bottomUp_;
    QImage image_; // what a shrinker of the whole makes
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    // Every target pixel across is the weighted sum of taps_ source pixels from its first one on;
    // weights past the end of its span are zero. Its weights are at taps_ * i.
    int taps_ = 0;
    std::vector<int> firstColumns_;
    std::vector<float> columnWeights_;
    // Both have taps_ zero pixels at the end, so that every span can read taps_ pixels.
    std::vector<float> current_; // weighted sums, channel by channel, of the row being filled
    std::vector<float> next_;    // and of the one below it, where a source row straddles both
    int rowsIn_ = 0;  // source rows added, or the arrival index of the next one
    int rowsOut_ = 0; // the arrival index of the target row being filled
    int lastRow_ = 0; // one past the last target row to fill
};

} // namespace forms
