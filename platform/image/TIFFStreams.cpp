/*
 * Lets libtiff read and write through callbacks over a heap-allocated Stream, which it hands back
 * as the handle on each call. The openers fill in one source or target and pass the Stream to
 * open, which registers the callbacks. Reading, writing and seeking share its position, so one
 * handle serves one thread at a time. TIFFClose frees the Stream through closeProc, but not the
 * bytes, descriptor or AtomicFile behind it.
 */
#include "platform/image/TIFFStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/DecoderMessages.h"

namespace {

// Bytes in memory to read, a file to read, a growing buffer to write, or a file to write.
struct Stream {
    const Data* input = nullptr;
    // -1 means no descriptor, since 0 is a valid one.
    int inputFile = -1;
    Data* output = nullptr;
    AtomicFile* file = nullptr;
    uint64_t position = 0;
    // The size given by the opener when reading a descriptor, the furthest end written so far when
    // writing a file; memory streams leave it 0 and ask the Data instead.
    uint64_t fileSize = 0;
};

const Data& bytes(const Stream* s) { return s->input ? *s->input : *s->output; }
uint64_t sizeOf(const Stream* s) { return s->file || s->inputFile >= 0 ? s->fileSize : bytes(s).size(); }

// The bytes at the position, from memory or the file alike: reading goes through the same
// procedures for both, so libtiff takes the same way through the same bytes.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* s = static_cast<Stream*>(handle);
    if (s->file) {
        const long n = size > 0 ? s->file->readAt(buffer, size_t(size), s->position) : 0;
        if (n > 0) s->position += uint64_t(n);
        return tmsize_t(n);
    }
    if (s->inputFile >= 0) {
        tmsize_t done = 0;
        while (done < size) {
            // pread leaves the descriptor's own offset alone, so handles sharing a descriptor
            // don't disturb each other.
            const ssize_t n = ::pread(s->inputFile, static_cast<char*>(buffer) + done, size_t(size - done),
                                      off_t(s->position));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            // The file ended early: with 60 of 100 bytes left, the first pass reads 60, the next
            // 0, and 60 is returned.
            if (n == 0) break;
            done += n;
            s->position += uint64_t(n);
        }
        return done;
    }
    const Data& data = bytes(s);
    // Seeking may leave the position past the end; testing that first keeps the subtraction below
    // from wrapping.
    if (size <= 0 || s->position >= data.size()) return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(size), data.size() - s->position);
    memcpy(buffer, data.data() + s->position, n);
    s->position += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* s = static_cast<Stream*>(handle);
    if (s->file && size >= 0) {
        if (!s->file->writeAt(buffer, size_t(size), s->position)) return -1;
        s->position += uint64_t(size);
        // Going back to overwrite earlier bytes must not shrink the size: 4 bytes written at
        // position 4 of 1000 leave it at 1000.
        s->fileSize = std::max(s->fileSize, s->position);
        return size;
    }
    // A stream opened for reading has neither target, so writing to it fails here.
    if (!s->output || size < 0) return -1;
    const uint64_t end = s->position + uint64_t(size);
    // Resizing may move the memory, so data() is taken only afterwards.
    if (end > s->output->size()) s->output->resize(end);
    memcpy(s->output->data() + s->position, buffer, size_t(size));
    s->position = end;
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<Stream*>(handle);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = int64_t(s->position);
    else if (whence == SEEK_END) base = int64_t(sizeOf(s));
    // toff_t is unsigned, so a backward step arrives wrapped; the cast restores its sign. At
    // position 10, an offset of -4 gives 6.
    const int64_t target = base + int64_t(offset);
    if (target < 0) return toff_t(-1);
    s->position = uint64_t(target);
    return s->position;
}

int closeProc(thandle_t handle) {
    delete static_cast<Stream*>(handle);
    return 0;
}

toff_t sizeProc(thandle_t handle) { return sizeOf(static_cast<Stream*>(handle)); }

// Nothing is mapped, bytes in memory no more than a file: a mapped stream would take
// libtiff's other way through strips, with checks of its own.
int mapProc(thandle_t, void**, toff_t*) { return 0; }

void unmapProc(thandle_t, void*, toff_t) {}

int errorHandler(TIFF*, void* user, const char* module, const char* fmt, va_list args) {
    static_cast<DecoderMessages*>(user)->addFormatted(module, fmt, args);
    return 1;  // handled: libtiff's own handler stays silent
}

// Takes ownership of stream, whether opening succeeds or fails.
TIFF* open(Stream* stream, const char* mode, DecoderMessages* messages) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, errorHandler, messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, errorHandler, messages);
    // Makes libtiff refuse any single allocation above the bitmap limit, whatever sizes a file
    // declares.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(BitmapImageRep::maximumBufferBytes));
    TIFF* tiff = TIFFClientOpenExt("memory", mode, stream, readProc, writeProc, seekProc,
                                   closeProc, sizeProc, mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) delete stream;  // libtiff closes the stream only once it is open
    return tiff;
}

}  // namespace

TIFF* openTIFFForReading(const Data& data, DecoderMessages* messages) {
    auto* stream = new Stream;
    stream->input = &data;
    return open(stream, "r", messages);
}

TIFF* openTIFFForReading(int fd, uint64_t size, DecoderMessages* messages) {
    auto* stream = new Stream;
    stream->inputFile = fd;
    stream->fileSize = size;
    return open(stream, "r", messages);
}

// The new Stream starts at position 0 and shares no position with the old one. Only the reading
// sources are copied, so tiff must come from openTIFFForReading.
TIFF* openTIFFAgainForReading(TIFF* tiff, DecoderMessages* messages) {
    const auto* source = static_cast<const Stream*>(TIFFClientdata(tiff));
    auto* stream = new Stream;
    stream->input = source->input;
    stream->inputFile = source->inputFile;
    stream->fileSize = source->fileSize;
    return open(stream, "r", messages);
}

TIFF* openTIFFForWriting(Data* data, DecoderMessages* messages) {
    auto* stream = new Stream;
    stream->output = data;
    return open(stream, "w", messages);
}

TIFF* openTIFFForWriting(AtomicFile* file, DecoderMessages* messages) {
    auto* stream = new Stream;
    stream->file = file;
    return open(stream, "w", messages);
}
