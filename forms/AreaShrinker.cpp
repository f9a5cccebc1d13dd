/*
 * Scales a picture down by area averaging in two steps. Each arriving source row is added,
 * weighted by its vertical overlap, to the sums of one or two target rows; once a target row is
 * full, its sums are averaged across and written as pixels. The column weights are worked out
 * once, on construction, and reused for each target row. Rows must arrive strictly in order, since
 * a row's position follows only from the count of those before it.
 */
#include "AreaShrinker.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace forms {

namespace {

using Vec4 = float __attribute__((vector_size(16)));

// The fixed-point share of a whole of `whole` units that lies before position.
std::uint32_t shareBefore(long long position, long long whole, std::uint32_t one)
{
    // Rounded to the nearest. Weights are differences of two such shares, so the rounding cancels
    // between neighbours: with whole 5 and one 4096, cuts at 0, 3 and 5 give 0, 2458 and 4096,
    // thus weights 2458 and 1638.
    return std::uint32_t((position * one + whole / 2) / whole);
}

} // namespace

bool AreaShrinker::fitsAsTarget(const QImage& image, QSize size)
{
    return image.size() == size && image.format() == QImage::Format_RGB32;
}

QImage AreaShrinker::targetImage(QImage into, QSize size)
{
    return fitsAsTarget(into, size) ? std::move(into) : QImage(size, QImage::Format_RGB32);
}

AreaShrinker::AreaShrinker(QSize source, QSize target, bool bottomUp, QImage into)
    : source_(source)
    , target_(target)
    , bottomUp_(bottomUp)
    , image_(targetImage(std::move(into), target))
{
    Q_ASSERT(target.width() >= 1 && target.width() <= source.width());
    Q_ASSERT(target.height() >= 1 && target.height() <= source.height());
    // lastRow_ stays 0 here, so complete() is true from the start: only hasImage() tells that
    // there is no target.
    if (image_.isNull())
        return;
    // bits() detaches: if the caller still holds a copy of `into`, the rows go to a new buffer and
    // that copy keeps its pixels.
    bits_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
    lastRow_ = target.height();
    prepareColumns();
}

AreaShrinker::AreaShrinker(QSize source, QSize target, bool bottomUp, uchar* bits, qsizetype bytesPerLine, int first,
                           int count)
    : source_(source), target_(target), bottomUp_(bottomUp), bits_(bits), bytesPerLine_(bytesPerLine)
{
    Q_ASSERT(target.width() >= 1 && target.width() <= source.width());
    Q_ASSERT(target.height() >= 1 && target.height() <= source.height());
    Q_ASSERT(bits && bytesPerLine >= qsizetype(target.width()) * 4);
    Q_ASSERT(first >= 0 && count >= 1 && first + count <= target.height());
    rowsIn_ = sourceRows(source, target, first, count).first;
    // Counted from the top of the whole target, as bits is, so emitRow() needs no offset for the
    // band.
    rowsOut_ = first;
    lastRow_ = first + count;
    prepareColumns();
}

std::pair<int, int> AreaShrinker::sourceRows(QSize source, QSize target, int first, int count)
{
    // Down, a source row is h units high and a target row H units.
    const long long H = source.height();
    const long long h = target.height();
    // Start rounded down, end rounded up, so neighbouring bands can share a source row: for 5 rows
    // to 3, target row 1 takes source rows 1 to 3, and row 3 serves target row 2 too.
    return {int(first * H / h), int(((first + count) * H + h - 1) / h)};
}

