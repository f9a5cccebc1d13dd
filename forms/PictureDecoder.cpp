#include "PictureDecoder.h"

#include "AreaShrinker.h"

#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace forms {

PictureError::PictureError(std::string_view picture, std::string_view fault)
    : std::runtime_error(std::string(picture).append(": ").append(fault)), picture_(picture)
{
}

const std::string& PictureError::picture() const noexcept
{
    return picture_;
}

namespace {

using Bytes = std::span<const unsigned char>;

// A side longer than this is a damaged header, not a scanned page.
constexpr int kMaxSide = 16384;

// A picture asked for at a size no larger either way than its own is shrunk as it is decoded.
bool shrinksTo(QSize natural, QSize size)
{
    return !size.isEmpty() && size != natural && size.width() <= natural.width() && size.height() <= natural.height();
}

PictureError noMemory(std::string_view name, QSize size)
{
    return PictureError(name, "no memory for a " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                  " image");
}

bool startsWith(Bytes file, std::initializer_list<unsigned char> signature)
{
    return file.size() >= signature.size() && std::equal(signature.begin(), signature.end(), file.begin());
}

std::string sideFault(std::string_view format, std::string_view side, long long value)
{
    return std::string(format) + " " + std::string(side) + " " + std::to_string(value) + " is outside 1.." +
           std::to_string(kMaxSide);
}

// ---------------------------------------------------------------- BMP

// BITMAPFILEHEADER (14 bytes) followed by BITMAPINFOHEADER (40 bytes); the pixels follow at once.
constexpr std::size_t kBmpHeadersSize = 54;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;
// How often the decoding of a BMP tells how far it has read.
constexpr int kRowsPerReport = 16;

// Once both sides are within kMaxSide, the pixel array size cannot overflow.
static_assert((std::uint64_t{kMaxSide} * 3 + 3) * kMaxSide <= SIZE_MAX);

template <typename T>
T readLittleEndian(Bytes file, std::size_t offset)
{
    return qFromLittleEndian<T>(file.data() + offset);
}

// A file row of B,G,R pixels, as pixels of four bytes: B,G,R and one that the shrinker ignores.
// All but the last pixel are copied four bytes at a time, the fourth being the next pixel's blue;
// the last one byte by byte, as nothing of the file may lie after it.
void toFourBytePixels(const unsigned char* source, int width, std::uint8_t* out)
{
    const std::size_t last = std::size_t(width) - 1;
    for (std::size_t x = 0; x < last; ++x)
        std::memcpy(out + 4 * x, source + 3 * x, 4);
    std::memcpy(out + 4 * last, source + 3 * last, 3);
}

// The same row as opaque QRgb pixels.
void toRgb32(const unsigned char* source, int width, QRgb* out)
{
    const std::size_t last = std::size_t(width) - 1;
    for (std::size_t x = 0; x < last; ++x)
        out[x] = 0xff000000u | (qFromLittleEndian<std::uint32_t>(source + 3 * x) & 0x00ffffffu);
    const unsigned char* pixel = source + 3 * last;
    out[last] = qRgb(pixel[2], pixel[1], pixel[0]);
}

// Where a BMP's pixels are, once its headers have been checked.
struct BmpPixels {
    int width;
    int height;
    std::size_t stride;         // bytes from one stored row to the next
    const unsigned char* rows;  // the bottom row first, each pixel as B,G,R
};

BmpPixels readBmpHeaders(std::string_view name, Bytes file)
{
    if (file.size() < kBmpHeadersSize)
        throw PictureError(name, "BMP file of " + std::to_string(file.size()) + " bytes is shorter than its headers");

    const auto fileSize = readLittleEndian<std::uint32_t>(file, 2);
    const auto pixelOffset = readLittleEndian<std::uint32_t>(file, 10);
    const auto infoHeaderSize = readLittleEndian<std::uint32_t>(file, 14);
    const auto width = readLittleEndian<std::int32_t>(file, 18);
    const auto height = readLittleEndian<std::int32_t>(file, 22);
    const auto planes = readLittleEndian<std::uint16_t>(file, 26);
    const auto bitsPerPixel = readLittleEndian<std::uint16_t>(file, 28);
    const auto compression = readLittleEndian<std::uint32_t>(file, 30);
    const auto paletteColours = readLittleEndian<std::uint32_t>(file, 46);

    if (fileSize != file.size())
        throw PictureError(name, "BMP size field says " + std::to_string(fileSize) + " bytes but the file has " +
                                     std::to_string(file.size()));
    if (infoHeaderSize != kBmpInfoHeaderSize)
        throw PictureError(name, "BMP info header of " + std::to_string(infoHeaderSize) +
                                     " bytes; only the 40-byte BITMAPINFOHEADER is read");
    if (planes != 1)
        throw PictureError(name, "BMP has " + std::to_string(planes) + " planes; only 1 is read");
    if (compression != 0)
        throw PictureError(name, "BMP compression " + std::to_string(compression) + "; only uncompressed (0) is read");
    if (bitsPerPixel != 24)
        throw PictureError(name, "BMP has " + std::to_string(bitsPerPixel) + " bits per pixel; only 24 is read");
    if (paletteColours != 0)
        throw PictureError(name, "BMP has a palette of " + std::to_string(paletteColours) +
                                     " colours; a 24-bit page has none");
    if (pixelOffset != kBmpHeadersSize)
        throw PictureError(name, "BMP pixel offset " + std::to_string(pixelOffset) +
                                     "; the pixels must follow the headers at 54");
    if (width < 1 || width > kMaxSide)
        throw PictureError(name, sideFault("BMP", "width", width));
    if (height < 1 || height > kMaxSide)
        throw PictureError(name, sideFault("BMP", "height", height) + " (top-down rows are not read)");

    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t pixelBytes = stride * std::size_t(height);
    if (file.size() - kBmpHeadersSize < pixelBytes)
        throw PictureError(name, "BMP of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                     std::to_string(pixelBytes) + " bytes of pixels but the file holds " +
                                     std::to_string(file.size() - kBmpHeadersSize));

    return {width, height, stride, file.data() + kBmpHeadersSize};
}

// Adds the stored rows from..to of a BMP to a shrinker, telling as it reads how far it has come.
void shrinkRows(AreaShrinker& shrinker, const BmpPixels& bmp, int from, int to, const ReadProgress& progress)
{
    std::vector<std::uint8_t> row(std::size_t(bmp.width) * 4);
    const unsigned char* source = bmp.rows + std::size_t(from) * bmp.stride;
    for (int y = from; y < to; ++y, source += bmp.stride) {
        toFourBytePixels(source, bmp.width, row.data());
        shrinker.addRow(row.data());
        if (progress && (y - from) % kRowsPerReport == kRowsPerReport - 1)
            progress(source + bmp.stride);
    }
}

QImage decodeBmp(std::string_view name, Bytes file, QSize size, const ReadProgress& progress, QImage into)
{
    const BmpPixels bmp = readBmpHeaders(name, file);
    const auto [width, height, stride, rows] = bmp;
    const unsigned char* source = rows;
    if (shrinksTo({width, height}, size)) {
        AreaShrinker shrinker({width, height}, size, true, std::move(into));
        if (!shrinker.hasImage())
            throw noMemory(name, size);
        shrinkRows(shrinker, bmp, 0, height, progress);
        return shrinker.take();
    }

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw noMemory(name, {width, height});

    uchar* const bits = image.bits();
    const auto bytesPerLine = std::size_t(image.bytesPerLine());
    for (int y = height - 1; y >= 0; --y, source += stride) {
        toRgb32(source, width, reinterpret_cast<QRgb*>(bits + std::size_t(y) * bytesPerLine));
        if (progress && y % kRowsPerReport == 0)
            progress(source + stride);
    }
    return image;
}

// ---------------------------------------------------------------- JPEG

// Format_RGB32 in memory, with the fourth byte set to 0xFF (the X of BGRX is left undefined).
constexpr J_COLOR_SPACE kRgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr int kBaselineFrameMarker = 0xC0;
constexpr JDIMENSION kRowsPerRead = 16;

struct JpegErrorHandler {
    jpeg_error_mgr manager; // first, so that libjpeg's err pointer leads back to the whole handler
    std::jmp_buf escape;
    int frameMarker;
    char fault[JMSG_LENGTH_MAX];
};

// The decompress struct and its handler hold no C++ objects, so a longjmp may cross them.
struct JpegSession {
    jpeg_decompress_struct cinfo;
    JpegErrorHandler errors;
};
static_assert(std::is_trivially_destructible_v<JpegSession>);

JpegErrorHandler& handlerOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<JpegErrorHandler*>(cinfo->err);
}

