/*
 * Moves EXIF, XMP, IPTC and the ICC profile between picture files and bitmaps through exiv2.
 * Reading goes from readInto or readFileInto to readBlocks, which copies the blocks out, takes the
 * orientation and strips and limits them; attach then puts a new object on the bitmap. A decoder's
 * profile must be on the bitmap before that, since attach carries it over. Writing edits copies,
 * because bitmaps share the stored object. Both ways hold an Exiv2Call while exiv2 works on an
 * image.
 */
#include "platform/image/ImageMetadata.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <utility>

#include <exiv2/exiv2.hpp>

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"

// Defined here so that the header needs nothing of exiv2. A null blocks_ stands for three empty
// blocks.
struct ImageMetadata::Blocks {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
};

namespace {

// The first thing exiv2 complains about during one call, for the one log line. Its view of
// the ICC profile does not count: the decoders read that.
thread_local std::string* firstComplaint = nullptr;

// Runs inside exiv2 on the thread that made the call, which is why the target is thread_local. It
// keeps one complaint: once the string is filled, later ones are dropped.
void collectComplaint(int level, const char* message) {
    if (level < Exiv2::LogMsg::warn || !firstComplaint || !firstComplaint->empty()) return;
    std::string text(message ? message : "");
    // Returning before anything is stored leaves the string empty, so a later complaint about
    // another block can still be kept.
    if (text.find("ICC") != std::string::npos) return;
    while (!text.empty() && (text.back() == '\n' || text.back() == '.')) text.pop_back();
    *firstComplaint = text;
}

// exiv2 keeps global state (its message handler, the XMP toolkit): one call at a time, with
// its complaints collected instead of printed.
class Exiv2Call {
public:
    // The lock comes first, so the one-time setup and the pointer below are reached by one thread
    // at a time. The mutex is not recursive: a thread must not make a second Exiv2Call while its
    // first one lives.
    Exiv2Call() : lock_(mutex()) {
        static const bool initialised = [] {
            Exiv2::XmpParser::initialize();
            Exiv2::LogMsg::setHandler(collectComplaint);
            return true;
        }();
        (void)initialised;
        firstComplaint = &complaint;
    }
    // This body runs before lock_ is destroyed, so the pointer is cleared while the lock is still
    // held and never outlives complaint.
    ~Exiv2Call() { firstComplaint = nullptr; }
    Exiv2Call(const Exiv2Call&) = delete;
    Exiv2Call& operator=(const Exiv2Call&) = delete;

