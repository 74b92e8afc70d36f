// Damaged and hostile picture files: small valid files of every format, mutated with a fixed
// seed, must decode or fail cleanly (one log line, no result) under the sanitizers; and the
// particular hostile forms each decoder has to refuse or read right.
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/Decoders.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/ImageRep.h"
#include "support/Mutator.h"
#include "support/PipeWithoutWriter.h"

namespace {

Data text(const std::string& s) { return Data(s.begin(), s.end()); }

Data fileBytes(const std::string& path) {
    Data data;
    readFileContents(path, &data);
    return data;
}

// Fills bytes without chance, so a seed is the same in each run. The step of 37 and the extra 11
// after every eight bytes keep rows from repeating; the cast wraps, so i = 8 gives 296 + 11 = 307,
// stored as 51.
uint8_t pattern(size_t i) { return uint8_t(i * 37 + (i >> 3) * 11); }

// --- Seeds, written by the libraries or by our own TIFF writer ---

void appendPNG(png_structp png, png_bytep bytes, size_t length) {
    // The pointer is the one given to png_set_write_fn; libpng calls this several times for a
    // file, so the bytes are appended.
    auto* out = static_cast<Data*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// Writes a PNG into memory. The colour type and depth must be a pair PNG allows, since no error
// handler of our own is set up.
Data pngFile(int wide, int high, int type, int depth, bool interlace, bool transparency) {
    Data out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPNG, nullptr);
    png_set_IHDR(png, info, wide, high, depth, type,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // Sixteen entries are enough for depths up to 4; PLTE takes the first 1 << depth of them,
        // so a palette picture must not ask for depth 8.
        png_color colours[16];
        for (int i = 0; i < 16; ++i) colours[i] = {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5)};
        png_set_PLTE(png, info, colours, 1 << depth);
    }
    // tRNS has two forms. A palette takes alphas for its first four entries and the rest stay
    // opaque; a grey picture takes no list but one grey value, here 1, that is transparent.
    if (transparency) {
        png_byte alphas[4] = {0, 128, 255, 9};
        png_color_16 grey{};
        grey.gray = 1;
        png_set_tRNS(png, info, alphas, type == PNG_COLOR_TYPE_PALETTE ? 4 : 0, &grey);
    }
    // 2835 pixels per metre is 72 per inch: 2835 x 0.0254 = 72.009.
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Asked of libpng because pixels can be smaller than a byte: 13 pixels of 2 bits are 26 bits,
    // stored in 4 bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> pixels(rowBytes * high);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = pattern(i);
    std::vector<png_bytep> rows(high);
    // png_write_image makes the seven Adam7 passes itself, so it needs pointers to all full rows
    // at once, interlaced or not.
    for (int y = 0; y < high; ++y) rows[y] = &pixels[y * rowBytes];
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Baseline or progressive; restartRows puts a restart marker after every that many rows.
Data jpegFile(int wide, int high, int components, J_COLOR_SPACE space, bool progressive,
              int restartRows = 0) {
    std::vector<uint8_t> pixels(size_t(wide) * high * components);
    // Each row starts the pattern 7 further on than the one above, so the rows differ and the
    // picture has detail in both directions.
    for (int y = 0; y < high; ++y)
        for (size_t i = 0; i < size_t(wide) * components; ++i)
            pixels[size_t(y) * wide * components + i] = pattern(i + size_t(y) * 7);
    return writeJPEG(wide, high, components, space, pixels,
                     {.quality = 70, .progressive = progressive, .restartRows = restartRows});
}

// giflib takes a count other than length as a failed write, so the full length is returned.
int appendGIF(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<Data*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// The screen is 7 x 9 and the frame 5 x 8 at (1, 1), so column 0, column 6 and row 0 are left to
// the background and the decoder has to place the frame.
Data gifFile(bool interlace, bool transparency) {
    Data out;
    int error;
    GifFileType* gif = EGifOpen(&out, appendGIF, &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, 7, 9, 2, 3, map);
    // The graphics control extension applies to the image that follows it, so it goes in before
    // the image descriptor. It makes colour 1 transparent.
    if (transparency) {
        GraphicsControlBlock gcb = {0, false, 0, 1};
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, 1, 1, 5, 8, interlace, nullptr);
    // giflib stores the lines in the order they are given. With interlace set they are therefore
    // read as rows 0, 4, 2, 6, 1, 3, 5, 7 of the frame.
    for (int y = 0; y < 8; ++y) {
        GifPixelType line[5];
        for (int x = 0; x < 5; ++x) line[x] = GifPixelType((x + y) % 4);
        EGifPutLine(gif, line, 5);
    }
    EGifCloseFile(gif, &error);
    // giflib keeps its own copy of the map, so this one is ours to free.
    GifFreeMapObject(map);
    return out;
}

// Our own writer's TIFF of a bitmap of the given layout, filled with a pattern.
Data tiffFile(int bits, int samples, bool alpha, bool planar, const std::string& space,
              int compression) {
    // Given no planes, the representation makes its own buffers, and 0 for the last two values
    // leaves the row layout to it. That is why the row length is read back below instead of worked
    // out here.
    auto rep = BitmapImageRep::initWithBitmapDataPlanes(nullptr, 13, 7, bits, samples, alpha,
                                                        planar, space, 0, 0);
    uint8_t* planes[5];
    rep->getBitmapDataPlanes(planes);
    for (int p = 0; p < rep->numberOfPlanes(); ++p)
        for (size_t i = 0; i < size_t(rep->bytesPerRow()) * 7; ++i) planes[p][i] = pattern(i + p);
    // The pattern gives colours larger than their alpha, which cannot occur in premultiplied
    // pixels, so they are scaled down before writing.
    if (alpha) premultiplyAlpha(rep.get());
    return rep->TIFFRepresentationUsingCompression(compression, 25);
}

// libtiff's own writing, for the layouts our writer never makes (tiles, palettes, 16 bits).
struct TIFFLayout {
    uint32_t width, height;
    uint16_t bits, samples, photometric, planar, compression;
    uint32_t tile;  // 0 for strips
};

// Goes by way of a scratch file because TIFFOpen takes a path. The sample function is asked for a
// pixel and channel and gives a value from 0 to 255, which packRow fits to the depth of the
// layout.
Data libtiffFile(const TIFFLayout& l, const std::function<uint8_t(uint32_t, uint32_t, int)>& sample) {
    ScratchFolder folder;
    const std::string path = folder.file("seed.tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, l.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, l.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.compression);
    if (l.compression == COMPRESSION_JPEG) TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 100);
    // TIFF's default for YCbCr halves the chroma both ways. packRow gives full rows for every
    // channel, so the subsampling has to be 1 by 1.
    if (l.photometric == PHOTOMETRIC_YCBCR) TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        // The map needs 2 to the power of bits entries for each colour, in 16 bits. Large values
        // wrap: entry 15 of blue is 61485 + 26000 = 87485, stored as 21949.
        std::vector<uint16_t> map[3];
        for (int c = 0; c < 3; ++c)
            for (unsigned i = 0; i < (1u << l.bits); ++i) map[c].push_back(uint16_t(i * 4099 + c * 13000));
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    // Separate planes hold one sample per pixel and are written one after the other; contiguous
    // data is one plane with all the samples of a pixel side by side.
    const int perPixel = separate ? 1 : l.samples, planes = separate ? l.samples : 1;
    const uint32_t rowWidth = l.tile ? l.tile : l.width;
    const uint32_t rowsPer = l.tile ? l.tile : l.height;
    // Packs one row of a plane starting at pixel x0, most significant bits first.
    auto packRow = [&](uint32_t x0, uint32_t y, int plane) {
        // Rounded up to whole bytes: 11 pixels of 2 bits are 22 bits, so 3 bytes. The spare bits
        // stay zero.
        std::vector<uint8_t> row((size_t(rowWidth) * perPixel * l.bits + 7) / 8);
        size_t bit = 0;
        for (uint32_t x = x0; x < x0 + rowWidth; ++x)
            for (int k = 0; k < perPixel; ++k, bit += l.bits) {
                // A tile at the right or bottom edge reaches past the picture but must still be
                // full size; those pixels are 0 and the sample function is not asked for them.
                const unsigned v = x < l.width && y < l.height ? sample(x, y, separate ? plane : k) : 0;
                if (l.bits == 16) {
                    // Times 257 spreads 0 to 255 over the whole 16-bit range, as 255 x 257 =
                    // 65535. The bytes go in the machine's own order, which libtiff expects in its
                    // write buffers.
                    const uint16_t v16 = uint16_t(v * 257);
                    memcpy(&row[bit / 8], &v16, 2);
                } else {
                    // Fits samples into a byte from the top: with 2 bits, the third sample starts
                    // at bit 4 and is shifted by 8 - 2 - 4 = 2. The depth must divide 8, or a
                    // sample would cross into the next byte. The mask keeps the low bits of v, so
                    // 5 becomes 1.
                    row[bit / 8] |= uint8_t((v & ((1u << l.bits) - 1)) << (8 - l.bits - bit % 8));
                }
            }
        return row;
    };
    if (l.tile) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, l.tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, l.tile);
        for (int p = 0; p < planes; ++p)
            for (uint32_t ty = 0; ty < l.height; ty += l.tile)
                for (uint32_t tx = 0; tx < l.width; tx += l.tile) {
                    // Tiles are built from complete rows because TIFFWriteTile reads a full tile
                    // from the buffer, at the edges of the picture too.
                    std::vector<uint8_t> tile;
                    for (uint32_t r = 0; r < rowsPer; ++r) {
                        const auto row = packRow(tx, ty + r, p);
                        tile.insert(tile.end(), row.begin(), row.end());
                    }
                    TIFFWriteTile(tiff, tile.data(), tx, ty, 0, uint16_t(p));
                }
    } else {
        // The whole height in one strip gives one strip per plane. Compressed rows have to arrive
        // in order, so a plane is finished before the next begins.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, l.height);
        for (int p = 0; p < planes; ++p)
            for (uint32_t y = 0; y < l.height; ++y) {
                auto row = packRow(0, y, p);
                TIFFWriteScanline(tiff, row.data(), y, uint16_t(p));
            }
    }
    // Closing writes the directory and what is still buffered, so it has to come before the file
    // is read back.
    TIFFClose(tiff);
    return fileBytes(path);
}