[[noreturn]] void escapeWithFault(j_common_ptr cinfo)
{
    JpegErrorHandler& handler = handlerOf(cinfo);
    handler.manager.format_message(cinfo, handler.fault);
    std::longjmp(handler.escape, 1);
}

void onJpegMessage(j_common_ptr cinfo, int level)
{
    // libjpeg warns about corrupt or missing data and then decodes around it with grey; a page must be whole.
    if (level < 0)
        escapeWithFault(cinfo);
    // The frame type is only told in this trace message.
    if (cinfo->err->msg_code == JTRC_SOF)
        handlerOf(cinfo).frameMarker = cinfo->err->msg_parm.i[0];
}

void discardJpegOutput(j_common_ptr)
{
}

// Runs libjpeg calls that may fail: libjpeg's errors longjmp back here, so neither this frame nor the step
// may own anything with a destructor.
template <typename Step>
bool runJpegStep(JpegErrorHandler& errors, const Step& step)
{
    static_assert(std::is_trivially_destructible_v<Step>);
    if (setjmp(errors.escape) != 0)
        return false;
    step();
    return true;
}

class DecompressDestroyer {
public:
    explicit DecompressDestroyer(jpeg_decompress_struct& cinfo) : cinfo_(cinfo) {}
    DecompressDestroyer(const DecompressDestroyer&) = delete;
    DecompressDestroyer& operator=(const DecompressDestroyer&) = delete;
    // Safe on a struct that jpeg_create_decompress zeroed, or never reached (mem stays null).
    ~DecompressDestroyer() { jpeg_destroy_decompress(&cinfo_); }

private:
    jpeg_decompress_struct& cinfo_;
};