    // Dies with the call, so readBlocks copies it out before its inner scope ends.
    std::string complaint;

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
};

// Tags that describe how a file stores its pixels (the writers write their own), blocks kept
// apart (XMP, IPTC, the profile) and the orientation, which the pixels take on when the
// document is made: they belong to the file read, never to a file written.
const char* const structureKeys[] = {
    "Exif.Image.NewSubfileType", "Exif.Image.SubfileType", "Exif.Image.ImageWidth",
    "Exif.Image.ImageLength", "Exif.Image.BitsPerSample", "Exif.Image.Compression",
    "Exif.Image.PhotometricInterpretation", "Exif.Image.FillOrder", "Exif.Image.StripOffsets",
    "Exif.Image.SamplesPerPixel", "Exif.Image.RowsPerStrip", "Exif.Image.StripByteCounts",
    "Exif.Image.PlanarConfiguration", "Exif.Image.Predictor", "Exif.Image.ColorMap",
    "Exif.Image.TileWidth", "Exif.Image.TileLength", "Exif.Image.TileOffsets",
    "Exif.Image.TileByteCounts", "Exif.Image.ExtraSamples", "Exif.Image.SampleFormat",
    "Exif.Image.JPEGTables", "Exif.Image.SubIFDs", "Exif.Image.YCbCrSubSampling",
    "Exif.Image.YCbCrCoefficients", "Exif.Image.ReferenceBlackWhite", "Exif.Image.PageNumber",
    "Exif.Image.XResolution", "Exif.Image.YResolution", "Exif.Image.ResolutionUnit",
    "Exif.Image.XMLPacket", "Exif.Image.IPTCNAA", "Exif.Image.InterColorProfile",
    "Exif.Image.Orientation"};

void eraseKey(Exiv2::ExifData& exif, const char* key) {
    const auto position = exif.findKey(Exiv2::ExifKey(key));
    if (position != exif.end()) exif.erase(position);
}

// Counts the values only, not their keys; readBlocks therefore weighs the raw XMP packet as well.
template <class Container>
size_t blockBytes(const Container& data) {
    size_t bytes = 0;
    for (const auto& datum : data) bytes += datum.size();
    return bytes;
}

// EXIF wins over XMP, which is asked only when EXIF has no value: EXIF 6 with XMP 3 gives 6, and
// EXIF 0 with XMP 3 gives 1, as 0 is out of range.
int orientationOf(const ImageMetadata::Blocks& blocks) {
    long value = 1;
    const auto exif = blocks.exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    const auto xmp = blocks.xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (exif != blocks.exif.end() && exif->count() > 0)
        value = exif->toLong();
    else if (xmp != blocks.xmp.end() && xmp->count() > 0)
        value = xmp->toLong();
    return value >= 1 && value <= 8 ? int(value) : 1;
}

// Each byte is widened before its shift, so a first byte of 128 or more cannot run into a sign
// bit. The bytes 0, 0, 2, 12 give 2 * 256 + 12 = 524.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The colour space an ICC profile's header names for the bitmap's colour samples.
bool profileFits(const Data& profile, const BitmapImageRep& bitmap) {
    // Alpha is no colour: four samples with alpha count as 3, RGB, and four without as 4, CMYK.
    const int colours = bitmap.samplesPerPixel() - (bitmap.hasAlpha() ? 1 : 0);
    const char* space = colours == 1 ? "GRAY" : colours == 3 ? "RGB " : colours == 4 ? "CMYK" : "";
    return std::memcmp(profile.data() + 16, space, 4) == 0;
}

// The date of now in EXIF's form (local time), its offset from UTC ("+01:00") and XMP's form.
void nowDates(std::string* exif, std::string* zoneOffset, std::string* xmp) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
    *exif = text;
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // Seconds east of UTC become minutes: 19800 gives 330 and "+05:30", -12600 gives -210 and
    // "-03:30". The sign is printed apart from the hours, so -30 minutes still reads "-00:30". The
    // remainders hold both fields to two digits, which zone has room for.
    const int offset = int(local.tm_gmtoff / 60) % (24 * 60);
    char zone[8];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60 % 24,
                  std::abs(offset) % 60);
    *zoneOffset = zone;
    *xmp = std::string(text) + zone;
}

// Corrects a value the photograph already has and adds no key it lacked.
void setIfPresent(Exiv2::XmpData& xmp, const char* key, const std::string& value) {
    const auto position = xmp.findKey(Exiv2::XmpKey(key));
    if (position != xmp.end()) position->setValue(value);
}

// The type of value picks exiv2's assignment, so the dimensions must come as uint32_t to be stored
// as 32-bit numbers.
template <class Value>
void setIfPresent(Exiv2::ExifData& exif, const char* key, const Value& value) {
    const auto position = exif.findKey(Exiv2::ExifKey(key));
    if (position != exif.end()) *position = value;
}

