/*
 * Holds the expected format, size and features of the built-in pictures as compile-time data. The
 * tests walk the array, fetch the picture called by each row's name and check it against the row's
 * other fields, so adding, removing or re-encoding a picture means editing its row.
 */
#pragma once

#include <array>

// What every built-in picture must be, one row a picture.
enum class PictureFormat { Bmp, JpegColour, JpegGrey };
// White makes a test look for pure white in all four corners and a drawing in between. It reads
// the picture as a bitmap, so only Bmp rows can carry White; Any asks for nothing.
enum class Ground { Any, White };
// App3 asks for a non-empty APP3 segment between the JFIF header and the frame header.
enum class ExtraSegment { None, App3 };

// Rows are filled by position, so new fields belong at the end with a default. ground comes before
// extra, which is why tile.jpg spells out Ground::Any to reach App3.
struct PictureRow {
    const char *name;
    PictureFormat format;
    int width;
    int height;
    int dotsPerInch; // JPEG only
    Ground ground = Ground::Any;
    ExtraSegment extra = ExtraSegment::None;
};

// The size is fixed: a 44th row won't compile, while a missing one leaves a last row with a null
// name.
inline constexpr std::array<PictureRow, 43> pictureTable{{
    {"logo.bmp", PictureFormat::Bmp, 327, 463, 0},
    {"banner.bmp", PictureFormat::Bmp, 610, 162, 0},
    {"tile.jpg", PictureFormat::JpegColour, 128, 128, 75, Ground::Any, ExtraSegment::App3},
    {"back.bmp", PictureFormat::Bmp, 46, 22, 0, Ground::White},
    {"next.bmp", PictureFormat::Bmp, 46, 22, 0, Ground::White},
    {"exit.bmp", PictureFormat::Bmp, 46, 32, 0, Ground::White},
    {"home.bmp", PictureFormat::Bmp, 41, 25, 0, Ground::White},
    {"titre-1.bmp", PictureFormat::Bmp, 502, 853, 0},
    {"titre-2.bmp", PictureFormat::Bmp, 454, 853, 0},
    {"titre-3.bmp", PictureFormat::Bmp, 500, 852, 0},
    {"titre-4.bmp", PictureFormat::Bmp, 536, 874, 0},
    {"titre-5.bmp", PictureFormat::Bmp, 536, 874, 0},
    {"preface-1.jpg", PictureFormat::JpegGrey, 536, 874, 300},
    {"preface-2.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"preface-3.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"preface-4.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"preface-5.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"preface-6.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"preface-7.jpg", PictureFormat::JpegColour, 520, 864, 96},
    {"preface-8.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-01.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-02.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-03.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-04.jpg", PictureFormat::JpegGrey, 536, 874, 300},
    {"intro-05.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-06.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-07.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro-08.jpg", PictureFormat::JpegColour, 540, 886, 96},
    {"intro-09.jpg", PictureFormat::JpegColour, 540, 886, 96},
    {"intro-10.jpg", PictureFormat::JpegColour, 540, 886, 96},
    {"intro-11.jpg", PictureFormat::JpegColour, 540, 886, 96},
    {"intro-12.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-01.jpg", PictureFormat::JpegColour, 527, 874, 300},
    {"intro2-02.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-03.jpg", PictureFormat::JpegColour, 523, 874, 96},
    {"intro2-04.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-05.jpg", PictureFormat::JpegColour, 523, 874, 300},
    {"intro2-06.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-07.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-08.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-09.jpg", PictureFormat::JpegColour, 521, 874, 96},
    {"intro2-10.jpg", PictureFormat::JpegColour, 536, 874, 300},
    {"intro2-11.jpg", PictureFormat::JpegColour, 536, 874, 300},
}};