void checkJpegFrame(std::string_view name, const jpeg_decompress_struct& cinfo, int frameMarker)
{
    if (cinfo.progressive_mode)
        throw PictureError(name, "JPEG is progressive; only baseline JPEG is read");
    if (cinfo.arith_code)
        throw PictureError(name, "JPEG is arithmetic-coded; only baseline JPEG is read");
    if (frameMarker != kBaselineFrameMarker)
        throw PictureError(name, "JPEG frame is SOF" + std::to_string(frameMarker - kBaselineFrameMarker) +
                                     "; only baseline (SOF0) is read");
    if (cinfo.data_precision != 8)
        throw PictureError(name, "JPEG has " + std::to_string(cinfo.data_precision) +
                                     "-bit samples; only 8-bit is read");
    if (cinfo.num_components != 1 && cinfo.num_components != 3)
        throw PictureError(name, "JPEG has " + std::to_string(cinfo.num_components) +
                                     " colour components; only grey (1) or YCbCr (3) is read");
    if (cinfo.num_components == 3 && cinfo.jpeg_color_space != JCS_YCbCr)
        throw PictureError(name, "JPEG colour is not stored as YCbCr");
    if (cinfo.image_width < 1 || cinfo.image_width > unsigned(kMaxSide))
        throw PictureError(name, sideFault("JPEG", "width", cinfo.image_width));
    if (cinfo.image_height < 1 || cinfo.image_height > unsigned(kMaxSide))
        throw PictureError(name, sideFault("JPEG", "height", cinfo.image_height));
}

QImage decodeJpeg(std::string_view name, Bytes file, QSize size, const ReadProgress& progress, QImage into)
{
    JpegSession session{};
    jpeg_decompress_struct& cinfo = session.cinfo;
    JpegErrorHandler& errors = session.errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = escapeWithFault;
    errors.manager.emit_message = onJpegMessage;
    errors.manager.output_message = discardJpegOutput;
    const DecompressDestroyer destroyer(cinfo);
    const auto libjpegFault = [&] { return PictureError(name, std::string("JPEG: ") + errors.fault); };

    int headerStatus = 0;
    if (!runJpegStep(errors, [&] {
            jpeg_create_decompress(&cinfo);
            jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
            headerStatus = jpeg_read_header(&cinfo, TRUE);
        }))
        throw libjpegFault();
    if (headerStatus != JPEG_HEADER_OK)
        throw PictureError(name, "JPEG holds no image");
    checkJpegFrame(name, cinfo, errors.frameMarker);

    cinfo.out_color_space = kRgb32Layout;
    boolean started = FALSE;
    if (!runJpegStep(errors, [&] { started = jpeg_start_decompress(&cinfo); }))
        throw libjpegFault();
    if (!started || cinfo.output_components != 4)
        throw PictureError(name, "JPEG decoder did not start");

    const QSize natural(int(cinfo.output_width), int(cinfo.output_height));
    // Shrunk, the rows pass through a band of kRowsPerRead rows; otherwise they go straight into the image.
    std::optional<AreaShrinker> shrinker;
    QImage image;
    std::vector<std::uint8_t> band;
    std::size_t rowBytes = std::size_t(natural.width()) * 4;
    if (shrinksTo(natural, size)) {
        shrinker.emplace(natural, size, false, std::move(into));
        if (!shrinker->hasImage())
            throw noMemory(name, size);
        band.resize(rowBytes * kRowsPerRead);
    } else {
        image = QImage(natural, QImage::Format_RGB32);
        if (image.isNull())
            throw noMemory(name, natural);
        rowBytes = std::size_t(image.bytesPerLine());
    }
    uchar* const bits = shrinker ? band.data() : image.bits();

    if (!runJpegStep(errors, [&] {
            JSAMPROW rows[kRowsPerRead];
            while (cinfo.output_scanline < cinfo.output_height) {
                const JDIMENSION first = cinfo.output_scanline;
                const JDIMENSION count = std::min(kRowsPerRead, cinfo.output_height - first);
                for (JDIMENSION i = 0; i < count; ++i)
                    rows[i] = bits + std::size_t(shrinker ? i : first + i) * rowBytes;
                const JDIMENSION read = jpeg_read_scanlines(&cinfo, rows, count);
                if (read == 0)
                    break;
                if (shrinker)
                    for (JDIMENSION i = 0; i < read; ++i)
                        shrinker->addRow(rows[i]);
                if (progress)
                    progress(cinfo.src->next_input_byte);
            }
            // Fails if any row is missing, and reads on to the end-of-image marker.
            jpeg_finish_decompress(&cinfo);
        }))
        throw libjpegFault();
    return shrinker ? shrinker->take() : image;
}

} // namespace