// EXIF, XMP and IPTC of one file as exiv2 reads it; a block too large is left out. Nothing
// for a file exiv2 does not know or one of another kind than TIFF, JPEG and PNG.
std::unique_ptr<ImageMetadata::Blocks> readBlocks(const std::function<Exiv2::Image::AutoPtr()>& open,
                                                  int* orientation, std::string* problem) {
    auto blocks = std::make_unique<ImageMetadata::Blocks>();
    size_t xmpPacketBytes = 0;
    {
        // The scope ends the call, and with it the lock, as soon as everything needed has been
        // copied out of the image.
        Exiv2Call call;
        // AnyError is itself a std::exception, so its handler has to stand first for the profile
        // error to be told apart.
        try {
            // Opened in here rather than by the caller, so that it happens under the lock and a
            // throw is caught below.
            Exiv2::Image::AutoPtr image = open();
            const int type = image.get() ? image->imageType() : Exiv2::ImageType::none;
            if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::tiff &&
                type != Exiv2::ImageType::png)
                return blocks;
            image->readMetadata();
            blocks->exif = image->exifData();
            blocks->xmp = image->xmpData();
            blocks->iptc = image->iptcData();
            xmpPacketBytes = image->xmpPacket().size();
        } catch (const Exiv2::AnyError& e) {
            // exiv2 stops at a profile it finds broken; the decoder has said so already.
            if (e.code() != Exiv2::kerInvalidIccProfile) *problem = e.what();
            // A fresh set, so nothing half copied gets out; the orientation stays at the caller's
            // 1.
            return std::make_unique<ImageMetadata::Blocks>();
        } catch (const std::exception& e) {
            *problem = e.what();
            return std::make_unique<ImageMetadata::Blocks>();
        }
        *problem = call.complaint;
    }
    *orientation = orientationOf(*blocks);
    // A TIFF file's packet stays in its tag where exiv2 cannot decode it.
    const auto packetTag = blocks->exif.findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
    // Has to come before the loop below, which erases this very tag.
    if (packetTag != blocks->exif.end()) xmpPacketBytes = std::max(xmpPacketBytes, size_t(packetTag->size()));
    // The orientation has been taken by now, so its tag can go too. Erasing before measuring keeps
    // these tags from counting towards the limit.
    for (const char* key : structureKeys) eraseKey(blocks->exif, key);
    // Left in, it would contradict the orientation 1 that writeInto sets in EXIF.
    const auto xmpOrientation = blocks->xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (xmpOrientation != blocks->xmp.end()) blocks->xmp.erase(xmpOrientation);
    const size_t limit = ImageMetadata::maximumBlockBytes;
    // Each block is measured alone, and exactly 4 MiB still passes. There is one problem text, so
    // a later message replaces an earlier one.
    auto tooLarge = [&](const char* block) { *problem = std::string(block) + " larger than 4 MiB"; };
    if (blockBytes(blocks->exif) > limit) blocks->exif.clear(), tooLarge("the EXIF block is");
    if (std::max(xmpPacketBytes, blockBytes(blocks->xmp)) > limit) blocks->xmp.clear(), tooLarge("the XMP packet is");
    if (blockBytes(blocks->iptc) > limit) blocks->iptc.clear(), tooLarge("the IPTC block is");
    return blocks;
}

}  // namespace

// The destructor must stand where Blocks is complete, because the unique_ptr deletes it.
ImageMetadata::ImageMetadata() = default;
ImageMetadata::~ImageMetadata() = default;