void AreaShrinker::prepareColumns()
{
    const QSize source = source_;
    const QSize target = target_;
    // Across, a source pixel is w units wide and a target pixel W units, so both rows are W*w units.
    const long long W = source.width();
    const long long w = target.width();
    const auto spanOf = [&](long long i) {
        const long long begin = i * W;
        // The last column is inclusive; the -1 keeps out a pixel that only touches the span's end.
        // For 5 to 3 the spans are 0-1, 1-3 and 3-4, so taps_ becomes 3.
        return std::pair{begin / w, (begin + W - 1) / w};
    };
    for (long long i = 0; i < w; ++i) {
        const auto [first, last] = spanOf(i);
        taps_ = std::max(taps_, int(last - first + 1));
    }
    firstColumns_.reserve(std::size_t(w));
    columnWeights_.assign(std::size_t(w * taps_), 0.0f);
    for (long long i = 0; i < w; ++i) {
        const auto [first, last] = spanOf(i);
        firstColumns_.push_back(int(first));
        const long long begin = i * W;
        for (long long x = first; x <= last; ++x) {
            const long long from = std::max(begin, x * w) - begin;
            const long long to = std::min(begin + W, (x + 1) * w) - begin;
            columnWeights_[std::size_t(i * taps_ + x - first)] =
                float(shareBefore(to, W, kOne) - shareBefore(from, W, kOne)) / float(kOne);
        }
    }
    const std::size_t sums = std::size_t(W + taps_) * 4;
    current_.assign(sums, 0.0f);
    next_.assign(sums, 0.0f);
}

void AreaShrinker::addRow(const std::uint8_t* bgrx)
{
    Q_ASSERT(!complete() && hasImage());
    // Down, a source row is h units high and a target row H units.
    const long long H = source_.height();
    const long long h = target_.height();
    const long long top = rowsIn_ * h;
    const long long bottom = top + h;
    const long long rowTop = rowsOut_ * H;
    const long long boundary = rowTop + H;
    // Only the first source row of a band can begin above the row it fills: its part above
    // belongs to the band before.
    const float share = float(shareBefore(std::min(bottom, boundary) - rowTop, H, kOne) -
                              shareBefore(std::max(top, rowTop) - rowTop, H, kOne)) /
                        float(kOne);

    const std::size_t n = std::size_t(source_.width()) * 4;
    float* const sums = current_.data();
    // Exact in float: a byte times a multiple of 1/4096 needs at most 20 bits, and the shares of a
    // target row add up to one.
    for (std::size_t k = 0; k < n; ++k)
        sums[k] += float(bgrx[k]) * share;
    // As h <= H, a source row crosses one boundary at most, so two rows of sums are enough.
    if (bottom > boundary) {
        const float rest = float(shareBefore(bottom - boundary, H, kOne)) / float(kOne);
        float* const below = next_.data();
        for (std::size_t k = 0; k < n; ++k)
            below[k] += float(bgrx[k]) * rest;
    }
    ++rowsIn_;
    // Also true when the row ends exactly on the boundary; next_ is then still all zero, a clean
    // start for the following row.
    if (bottom >= boundary) {
        emitRow();
        std::swap(current_, next_);
        std::fill(next_.begin(), next_.end(), 0.0f);
    }
}

void AreaShrinker::emitRow()
{
    const int y = bottomUp_ ? target_.height() - 1 - rowsOut_ : rowsOut_;
    auto* const out = reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * bytesPerLine_);
    const float* const sums = current_.data();
    const int taps = taps_;
    const auto pixel = [&](std::size_t i) {
        const float* from = sums + 4 * std::size_t(firstColumns_[i]);
        const float* weight = columnWeights_.data() + i * std::size_t(taps);
        Vec4 sum = {};
        for (int k = 0; k < taps; ++k, from += 4) {
            Vec4 p;
            std::memcpy(&p, from, sizeof p);
            sum += p * weight[k];
        }
        return sum; // blue, green, red, unused; each within 0..255
    };
    const std::size_t width = firstColumns_.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time: rounded to the nearest, packed to bytes in memory order, made opaque.
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= width; i += 4) {
        const __m128i low = _mm_packs_epi32(_mm_cvtps_epi32(__m128(pixel(i))), _mm_cvtps_epi32(__m128(pixel(i + 1))));
        const __m128i high =
            _mm_packs_epi32(_mm_cvtps_epi32(__m128(pixel(i + 2))), _mm_cvtps_epi32(__m128(pixel(i + 3))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    // The last 0 to 3 pixels, or the whole row without SSE2.
    for (; i < width; ++i) {
        const Vec4 v = pixel(i);
        const auto channel = [](float c) { return int(std::min(c + 0.5f, 255.0f)); };
        out[i] = qRgb(channel(v[2]), channel(v[1]), channel(v[0]));
    }
    ++rowsOut_;
}

} // namespace forms