// BMP numbers are little-endian whatever the machine, so the bytes are put out one by one, low
// byte first.
void put16(Data& d, uint32_t v) { d.push_back(uint8_t(v)), d.push_back(uint8_t(v >> 8)); }
void put32(Data& d, uint32_t v) { put16(d, v & 0xffff), put16(d, v >> 16); }

// A BMP with a header of infoSize bytes (12: OS/2; 40; 56 with four masks after the 40).
Data bmpFile(int32_t wide, int32_t high, uint16_t bits, uint32_t compression, uint32_t infoSize,
             const Data& palette, const Data& pixels, const std::vector<uint32_t>& masks = {}) {
    Data d = {'B', 'M'};
    // Pixels start after the 14-byte file header, the info header and the palette. Masks in a
    // 56-byte header are counted by infoSize; with a 40-byte header they follow it, so callers
    // pass them as the palette.
    const uint32_t offset = 14 + infoSize + uint32_t(palette.size());
    put32(d, offset + uint32_t(pixels.size()));
    put32(d, 0);
    put32(d, offset);
    put32(d, infoSize);
    if (infoSize == 12) {
        // The OS/2 header has 16-bit measures and no compression field, and its palette entries
        // are 3 bytes, so the two-colour seed has a palette of 6 bytes.
        put16(d, uint32_t(wide)), put16(d, uint32_t(high)), put16(d, 1), put16(d, bits);
    } else {
        // A negative height means rows from the top down; -3 is stored as 0xfffffffd.
        put32(d, uint32_t(wide)), put32(d, uint32_t(high)), put16(d, 1), put16(d, bits);
        put32(d, compression), put32(d, uint32_t(pixels.size())), put32(d, 2835), put32(d, 2835);
        put32(d, uint32_t(palette.size() / 4)), put32(d, 0);
        // The fields past the first 40 bytes take the masks in order, red, green, blue, alpha for
        // 56 bytes; those not given are zero.
        for (uint32_t i = 40; i < infoSize; i += 4) put32(d, (i - 40) / 4 < masks.size() ? masks[(i - 40) / 4] : 0);
    }
    d.insert(d.end(), palette.begin(), palette.end());
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

// The salt moves the start of the pattern, so that the two palettes do not begin with the same
// colours.
Data bytesOf(size_t count, size_t salt = 0) {
    Data d(count);
    for (size_t i = 0; i < count; ++i) d[i] = pattern(i + salt);
    return d;
}

using Decoder = std::shared_ptr<BitmapImageRep> (*)(const Data&);

// A valid file with the decoder that must read it; the name tells in a failure message which one
// it was.
struct Seed {
    std::string name;
    Data bytes;
    Decoder decode;
};

// The table spreads over the code paths of the decoders: depths, planes, tiles, compressions,
// interlacing, transparency. A new seed has to decode as it stands, which the mutation test checks
// first.
std::vector<Seed> seeds() {
    const Data palette16 = bytesOf(16 * 4), palette256 = bytesOf(256 * 4, 3);
    // Visits each kind of RLE8 code: a run of three 1s, four literal bytes, end of line, a run of
    // two 2s, a move by one column and one row, a run of five 0s, end of bitmap.
    const Data rle8 = {3, 1, 0, 4, 9, 8, 7, 6, 0, 0, 2, 2, 0, 2, 1, 1, 5, 0, 0, 1};
    // In RLE4 a byte holds two pixels: 4, 0x12 gives 1 2 1 2, and the literal 3 takes 3 4 5 from
    // two bytes. An end of line, a move by one column, a run of six 7s and the end of bitmap
    // follow.
    const Data rle4 = {4, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 0, 6, 0x77, 0, 1};
    Data masks565;
    // Five bits of red, six of green and five of blue, as little-endian longs right after the
    // 40-byte header.
    for (uint32_t mask : {0xf800u, 0x07e0u, 0x001fu}) put32(masks565, mask);
    auto grey = [](uint32_t x, uint32_t y, int s) { return uint8_t(x * 23 + y * 5 + s * 70); };
    // BMP rows are padded to four bytes, which sets the pixel counts: 5 pixels of 8 bits take 8
    // bytes, so three rows take 24. The P4 text gives its length, 11, because it holds a zero byte
    // that would otherwise end it early.
    return {
        {"TIFF RGB", tiffFile(8, 3, false, false, NSCalibratedRGBColorSpace, 1), decodeTIFF},
        {"TIFF RGB LZW", tiffFile(8, 3, false, false, NSCalibratedRGBColorSpace, 5), decodeTIFF},
        {"TIFF RGB JPEG", tiffFile(8, 3, false, false, NSCalibratedRGBColorSpace, 6), decodeTIFF},
        {"TIFF grey JPEG", tiffFile(8, 1, false, false, NSCalibratedWhiteColorSpace, 6), decodeTIFF},
        {"TIFF 4-bit grey", tiffFile(4, 1, false, false, NSCalibratedWhiteColorSpace, 1), decodeTIFF},
        {"TIFF 1-bit black", tiffFile(1, 1, false, false, NSCalibratedBlackColorSpace, 5), decodeTIFF},
        {"TIFF planar RGBA", tiffFile(8, 4, true, true, NSCalibratedRGBColorSpace, 5), decodeTIFF},
        {"TIFF CMYK", tiffFile(8, 4, false, false, NSDeviceCMYKColorSpace, 1), decodeTIFF},
        {"TIFF tiled palette",
         libtiffFile({21, 19, 4, 1, PHOTOMETRIC_PALETTE, PLANARCONFIG_CONTIG, COMPRESSION_LZW, 16}, grey),
         decodeTIFF},
        {"TIFF tiled planar 16-bit",
         libtiffFile({18, 17, 16, 3, PHOTOMETRIC_RGB, PLANARCONFIG_SEPARATE, COMPRESSION_NONE, 16}, grey),
         decodeTIFF},
        {"TIFF 2-bit min-is-white",
         libtiffFile({11, 5, 2, 1, PHOTOMETRIC_MINISWHITE, PLANARCONFIG_CONTIG, COMPRESSION_PACKBITS, 0}, grey),
         decodeTIFF},
        {"TIFF 16-bit RGB deflate",
         libtiffFile({9, 6, 16, 3, PHOTOMETRIC_RGB, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE, 0}, grey),
         decodeTIFF},
        {"PNG RGBA interlaced", pngFile(9, 7, PNG_COLOR_TYPE_RGBA, 8, true, false), decodePNG},
        {"PNG palette with alpha", pngFile(10, 6, PNG_COLOR_TYPE_PALETTE, 4, false, true), decodePNG},
        {"PNG 2-bit grey", pngFile(13, 5, PNG_COLOR_TYPE_GRAY, 2, false, false), decodePNG},
        {"PNG 16-bit grey alpha", pngFile(5, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false), decodePNG},
        {"PNG 1-bit grey with alpha", pngFile(12, 3, PNG_COLOR_TYPE_GRAY, 1, false, true), decodePNG},
        {"JPEG colour", jpegFile(19, 13, 3, JCS_RGB, false, 1), decodeJPEG},
        {"JPEG progressive", jpegFile(17, 9, 3, JCS_RGB, true), decodeJPEG},
        {"JPEG grey progressive", jpegFile(16, 16, 1, JCS_GRAYSCALE, true), decodeJPEG},
        {"JPEG CMYK", jpegFile(8, 8, 4, JCS_CMYK, false), decodeJPEG},
        {"GIF", gifFile(false, false), decodeGIF},
        {"GIF interlaced transparent", gifFile(true, true), decodeGIF},
        {"BMP 8-bit", bmpFile(5, 3, 8, 0, 40, palette256, bytesOf(24)), decodeBMP},
        {"BMP 4-bit top-down", bmpFile(7, -3, 4, 0, 40, palette16, bytesOf(12)), decodeBMP},
        {"BMP 1-bit OS/2", bmpFile(9, 2, 1, 0, 12, bytesOf(6), bytesOf(8)), decodeBMP},
        {"BMP RLE8", bmpFile(6, 4, 8, 1, 40, palette256, rle8), decodeBMP},
        {"BMP RLE4", bmpFile(8, 3, 4, 2, 40, palette16, rle4), decodeBMP},
        {"BMP 16-bit fields", bmpFile(3, 2, 16, 3, 40, masks565, bytesOf(16)), decodeBMP},
        {"BMP 32-bit with alpha",
         bmpFile(2, 2, 32, 3, 56, {}, bytesOf(16), {0xff0000, 0xff00, 0xff, 0xff000000}), decodeBMP},
        {"BMP 24-bit", bmpFile(3, 3, 24, 0, 40, {}, bytesOf(36)), decodeBMP},
        {"PNM P1", text("P1\n# bits\n5 2\n1 0 1 0 1\n0 1 0 1 1\n"), decodePNM},
        {"PNM P2", text("P2 3 2 1000\n0 500 1000\n7 8 9\n"), decodePNM},
        {"PNM P3", text("P3 2 1 255 255 0 0 0 0 255\n"), decodePNM},
        {"PNM P4", text(std::string("P4 9 2\n\xff\x80\x01\x00", 11)), decodePNM},
        {"PNM P5 16-bit", text("P5 2 2 65535\n\x01\x02\x03\x04\x05\x06\x07\x08"), decodePNM},
        {"PNM P6", text("P6 2 1 255\n\x10\x20\x30\x40\x50\x60"), decodePNM},
    };
}

// The CRC-32 that PNG uses, one bit at a time: it starts from all ones, shifts right with the
// reflected polynomial and is inverted at the end.
uint32_t crc32Of(const uint8_t* bytes, size_t length) {
    uint32_t crc = 0xffffffff;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
    }
    return ~crc;
}

