// GIF through giflib: the first frame on the logical screen, its transparent colour as alpha.
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/Decoders.h"

namespace {

// A read position in borrowed data, which must outlive the GIF handle. The position never passes
// the data's size, so the subtraction in readBytes cannot wrap.
struct Source {
    const Data* data;
    size_t position;
};

// giflib's read callback. Near the end it returns fewer bytes than asked, for example 5 when 8 are
// wanted and 5 remain, and giflib reports the shortage as an error.
int readBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    const size_t n = std::min(size_t(length), source->data->size() - source->position);
    if (n > 0) memcpy(out, source->data->data() + source->position, n);  // empty data has no address
    source->position += n;
    return int(n);
}

struct GIFCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null.
std::string reason(int error) {
    const char* text = GifErrorString(error);
    return text ? text : "corrupt data";
}

}  // namespace

std::shared_ptr<BitmapImageRep> decodeGIF(const Data& data) {
    DecoderMessages messages("GIF");
    Source source{&data, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GIFCloser> gif(DGifOpen(&source, readBytes, &error));
    if (!gif) return messages.fail(reason(error));

    // Extensions before the first image may name its transparent colour.
    int transparent = -1;
    GifRecordType record;
    // Walks the records up to the first image; a file that ends before one is refused.
    do {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return messages.fail(reason(gif->Error));
        if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return messages.fail(reason(gif->Error));
            // block[0] is the block's length and the payload starts at block[1], whose lowest bit
            // says whether a transparent index is given. The bytes 4, 1, 10, 0, 7 make index 7
            // transparent.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return messages.fail(reason(gif->Error));
        } else if (record == TERMINATE_RECORD_TYPE) {
            return messages.fail("no picture in the file");
        }
    } while (record != IMAGE_DESC_RECORD_TYPE);
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return messages.fail(reason(gif->Error));

    const GifImageDesc& frame = gif->Image;
    // The frame's own table takes precedence over the screen's.
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colors || frame.Width <= 0 || frame.Height <= 0)
        return messages.fail("no colour table or empty frame");
    // A screen side of zero falls back to that of the frame.
    const int width = gif->SWidth > 0 ? gif->SWidth : frame.Width;
    const int height = gif->SHeight > 0 ? gif->SHeight : frame.Height;
    const bool alpha = transparent >= 0;
    // Every pixel of the frame is decoded, on the screen or not, so a frame far larger than a
    // small screen costs what a picture of its own size would: it meets the same limit.
    if (uint64_t(frame.Width) * uint64_t(frame.Height) * (alpha ? 4 : 3) >
        BitmapImageRep::maximumBufferBytes)
        return messages.fail("frame of " + std::to_string(frame.Width) + " x " +
                             std::to_string(frame.Height) + " pixels is too large");
    auto rep = makeDecodedBitmap(uint64_t(width), uint64_t(height), alpha ? 4 : 3, alpha,
                                 NSCalibratedRGBColorSpace, messages);
    if (!rep) return nullptr;
    const int samples = rep->samplesPerPixel();

    // The screen outside the frame shows the background colour, or nothing when transparent.
    if (!alpha && gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        // The background index refers to the screen's table, even when the frame has its own.
        const GifColorType background = gif->SColorMap->Colors[gif->SBackGroundColor];
        for (int y = 0; y < height; ++y) {
            uint8_t* out = rep->bitmapData() + size_t(y) * rep->bytesPerRow();
            for (int x = 0; x < width; ++x, out += 3)
                out[0] = background.Red, out[1] = background.Green, out[2] = background.Blue;
        }
    }

    // Holds a whole frame row, including the parts that fall outside the screen.
    std::vector<GifPixelType> line(size_t(frame.Width));
    // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9.
    const int passStart[] = {0, 4, 2, 1}, passStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int row = frame.Interlace ? passStart[pass] : 0; row < frame.Height;
             row += frame.Interlace ? passStep[pass] : 1) {
            // Rows come in sequence from the compressed stream, so a row off the screen must still
            // be read before it is skipped.
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                return messages.fail(reason(gif->Error));
            const int y = frame.Top + row;
            if (y < 0 || y >= height) continue;
            uint8_t* out = rep->bitmapData() + size_t(y) * rep->bytesPerRow();
            for (int i = 0; i < frame.Width; ++i) {
                const int x = frame.Left + i;
                // Clips to the screen: a frame 20 wide at left 90 on a screen 100 wide draws only
                // its first 10 columns.
                if (x < 0 || x >= width) continue;
                uint8_t* pixel = out + size_t(x) * samples;
                // Without transparency the value is -1, which no pixel index equals. An index
                // beyond the colour table leaves the pixel as it was.
                if (line[i] == transparent || line[i] >= colors->ColorCount) continue;
                const GifColorType color = colors->Colors[line[i]];
                pixel[0] = color.Red, pixel[1] = color.Green, pixel[2] = color.Blue;
                // Only pixels the frame really draws are made opaque here.
                if (alpha) pixel[3] = 255;
            }
        }
    return rep;
}