std::shared_ptr<const ImageMetadata> ImageMetadata::initWithICCProfile(Data profile) {
    // Having no profile is ordinary, so nothing is logged.
    if (profile.empty()) return nullptr;
    const char* problem = nullptr;
    // The order matters: the length is tested before any byte is read at a fixed offset. The first
    // four bytes must repeat the length, so a profile cut short or with bytes added is refused.
    if (profile.size() > maximumBlockBytes)
        problem = "larger than 4 MiB";
    else if (profile.size() < 132 || bigEndian32(profile.data()) != profile.size() ||
             std::memcmp(profile.data() + 36, "acsp", 4) != 0)
        problem = "not a whole ICC profile";
    if (problem) {
        logLine(std::string("ICC profile of the picture left out: ") + problem);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<ImageMetadata> metadata(new ImageMetadata);
    metadata->iccProfile_ = std::move(profile);
    return metadata;
}

// Replaces the bitmap's metadata instead of changing it, since other bitmaps may share the old
// object. The problem is logged first, so it is told even when nothing is attached.
void ImageMetadata::attach(BitmapImageRep& bitmap, std::unique_ptr<Blocks> blocks, int orientation,
                           const std::string& problem) {
    if (!problem.empty()) logLine("Metadata of the picture left out in part (EXIF, XMP or IPTC): " + problem);
    const bool none = blocks->exif.empty() && blocks->xmp.empty() && blocks->iptc.empty();
    const std::shared_ptr<const ImageMetadata> decoded = bitmap.metadata();
    if (none && orientation == 1) return;  // the decoder's profile, if any, stays as it is
    std::shared_ptr<ImageMetadata> metadata(new ImageMetadata);
    if (decoded) metadata->iccProfile_ = decoded->iccProfile_;
    metadata->orientation_ = orientation;
    // With an orientation but no blocks, blocks_ stays null, which upright relies on to find
    // nothing left.
    if (!none) metadata->blocks_ = std::move(blocks);
    bitmap.setMetadata(std::move(metadata));
}

void ImageMetadata::readInto(BitmapImageRep& bitmap, const Data& file) {
    std::string problem;
    int orientation = 1;
    auto blocks = readBlocks([&] { return Exiv2::ImageFactory::open(file.data(), long(file.size())); },
                             &orientation, &problem);
    attach(bitmap, std::move(blocks), orientation, problem);
}

void ImageMetadata::readFileInto(BitmapImageRep& bitmap, const std::string& path) {
    std::string problem;
    int orientation = 1;
    // The false keeps exiv2 from using curl for the path.
    auto blocks = readBlocks([&] { return Exiv2::ImageFactory::open(path, false); }, &orientation, &problem);
    attach(bitmap, std::move(blocks), orientation, problem);
}

// The copy leaves orientation_ at its default of 1. A picture that carried only an orientation,
// say 6, has nothing left and gives nullptr.
std::shared_ptr<const ImageMetadata> ImageMetadata::upright() const {
    if (!blocks_ && iccProfile_.empty()) return nullptr;
    std::shared_ptr<ImageMetadata> metadata(new ImageMetadata);
    if (blocks_) metadata->blocks_ = std::make_unique<Blocks>(*blocks_);
    metadata->iccProfile_ = iccProfile_;
    return metadata;
}

// The pointer alone does not answer: blocks_ is set as soon as one of the three blocks has
// something.
bool ImageMetadata::hasExif() const { return blocks_ && !blocks_->exif.empty(); }
bool ImageMetadata::hasXmp() const { return blocks_ && !blocks_->xmp.empty(); }
bool ImageMetadata::hasIptc() const { return blocks_ && !blocks_->iptc.empty(); }

// The caller's bytes are replaced in the last step, after exiv2 has finished; error is set only on
// failure.
bool ImageMetadata::writeInto(Data* file, const BitmapImageRep& bitmap, std::string* error) const {
    std::string exifDate, zoneOffset, xmpDate;
    nowDates(&exifDate, &zoneOffset, &xmpDate);
    const uint32_t wide = uint32_t(bitmap.pixelsWide()), high = uint32_t(bitmap.pixelsHigh());
    // Declared outside the try so that the lock outlasts image and its clean-up.
    Exiv2Call call;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file->data(), long(file->size()));
        Exiv2::ExifData exif = blocks_ ? blocks_->exif : Exiv2::ExifData();
        Exiv2::ExifThumb(exif).erase();  // it shows the picture before the edits
        // The index operator adds a missing key, unlike setIfPresent, so these three tags are
        // written even for a picture that had no EXIF. The uint16_t makes the orientation a 16-bit
        // value.
        exif["Exif.Image.Orientation"] = uint16_t(1);
        exif["Exif.Image.Software"] = std::string("Clarivo");
        exif["Exif.Image.DateTime"] = exifDate;
        setIfPresent(exif, "Exif.Photo.OffsetTime", zoneOffset);  // the zone of DateTime
        setIfPresent(exif, "Exif.Photo.PixelXDimension", wide);
        setIfPresent(exif, "Exif.Photo.PixelYDimension", high);
        image->setExifData(exif);
        // A picture without XMP gets no packet made for it.
        if (blocks_ && !blocks_->xmp.empty()) {
            Exiv2::XmpData xmp = blocks_->xmp;
            xmp["Xmp.xmp.ModifyDate"] = xmpDate;
            setIfPresent(xmp, "Xmp.tiff.ImageWidth", std::to_string(wide));
            setIfPresent(xmp, "Xmp.tiff.ImageLength", std::to_string(high));
            setIfPresent(xmp, "Xmp.exif.PixelXDimension", std::to_string(wide));
            setIfPresent(xmp, "Xmp.exif.PixelYDimension", std::to_string(high));
            image->setXmpData(xmp);
        }
        if (blocks_) image->setIptcData(blocks_->iptc);
        // An RGB profile is dropped when the bitmap has become gray, for example.
        if (!iccProfile_.empty() && profileFits(iccProfile_, bitmap)) {
            // DataBuf takes a copy, so the shared profile is untouched; the false below skips
            // exiv2's own check of it.
            Exiv2::DataBuf profile(iccProfile_.data(), long(iccProfile_.size()));
            image->setIccProfile(profile, false);
        }
        // Changes the image's own memory, not *file, so the result is read back through io, which
        // must be opened first.
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
        const Exiv2::DataBuf written = io.read(long(io.size()));
        io.close();
        file->assign(written.pData_, written.pData_ + written.size_);
    } catch (const std::exception& e) {
        *error = std::string("cannot write the metadata: ") + e.what();
        return false;
    }
    return true;
}