// Mends the chunk checksums of a mutated PNG, so that mutations reach past libpng's CRC check
// into the chunk readers and the inflater.
void mendPNGChecksums(Data& png) {
    // Chunks start after the 8-byte signature, and each has at least 12 bytes: length, type and
    // checksum. IHDR at 8 with length 13 has its checksum at 8 + 8 + 13 = 29, and the next chunk
    // begins at 33.
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t length = uint32_t(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3];
        // A mutated length that points past the end stops the mending, and the rest stays as it
        // is. The subtraction cannot wrap, since the loop made sure of 12 bytes.
        if (length > png.size() - pos - 12) return;
        // The checksum covers the type and the data but not the length, hence 4 bytes further on
        // and 4 more.
        const uint32_t crc = crc32Of(&png[pos + 4], length + 4);
        for (int i = 0; i < 4; ++i) png[pos + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
}

// What every decode must give: nothing and one log line, or a bitmap whose every byte can be
// read. (A file may still claim associated alpha below its colour: that is its own garbage,
// and row access clamps it.)
::testing::AssertionResult soundOutcome(const std::shared_ptr<BitmapImageRep>& rep,
                                        const LogCapture& capture) {
    // No bitmap is a good outcome as long as the reason was logged once: no line would hide the
    // failure, and several would mean that more than one place reported it.
    if (!rep) {
        if (capture.lines().size() == 1) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "failed with " << capture.lines().size() << " log lines";
    }
    // Widened before the multiplication, so that a huge row length times a huge height cannot wrap
    // to a small number and pass the limit below.
    const uint64_t planeBytes = uint64_t(rep->bytesPerRow()) * uint64_t(rep->pixelsHigh());
    if (rep->pixelsWide() < 1 || rep->pixelsHigh() < 1 ||
        planeBytes * rep->numberOfPlanes() > BitmapImageRep::maximumBufferBytes)
        return ::testing::AssertionFailure() << "impossible bitmap";
    uint8_t* planes[5];
    rep->getBitmapDataPlanes(planes);
    // Touching each byte lets a sanitizer notice a buffer shorter than the bitmap claims. The sum
    // goes into the result so that the compiler cannot drop the reads.
    unsigned sum = 0;
    for (int p = 0; p < rep->numberOfPlanes(); ++p)
        for (uint64_t i = 0; i < planeBytes; ++i) sum += planes[p][i];
    return ::testing::AssertionSuccess() << sum;
}

constexpr int rounds = 250;

TEST(HostileInput, MutatedPicturesDecodeOrFailCleanly) {
    // The fixed seed makes a failing round repeatable. One mutator serves the whole table, so
    // adding or moving a seed can change the mutants of those after it.
    Mutator mutator(20240611);
    for (const Seed& seed : seeds()) {
        {
            // The untouched seed must decode first. Otherwise a broken one would fail in each
            // round with one log line, and the rounds would pass without testing the decoder.
            LogCapture quiet;
            ASSERT_TRUE(seed.decode(seed.bytes)) << seed.name << " seed does not decode";
        }
        for (int round = 0; round < rounds; ++round) {
            Data mutant = mutator.mutate(seed.bytes);
            if (seed.decode == decodePNG) mendPNGChecksums(mutant);
            // A new capture for each round, so that the line count belongs to this mutant alone.
            LogCapture capture;
            const auto rep = seed.decode(mutant);
            ASSERT_TRUE(soundOutcome(rep, capture)) << seed.name << ", round " << round;
        }
    }
}

TEST(HostileInput, MutatedPostScriptHeadersGiveABoxOrOneLogLine) {
    const std::string eps =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EndComments\n0 0 moveto\nshowpage\n"
        "%%Trailer\n%%BoundingBox: 10 20 30.5 40\n%%EOF\n";
    const std::string pdf = "%PDF-1.4\n3 0 obj << /Type /Page /MediaBox [0 0 612 792] >> endobj\n";
    // The binary DOS header: four magic bytes, then where the PostScript starts (30) and how long
    // it is, both little-endian. The length is put in a single byte, so the text above must stay
    // under 256 characters. The resize below fills the other fields with zeros.
    Data dos = {0xC5, 0xD0, 0xD3, 0xC6, 30, 0, 0, 0, uint8_t(eps.size()), 0, 0, 0};
    dos.resize(30);
    dos.insert(dos.end(), eps.begin(), eps.end());
    Mutator mutator(7);
    for (const Data& seed : {text(eps), text(pdf), dos}) {
        for (int round = 0; round < rounds * 4; ++round) {
            // Odd rounds hand the mutator characters from PostScript and PDF headers, as bytes
            // that mean something to the parser get further into it than arbitrary ones.
            const Data mutant = mutator.mutate(seed, round % 2 ? "%!PDF-[]/ 0123456789.e-+\n(atend)" : "");
            LogCapture capture;
            const auto rep = EPSImageRep::initWithData(mutant);
            if (!rep) {
                ASSERT_EQ(capture.lines().size(), 1u) << "round " << round;
                continue;
            }
            const Rect box = rep->boundingBox();
            // An accepted box must have an area and stay below a million points a side, however
            // the numbers in the header were damaged.
            ASSERT_TRUE(box.width() > 0 && box.height() > 0 && box.width() < 1e6 && box.height() < 1e6)
                << "round " << round;
            // The PostScript is a part of what came in, so a DOS header with a false length must
            // not make it longer than the file.
            ASSERT_LE(rep->EPSRepresentation().size(), mutant.size());
        }
    }
}

// --- The hostile forms each decoder is known to meet ---

// The entropy-coded segments start after each SOS; this repeats the last scan (SOS to EOI).
Data repeatLastScan(const Data& jpeg, int copies) {
    // Starts at 2, after the start-of-image marker. Compressed data cannot hold ff da, as an ff
    // byte there is followed by 00 or a restart marker, so the last match is the last scan header.
    size_t last = 0;
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda) last = i;
    // The two bytes left off are the end-of-image marker. It is put back once after the copies, so
    // 20 copies give the last scan 21 times in a row.
    const Data scan(jpeg.begin() + std::ptrdiff_t(last), jpeg.end() - 2);
    Data out(jpeg.begin(), jpeg.end() - 2);
    for (int c = 0; c < copies; ++c) out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

TEST(HostileInput, AJPEGOfEndlessScansIsRefused) {
    // Each scan of a progressive file passes over the whole picture: thousands of them in a
    // small file would keep the decoder busy for hours on a large picture.
    const Data progressive = jpegFile(16, 16, 3, JCS_RGB, true);
    {
        LogCapture capture;
        EXPECT_TRUE(decodeJPEG(repeatLastScan(progressive, 20)));  // odd, but within reason
    }
    LogCapture capture;
    // Refused for the number of scans, not for the damage: the same file with 20 copies has just
    // been read, and the log line has to name the scans.
    EXPECT_FALSE(decodeJPEG(repeatLastScan(progressive, 2000)));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("scans")) << (capture.lines().empty() ? "" : capture.lines()[0]);
}