QImage decodePicture(std::string_view name, std::span<const unsigned char> file, QSize size,
                     const ReadProgress& progress, QImage into)
{
    if (file.empty())
        throw PictureError(name, "the file is empty");
    QImage image;
    if (startsWith(file, {'B', 'M'}))
        image = decodeBmp(name, file, size, progress, std::move(into));
    else if (startsWith(file, {0xFF, 0xD8, 0xFF}))
        image = decodeJpeg(name, file, size, progress, std::move(into));
    else
        throw PictureError(name, "neither a BMP nor a JPEG file");
    // Pictures drawn larger than they are (the small button pictures) are scaled from the whole.
    if (!size.isEmpty() && image.size() != size) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull())
            throw noMemory(name, size);
    }
    return image;
}

QImage decodePicture(std::string_view name, std::span<const unsigned char> file)
{
    return decodePicture(name, file, QSize());
}

// ---------------------------------------------------------------- in bands

std::unique_ptr<BandedPicture> BandedPicture::plan(std::string_view name, std::span<const unsigned char> file,
                                                   QSize size, int bands, QImage into)
{
    if (!startsWith(file, {'B', 'M'}))
        return nullptr;
    const BmpPixels bmp = readBmpHeaders(name, file);
    const QSize natural(bmp.width, bmp.height);
    bands = std::min(bands, size.height());
    if (!shrinksTo(natural, size) || bands < 2)
        return nullptr;
    std::unique_ptr<BandedPicture> plan(new BandedPicture);
    plan->image_ = AreaShrinker::targetImage(std::move(into), size);
    if (plan->image_.isNull())
        throw noMemory(name, size);
    // Taken here, on one thread: bits() of the image counts a detach, which must not race.
    plan->bits_ = plan->image_.bits();
    plan->bytesPerLine_ = plan->image_.bytesPerLine();
    plan->natural_ = natural;
    plan->size_ = size;
    plan->stride_ = bmp.stride;
    plan->rows_ = bmp.rows;
    for (int i = 0; i <= bands; ++i)
        plan->firstRows_.push_back(int(static_cast<long long>(size.height()) * i / bands));
    return plan;
}

int BandedPicture::bands() const
{
    return int(firstRows_.size()) - 1;
}

std::pair<int, int> BandedPicture::storedRowsOf(int band) const
{
    return AreaShrinker::sourceRows(natural_, size_, firstRows_.at(band), firstRows_.at(band + 1) - firstRows_.at(band));
}

std::span<const unsigned char> BandedPicture::bytesOf(int band) const
{
    const auto [from, to] = storedRowsOf(band);
    return {rows_ + std::size_t(from) * stride_, rows_ + std::size_t(to) * stride_};
}

void BandedPicture::decode(int band, const ReadProgress& progress)
{
    const int first = firstRows_.at(band);
    AreaShrinker shrinker(natural_, size_, true, bits_, bytesPerLine_, first, firstRows_.at(band + 1) - first);
    const auto [from, to] = storedRowsOf(band);
    shrinkRows(shrinker, {natural_.width(), natural_.height(), stride_, rows_}, from, to, progress);
    Q_ASSERT(shrinker.complete());
}

QImage BandedPicture::take()
{
    return std::move(image_);
}

} // namespace forms
