/*
 * Compresses a QImage into a JPEG held in memory, using libjpeg. The calls follow the order the
 * library demands: error handler, destination, image description, defaults, own settings, then
 * start, marker, rows and finish.
 */
#include "jpegwriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {
constexpr int quality = 85;
}

QByteArray encodeJpeg(const QImage &image, const JpegOptions &options)
{
    const bool grey = options.colour == JpegColour::Grey;
    // Both formats are tightly packed bytes per pixel, one or three, matching input_components
    // below.
    const QImage pixels = image.convertToFormat(grey ? QImage::Format_Grayscale8
                                                     : QImage::Format_RGB888);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);

    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself, and the caller must free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(pixels.width());
    cinfo.image_height = JDIMENSION(pixels.height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space and overwrite other settings, so they come after the
    // former and before any override.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);

    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = UINT16(options.dotsPerInch);
    cinfo.Y_density = UINT16(options.dotsPerInch);
    cinfo.arith_code = FALSE;
    cinfo.optimize_coding = TRUE;
    cinfo.restart_interval = 0;
    cinfo.restart_in_rows = 0;
    if (!grey) {
        cinfo.comp_info[0].h_samp_factor = 2;
        cinfo.comp_info[0].v_samp_factor = 2;
        for (int c = 1; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }

    jpeg_start_compress(&cinfo, TRUE);
    if (!options.app3.isEmpty()) {
        // Extra markers are accepted only between the start and the first row.
        jpeg_write_marker(&cinfo, JPEG_APP0 + 3,
                          reinterpret_cast<const JOCTET *>(options.app3.constData()),
                          unsigned(options.app3.size()));
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are fetched singly because QImage pads them to four bytes: 523 RGB pixels fill 1569
        // bytes of 1572.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    // The bytes are copied before the buffer is freed.
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}