// Rewrites the value of a SHORT or LONG tag of the first directory of a little-endian TIFF.
void setTag(Data& tiff, uint16_t tag, uint32_t value) {
    const uint32_t ifd = uint32_t(tiff[4]) | tiff[5] << 8 | tiff[6] << 16 | uint32_t(tiff[7]) << 24;
    // A directory is a 2-byte count followed by 12-byte entries: tag, type, count of values, and
    // at offset 8 the value itself. This works for tags with a single value, which is stored in
    // the entry.
    const unsigned entries = tiff[ifd] | tiff[ifd + 1] << 8;
    for (unsigned e = 0; e < entries; ++e) {
        uint8_t* entry = &tiff[ifd + 2 + 12 * e];
        if ((entry[0] | entry[1] << 8) != tag) continue;
        // A SHORT fills the first two of the four value bytes, so a value over 65535 loses its
        // upper half there.
        const bool isShort = (entry[2] | entry[3] << 8) == TIFF_SHORT;
        for (int i = 0; i < (isShort ? 2 : 4); ++i) entry[8 + i] = uint8_t(value >> (8 * i));
        return;
    }
    // FAIL returns from this function alone and needs it to be void; the calling test is marked as
    // failed but goes on.
    FAIL() << "no tag " << tag;
}

TEST(HostileInput, TIFFTilesFarLargerThanThePictureAreRefused) {
    auto grey = [](uint32_t x, uint32_t y, int) { return uint8_t(x * 30 + y); };
    Data tiff = libtiffFile({8, 8, 8, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_NONE, 16}, grey);
    {
        LogCapture capture;
        ASSERT_TRUE(decodeTIFF(tiff));  // a 16 x 16 tile over 8 x 8 pixels is ordinary
    }
    // Still one tile, but 64 MiB of it for 64 pixels.
    setTag(tiff, TIFFTAG_TILEWIDTH, 8192);
    setTag(tiff, TIFFTAG_TILELENGTH, 8192);
    LogCapture capture;
    EXPECT_FALSE(decodeTIFF(tiff));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("tiles larger than the picture"))
        << (capture.lines().empty() ? "" : capture.lines()[0]);
}

