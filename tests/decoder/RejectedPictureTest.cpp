/*
 * Feeds each rejected file to forms::decodePicture and checks that it throws a PictureError
 * carrying the picture's name and the expected words. The BMP and JPEG tables come from their own
 * functions, and a third group here holds input that is empty, of another format or barely a
 * signature. All three groups run through the same parameterised test, once per case.
 */
#include "forms/PictureDecoder.h"
#include "RejectionCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using fixtures::Bytes;
using testing::HasSubstr;
using namespace std::string_view_literals;

class RejectedPicture : public testing::TestWithParam<RejectionCase> {};

std::string rejectionCaseName(const testing::TestParamInfo<RejectionCase>& info)
{
    return info.param.name;
}

TEST_P(RejectedPicture, RaisesPictureErrorNamingThePictureAndTheFault)
{
    const RejectionCase& rejection = GetParam();
    const std::string name = "pictures/" + rejection.name + ".bin";
    const Bytes file = rejection.make();
    // At its own size, and shrunk as it is decoded.
    for (const QSize size : {QSize(), QSize(1, 1)}) {
        // A default QSize is -1 by -1 and so counts as empty, which is how the two passes are told
        // apart.
        SCOPED_TRACE(size.isEmpty() ? "natural size" : "shrunk to 1x1");
        try {
            const QImage image = forms::decodePicture(name, file, size);
            // Not fatal, so the second size is still tried. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "decoded to a " << image.width() << "x" << image.height() << " image";
        } catch (const forms::PictureError& error) {
            EXPECT_EQ(error.picture(), name);
            EXPECT_THAT(error.what(), HasSubstr(name));
            EXPECT_THAT(error.what(), HasSubstr(rejection.fault));
        }
    }
}

// Takes the length from the view, so zero bytes inside survive. The callers need the sv suffix for
// that: as a plain C string the GIF header would end after 7 of its 13 bytes.
Bytes text(std::string_view characters)
{
    return Bytes(characters.begin(), characters.end());
}

// These cases pin down where a signature begins to count: "B" and FF D8 are neither format, while
// "BM" and FF D8 FF are taken as BMP and JPEG and fail later for lack of data.
INSTANTIATE_TEST_SUITE_P(
    OtherInput, RejectedPicture,
    testing::Values(RejectionCase{"empty", [] { return Bytes{}; }, "empty"},
                    RejectionCase{"gif", [] { return text("GIF89a\x01\x00\x01\x00\x80\x00\x00"sv); }, "neither"},
                    RejectionCase{"png", [] { return text("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv); }, "neither"},
                    RejectionCase{"single_b", [] { return text("B"sv); }, "neither"},
                    RejectionCase{"soi_without_marker", [] { return Bytes{0xFF, 0xD8}; }, "neither"},
                    RejectionCase{"bm_alone", [] { return text("BM"sv); }, "shorter than its headers"},
                    RejectionCase{"jpeg_signature_alone", [] { return Bytes{0xFF, 0xD8, 0xFF}; },
                                  "Premature end of JPEG file"}),
    rejectionCaseName);

INSTANTIATE_TEST_SUITE_P(Bmp, RejectedPicture, testing::ValuesIn(rejectedBmpCases()), rejectionCaseName);
INSTANTIATE_TEST_SUITE_P(Jpeg, RejectedPicture, testing::ValuesIn(rejectedJpegCases()), rejectionCaseName);

} // namespace
