// A phone's photograph through clarivo-cli: its metadata judged by exiv2's own program, its
// files by tiffinfo and djpeg, its colours on a screen by lcms2.
#include <ctime>

#include "cli/CliFixture.h"
#include "export/JPEGOutput.h"
#include "platform/image/BitmapImageRep.h"
#include "support/PhotoFixtures.h"

namespace {

class MetadataCli : public CliFixture {
protected:
    // exiv2's listing of the file: one "key value" line each for EXIF, IPTC and XMP.
    std::string listing(const std::string& file) {
        const Outcome outcome = run("exiv2", {"-PEIXkv", file});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::string lines;
        // One space between key and value, whatever exiv2's column width.
        std::istringstream text(outcome.out);
        for (std::string line; std::getline(text, line);) {
            // The key ends at the first space. A tag without a value leaves value at npos, and its
            // line becomes the key and one space; substr must not be called with npos as its
            // start, since that throws.
            const size_t key = line.find(' '), value = line.find_first_not_of(' ', key);
            lines += line.substr(0, key) + " " + (value == std::string::npos ? "" : line.substr(value)) + "\n";
        }
        // Each entry ends in a newline, so a caller that searches for a tag with "\n" behind it
        // compares the value to its end: "Orientation 1\n" does not match an orientation of 10.
        return lines;
    }
};

// What a phone writes, taken a quarter turn to the right (orientation 6).
const Tags phoneTags = {
    {"Exif.Image.Make", "Phonemaker"},
    {"Exif.Image.Model", "Pocket 12"},
    {"Exif.Image.Orientation", "6"},
    {"Exif.Image.Software", "Phone OS 4"},
    {"Exif.Image.DateTime", "2020:01:01 00:00:00"},
    {"Exif.Image.Copyright", "Jane Doe"},
    {"Exif.Photo.DateTimeOriginal", "2026:06:01 10:20:30"},
    {"Exif.Photo.ExposureTime", "1/120"},
    {"Exif.Photo.FNumber", "18/10"},
    {"Exif.Photo.LensModel", "Wide 26mm"},
    {"Exif.Photo.PixelXDimension", "6"},
    {"Exif.Photo.PixelYDimension", "4"},
    {"Exif.Photo.MakerNote", "1 2 3 4 5 6 7 8"},
    {"Exif.GPSInfo.GPSLatitudeRef", "N"},
    {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"},
    {"Xmp.dc.subject", "Holiday"},
    {"Xmp.tiff.Orientation", "6"},
    {"Iptc.Application2.Keywords", "Holiday"},
    {"Iptc.Application2.Byline", "Jane Doe"},
};

// Tags that go through unchanged.
const char* const keptTags[] = {
    "Exif.Image.Make Phonemaker",
    "Exif.Image.Model Pocket 12",
    "Exif.Image.Copyright Jane Doe",
    "Exif.Photo.DateTimeOriginal 2026:06:01 10:20:30",
    "Exif.Photo.ExposureTime 1/120",
    "Exif.Photo.FNumber 18/10",
    "Exif.Photo.LensModel Wide 26mm",
    "Exif.Photo.MakerNote 1 2 3 4 5 6 7 8",
    "Exif.GPSInfo.GPSLatitudeRef N",
    "Exif.GPSInfo.GPSLatitude 48/1 51/1 24/1",
    "Iptc.Application2.Keywords Holiday",
    "Iptc.Application2.Byline Jane Doe",
    "Xmp.dc.subject Holiday",
};

// A 6 × 4 JPEG photograph with the phone's tags, the profile and an EXIF thumbnail.
Data phonePhoto(const Data& profile) {
    auto store = CompactBitmap::initWithPixelSize(6, 4);
    // Walks the pixels row by row and sets the first sample of each: pixel 23 is row 3, column 5,
    // and gets 230, so the values stay within a byte. Rows are reached through bytesPerRow, which
    // may exceed 3 * 6.
    for (int i = 0; i < 6 * 4; ++i) store->bitmapData()[(i / 6) * store->bytesPerRow() + 3 * (i % 6)] = uint8_t(i * 10);
    const Data jpeg = writeJFIFJpgQFactor(*store->nsBitmapRepresentation(), 90);
    // The same JPEG serves as picture and as thumbnail. Its stored size of 6 × 4 has to agree with
    // the pixel dimensions in phoneTags, because the tests expect them swapped once the picture is
    // upright.
    return taggedPhoto(jpeg, phoneTags, profile, jpeg);
}

TEST_F(MetadataCli, EveryTagThatWentInIsReadBackFromTIFFAndJPEG) {
    const Data wide = adobeLikeProfile();  // made once: a profile holds the time it was made
    const std::string in = write("phone.jpg", phonePhoto(wide));
    // Makes sure the thumbnail went in; without it, finding none in the saved files would prove
    // nothing.
    ASSERT_NE(listing(in).find("Exif.Thumbnail.JPEGInterchangeFormat"), std::string::npos);
    const Outcome info = cli({"info", in});
    EXPECT_NE(info.out.find("orientation: 6\n"), std::string::npos) << info.out;
    char year[8];
    const std::time_t now = std::time(nullptr);
    // Only the year is compared later, as the exact second of the save is not known here. The
    // photograph's own DateTime is of 2020, so a date merely copied does not pass.
    std::strftime(year, sizeof year, "%Y", std::localtime(&now));

    // The type must stay the last word of each command: the loop reads it from there to choose the
    // file name and the program that checks the result. The rows cover three TIFF types and JPEG,
    // with a tool and by plain export.
    const struct {
        const char* name;
        std::vector<std::string> command;
    } cases[] = {
        {"apply type 0", {"apply", "--tool", "Brightness", "--set", "Brightness=10", "--type", "0"}},
        {"apply type 1", {"apply", "--tool", "Saturation", "--type", "1"}},
        {"export type 2", {"export", "--type", "2"}},
        {"apply type 5", {"apply", "--tool", "Brightness", "--set", "Brightness=10", "--type", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool jpeg = c.command.back() == "5";
        const std::string out = path(jpeg ? "out.jpg" : "out.tiff");
        std::vector<std::string> command = c.command;
        command.insert(command.end(), {in, out});
        const Outcome outcome = cli(command);
        ASSERT_EQ(outcome.status, 0) << outcome.err;

        const std::string tags = listing(out);
        // The newline added to the tag keeps a longer value that merely begins with the expected
        // one from matching.
        for (const char* tag : keptTags) EXPECT_NE(tags.find(std::string(tag) + "\n"), std::string::npos) << tag << "\n" << tags;
        // Changed: upright now, of the upright size, saved by Clarivo now, without the thumbnail.
        for (const char* tag : {"Exif.Image.Orientation 1\n", "Exif.Image.Software Clarivo\n",
                                "Exif.Photo.PixelXDimension 4\n", "Exif.Photo.PixelYDimension 6\n"})
            EXPECT_NE(tags.find(tag), std::string::npos) << tag << tags;
        // EXIF separates the parts of a date with colons and XMP with hyphens, hence the different
        // character after the year in these two checks.
        EXPECT_NE(tags.find(std::string("Exif.Image.DateTime ") + year + ":"), std::string::npos) << tags;
        EXPECT_NE(tags.find(std::string("Xmp.xmp.ModifyDate ") + year + "-"), std::string::npos) << tags;
        EXPECT_EQ(tags.find("Thumbnail"), std::string::npos) << tags;
        // The photograph came with an XMP orientation of 6. Left in place, it would contradict the
        // EXIF value of 1 and could make a reader turn the upright picture again.
        EXPECT_EQ(tags.find("Xmp.tiff.Orientation"), std::string::npos) << tags;
        EXPECT_EQ(tags.find("Phone OS"), std::string::npos) << tags;
        const Outcome profile = run("exiv2", {"-pC", out});
        // The profile is binary, so it is compared as bytes over the whole length of the output,
        // zeros included. EXPECT_TRUE with a byte count keeps a failure from printing the entire
        // profile.
        EXPECT_TRUE(Data(profile.out.begin(), profile.out.end()) == wide) << "exiv2 -pC gives " << profile.out.size() << " bytes";

        // The picture programs still read the files, upright.
        if (jpeg) {
            EXPECT_EQ(run("djpeg", {"-outfile", path("out.ppm"), out}).status, 0);
            // djpeg does not act on the orientation tag, so a PPM header of 4 6 shows that the
            // pixels themselves were turned from 6 × 4, not just the tag rewritten.
            EXPECT_EQ(contents(path("out.ppm")).rfind("P6\n4 6\n", 0), 0u);
        } else {
            const Outcome tiffinfo = run("tiffinfo", {out});
            EXPECT_EQ(tiffinfo.status, 0) << tiffinfo.err;
            EXPECT_NE(tiffinfo.out.find("Image Width: 4 Image Length: 6"), std::string::npos) << tiffinfo.out;
        }
        EXPECT_NE(cli({"info", out}).out.find("orientation: 1\n"), std::string::npos);
    }
}

TEST_F(MetadataCli, EPSCarriesNone) {
    const std::string in = write("phone.jpg", phonePhoto(adobeLikeProfile()));
    for (const char* type : {"3", "4"}) {
        ASSERT_EQ(cli({"export", "--type", type, in, path("out.eps")}).status, 0);
        const std::string eps = contents(path("out.eps"));
        // The camera maker stands for the tags, and ICC_PROFILE is the label with which a JPEG
        // marks an embedded profile. The input carries both a maker tag and a profile, so their
        // absence comes from the export.
        EXPECT_EQ(eps.find("Phonemaker"), std::string::npos) << type;
        EXPECT_EQ(eps.find("ICC_PROFILE"), std::string::npos) << type;
    }
}

// lcms2's own conversion of 8-bit RGB pixels between two profiles; to lcms2's sRGB without
// the second.
Data converted(const Data& pixels, const Data& from, const Data& to = {}) {
    cmsHPROFILE in = cmsOpenProfileFromMem(from.data(), cmsUInt32Number(from.size()));
    cmsHPROFILE out = to.empty() ? cmsCreate_sRGBProfile() : cmsOpenProfileFromMem(to.data(), cmsUInt32Number(to.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    Data result(pixels.size());
    // lcms2 counts pixels, not bytes: the 768 bytes of a 16 × 16 picture are 256 pixels. The
    // samples must be packed without row padding, since they are converted as one run.
    cmsDoTransform(transform, pixels.data(), result.data(), cmsUInt32Number(pixels.size() / 3));
    cmsDeleteTransform(transform);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return result;
}

TEST_F(MetadataCli, PreviewForAScreenShowsWhatLcms2Computes) {
    writeRamp(16, 16);  // every sample value in each channel
    const Data plain = source->TIFFRepresentationUsingCompression(1, 0);
    const Data wide = adobeLikeProfile(), srgb = sRGBProfile();
    const std::string widePhoto = write("wide.tiff", taggedPhoto(plain, {}, wide));
    const std::string srgbPhoto = write("srgb.tiff", taggedPhoto(plain, {}, srgb));
    const std::string wideFile = write("wide.icc", wide), srgbFile = write("srgb.icc", srgb);
    Data pixels;
    for (int y = 0; y < 16; ++y)
        pixels.insert(pixels.end(), at(*source, 0, y), at(*source, 0, y) + 48);
    // The built-in sRGB of lcms2 and the sRGB profile written to a file are converted to
    // separately, so that each screen below is held to the profile it names.
    const Data toSRGB = converted(pixels, wide), toSRGBFile = converted(pixels, wide, srgb);
    // If the conversion changed nothing, the cases below could not tell a converted preview from
    // an unconverted one.
    ASSERT_NE(toSRGB, pixels);

    // Pixels are expected unchanged with no screen profile, when photograph and screen share a
    // profile, and for a picture without a profile on sRGB. The sRGB photograph is also expected
    // unchanged on the wide screen. The entries hold pointers and references to the locals above,
    // which must outlive the table.
    const struct {
        const char* photo;
        const char* screen;
        const Data& expected;
    } cases[] = {
        {widePhoto.c_str(), "none", pixels},      {widePhoto.c_str(), "srgb", toSRGB},
        {widePhoto.c_str(), srgbFile.c_str(), toSRGBFile}, {widePhoto.c_str(), wideFile.c_str(), pixels},
        {srgbPhoto.c_str(), "srgb", pixels},      {srgbPhoto.c_str(), wideFile.c_str(), pixels},
        {sourcePath.c_str(), "srgb", pixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + " on " + c.screen);
        // The view has the size of the picture, so pixels correspond one to one. The divider lies
        // far outside it, which leaves the whole view original instead of partly inverted, and the
        // labels are off because they would cover pixels.
        auto shown = output({"preview", "--size", "16x16", "--divider", "1,0,1e9", "--no-labels",
                             "--display-profile", c.screen, c.photo, path("shown.tiff")},
                            "shown.tiff");
        ASSERT_TRUE(shown);
        Data rows;
        for (int y = 0; y < 16; ++y) rows.insert(rows.end(), at(*shown, 0, y), at(*shown, 0, y) + 48);
        EXPECT_EQ(rows, c.expected);
    }
    // A profile that cannot be read fails the run with 1, not with the 2 of a usage error. The
    // second call names a TIFF as the profile: it is refused although that picture has a profile
    // embedded.
    EXPECT_EQ(cli({"preview", "--size", "4x4", "--display-profile", path("missing.icc"), widePhoto, path("o.tiff")}).status, 1);
    EXPECT_EQ(cli({"preview", "--size", "4x4", "--display-profile", widePhoto, widePhoto, path("o.tiff")}).status, 1);
}

}  // namespace