// The pixels of a TIFF as libtiff's own RGBA reader gives them, top row first.
std::vector<uint32_t> libtiffRGBA(const Data& bytes, uint32_t wide, uint32_t high) {
    ScratchFolder folder;
    const std::string path = folder.file("judge.tiff");
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    std::vector<uint32_t> raster(size_t(wide) * high);
    // The handler is global to libtiff, so the old one is put back right after the file is open.
    const TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);  // the odd tile width
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    TIFFSetWarningHandler(warnings);
    // By default the reader puts the bottom row first; asking for the top-left orientation makes
    // the raster index y * wide + x from the top.
    EXPECT_TRUE(tiff && TIFFReadRGBAImageOriented(tiff, wide, high, raster.data(), ORIENTATION_TOPLEFT, 0));
    if (tiff) TIFFClose(tiff);
    return raster;
}

TEST(HostileInput, TIFFLayoutsTheBitmapCannotHoldAsTheyAreReadLikeLibtiffReadsThem) {
    // A 1-bit file of 12-pixel tiles puts its second tile at half a byte; a planar YCbCr JPEG
    // keeps luma and chroma apart. libtiff's RGBA reader is the judge. (Uncompressed, such
    // tiles are refused: read without a map, libtiff asks for more bytes than a tile holds.)
    auto bits = [](uint32_t x, uint32_t y, int) { return uint8_t((x * 7 + y * 3) % 5 < 2); };
    // libtiff writes tiles in multiples of 16 pixels, so the file is made with 16 and the tag
    // changed afterwards. A row of 12 or 16 one-bit pixels takes 2 bytes either way, and 24 pixels
    // need two tiles across in both cases, so the stored data still fits.
    Data oddTiles = libtiffFile({24, 5, 1, 1, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, COMPRESSION_LZW, 16}, bits);
    setTag(oddTiles, TIFFTAG_TILEWIDTH, 12);  // the same tile count and sizes, read otherwise
    // These are the YCbCr values of red: 76 + 1.402 x (255 - 128) is about 254, while green and
    // blue come out near 0. Chroma read from the wrong plane would give another colour.
    auto red = [](uint32_t, uint32_t, int s) { return uint8_t(s == 0 ? 76 : s == 1 ? 85 : 255); };
    const Data ycbcr = libtiffFile({16, 16, 8, 3, PHOTOMETRIC_YCBCR, PLANARCONFIG_SEPARATE, COMPRESSION_JPEG, 0}, red);
    struct Case {
        const char* name;
        Data file;
        uint32_t wide, high;
    } cases[] = {{"12-pixel tiles of 1 bit", oddTiles, 24, 5}, {"planar YCbCr JPEG", ycbcr, 16, 16}};
    for (const Case& c : cases) {
        LogCapture capture;
        const auto rep = decodeTIFF(c.file);
        ASSERT_TRUE(rep) << c.name;
        // Both files have to arrive converted to RGB, the 1-bit grey one as well; otherwise
        // samples 1 and 2 below would not exist.
        ASSERT_EQ(rep->colorSpaceName(), NSCalibratedRGBColorSpace) << c.name;
        const std::vector<uint32_t> judge = libtiffRGBA(c.file, c.wide, c.high);
        for (uint32_t y = 0; y < c.high; ++y)
            for (uint32_t x = 0; x < c.wide; ++x) {
                const uint32_t pixel = judge[y * c.wide + x];
                ASSERT_EQ(sampleAt(*rep, int(x), int(y), 0), TIFFGetR(pixel)) << c.name << " " << x << "," << y;
                ASSERT_EQ(sampleAt(*rep, int(x), int(y), 1), TIFFGetG(pixel)) << c.name << " " << x << "," << y;
                ASSERT_EQ(sampleAt(*rep, int(x), int(y), 2), TIFFGetB(pixel)) << c.name << " " << x << "," << y;
            }
    }
}

// The frame measures are the bytes 0x60, 0xea, little-endian for 0xea60 = 60000, so a file of a
// few dozen bytes asks for 3.6 thousand million pixels. The message must name the frame, since the
// 1 x 1 screen passes a size check.
TEST(HostileInput, AGIFFrameFarLargerThanItsScreenIsRefusedBeforeDecoding) {
    // A 1 x 1 screen with a 60000 x 60000 frame: every frame pixel would be decoded.
    const Data gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                      0, 0, 0, 255, 255, 255,                            // two colours
                      0x2c, 0, 0, 0, 0, 0x60, 0xea, 0x60, 0xea, 0,      // the frame
                      2, 1, 0x2c, 0, 0x3b};                              // clear, end; trailer
    LogCapture capture;
    EXPECT_FALSE(decodeGIF(gif));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("frame of 60000 x 60000 pixels is too large"))
        << (capture.lines().empty() ? "" : capture.lines()[0]);
}

TEST(HostileInput, HeadersThatLieAboutTheirKind) {
    // A 24-bit BMP with an alpha mask (which only 16- and 32-bit pixels can hold) is opaque;
    // PNM data of another signature is no PNM.
    const Data bmp = bmpFile(1, 1, 24, 6, 56, {}, {10, 20, 30, 0}, {0xff0000, 0xff00, 0xff, 0xff000000});
    {
        LogCapture capture;
        const auto rep = decodeBMP(bmp);
        ASSERT_TRUE(rep);
        EXPECT_FALSE(rep->hasAlpha());
        // BMP stores blue first, so the bytes 10, 20, 30 read as red 30 and blue 10. The fourth
        // byte pads the row to four and must not turn into alpha, whatever the mask says.
        EXPECT_EQ(sampleAt(*rep, 0, 0, 0), 30u);
        EXPECT_EQ(sampleAt(*rep, 0, 0, 2), 10u);
    }
    // The first has a digit past the known formats, the second a wrong letter before a good digit,
    // the third a digit below 1. The 2 x 2 ones carry their four pixel bytes, so it is the
    // signature that must get them refused.
    for (const char* file : {"P9 2 2 255\n\1\2\3\4", "Q5 2 2 255\n\1\2\3\4", "P0 1 1 1\n0"}) {
        LogCapture capture;
        EXPECT_FALSE(decodePNM(text(file))) << file;
        EXPECT_EQ(capture.lines().size(), 1u) << file;
    }
}

// Opening a named pipe for reading normally blocks until something opens it for writing. Nothing
// does here, so a reader that opens before checking the kind of file would hang.
TEST(HostileInput, ANamedPipeIsRefusedAtOnceByEveryWayOfReadingAFile) {
    ScratchFolder folder;
    const std::string pipe = folder.file("pipe.tiff");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<const char*, std::function<bool()>> readers[] = {
        {"isTIFFFile", [&] { return isTIFFFile(pipe); }},
        {"decodeTIFFAtPath", [&] { return decodeTIFFAtPath(pipe, true) != nullptr; }},
        {"imageRepWithContentsOfFile", [&] { return ImageRep::imageRepWithContentsOfFile(pipe) != nullptr; }},
    };
    for (const auto& [name, reader] : readers) {
        LogCapture capture;
        // Starts as true so that a reader that does not come back with an answer fails the second
        // check as well.
        bool read = true;
        EXPECT_TRUE(returnsWithoutAWriter(pipe, [&] { read = reader(); })) << name << " waited for a writer";
        EXPECT_FALSE(read) << name;
    }
}

}  // namespace
