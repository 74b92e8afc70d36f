/*
 * Renders what a document window would show of a picture and writes it as TIFF or PNG. The option
 * syntax, the tool and the screen profile are checked before the picture is opened. The picture
 * then becomes active in a ToolSession, the divider goes to the context, and the module draws into
 * its destination frame. That frame is converted for the screen in place if asked, then encoded
 * and written. The divider and label settings must reach the context before the drawing, and the
 * conversion must precede the encoding.
 */
#include "cli/PreviewCommand.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include "cli/Arguments.h"
#include "cli/PictureFile.h"
#include "cli/ToolSession.h"
#include "cli/Usage.h"
#include "document/BitmapView.h"
#include "document/Divider.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ImageMetadata.h"
#include "platform/image/PNGWriter.h"
#include "platform/view/DisplayTransform.h"

namespace {

// Far more than any screen shows; it keeps each of the preview's stores below 400 MB.
constexpr long maximumPreviewPixels = 1L << 27;

// The file format chosen by OUT's extension; unknown ends the command before any work is done.
enum class Output { tiff, png, unknown };

Output outputFor(const std::string& path) {
    // Looks for the last dot or slash, whichever comes later, so a dot in a directory name is not
    // taken for an extension: "a.png/out" finds the slash and is unknown, "a.b/out.PNG" finds the
    // dot and is PNG.
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return Output::unknown;
    const char* extension = path.c_str() + dot + 1;
    if (strcasecmp(extension, "png") == 0) return Output::png;
    if (strcasecmp(extension, "tif") == 0 || strcasecmp(extension, "tiff") == 0) return Output::tiff;
    return Output::unknown;
}

}  // namespace

int previewCommand(const std::vector<std::string>& arguments) {
    Arguments args;
    std::string error;
    if (!args.parse(arguments, {"--tool", "--set", "--size", "--zoom", "--origin", "--divider", "--display-profile"},
                    {"--no-divider", "--no-labels"}, &error))
        return usageError("preview: " + error);
    // The values that hold when an option is absent: no magnification, the origin at 0,0 and a
    // divider with normal 1,0 at distance 0, which runs through the centre.
    double size[2], zoom = 1, origin[2] = {0, 0}, divider[3] = {1, 0, 0};
    if (!args.has("--size")) return usageError("preview needs --size WxH");
    // Each side is bounded first, then the product of the whole parts. 16384x8192 is exactly
    // 134217728 pixels and passes; 65535x65535 has sides in range but is refused for its product.
    if (!parseNumbers(args.value("--size"), 'x', 2, size) || size[0] < 1 || size[1] < 1 ||
        size[0] > 65535 || size[1] > 65535 ||
        std::trunc(size[0]) * std::trunc(size[1]) > maximumPreviewPixels)
        return usageError("preview: --size takes WxH, each 1 to 65535 and at most " +
                          std::to_string(maximumPreviewPixels) + " pixels, not '" +
                          args.value("--size") + "'");
    if (args.has("--zoom") && (!parseNumbers(args.value("--zoom"), ',', 1, &zoom) || zoom <= 0))
        return usageError("preview: --zoom takes a number above 0, not '" + args.value("--zoom") + "'");
    if (args.has("--origin") && !parseNumbers(args.value("--origin"), ',', 2, origin))
        return usageError("preview: --origin takes X,Y, not '" + args.value("--origin") + "'");
    if (args.has("--divider") && !parseNumbers(args.value("--divider"), ',', 3, divider))
        return usageError("preview: --divider takes A,B,D, not '" + args.value("--divider") + "'");
    if (args.operands().size() != 2) return usageError("preview takes IN and OUT");
    const std::string& in = args.operands()[0];
    const std::string& out = args.operands()[1];
    const Output output = outputFor(out);
    if (output == Output::unknown) return usageError("preview writes .tiff or .png files, not " + out);
    ToolSession session;
    // Done before the picture is read, so that an unknown tool or field is reported as wrong usage
    // without the cost of decoding.
    if (!session.setUp(args, &error)) return usageError("preview: " + error);
    // The screen a window would show the preview on: none converts nothing, srgb stands for
    // the screen without a profile of its own.
    const std::string screen = args.has("--display-profile") ? args.value("--display-profile") : "none";
    // Stays empty for both none and srgb; the two are told apart by the name in screen, not by
    // this data.
    Data screenProfile;
    if (screen != "none" && screen != "srgb") {
        if (!readFileContents(screen, &screenProfile)) return failure("cannot read " + screen);
        if (!DisplayTransform::isDisplayProfile(screenProfile))
            return failure(screen + " is not an RGB display profile");
    }

    int compression = 0;
    float factor = 0;
    std::shared_ptr<CompactBitmap> picture = openPictureStore(in, &compression, &factor, &error);
    if (!picture) return failure(error);
    session.activate(picture);

    // The visible rectangle, in single precision as a window keeps it; everything below is
    // computed from it as a document window does.
    const Rect visible(static_cast<float>(origin[0]), static_cast<float>(origin[1]),
                       static_cast<float>(size[0]), static_cast<float>(size[1]));

    // The divider is kept in the centre of the visible area and handed over in its corner
    // coordinates.
    const double a = divider[0], b = divider[1];
    // A normal so long or so short that its length over- or underflows has no direction left.
    const double n = std::sqrt(a * a + b * b);
    // With A = 1e200 the square overflows to infinity, and with A = 1e-200 it underflows to 0
    // though A is not 0; both are refused. A normal of exactly 0,0 passes on to the Divider.
    if ((a != 0 || b != 0) && !(n > 0 && std::isfinite(n)))
        return usageError("preview: --divider takes a normal A,B of a length a double can hold, not '" +
                          args.value("--divider") + "'");
    Divider line(a, b, divider[2]);
    // The corner distance is taken from the normalized line, so this comes before cornerD.
    line.normalize();
    HeadlessContext& context = session.context();
    context.setDivider(line.a(), line.b(), line.cornerD(visible.width(), visible.height()));
    context.setShowsDivider(!args.has("--no-divider"));
    context.setShowsLabels(!args.has("--no-labels"));

    Module& module = session.module();
    BitmapView::drawThroughModule(module, visible, zoom);

    // A reference to the module's own frame, not a copy; the session keeps the module alive until
    // the function returns.
    CompactBitmap& frame = *module.destination();
    const std::shared_ptr<const ImageMetadata>& metadata = picture->metadata();
    // The picture's own profile is the source. Without metadata, or when no transform can be made
    // from the two profiles, the frame stays as drawn.
    if (screen != "none" && metadata)
        if (auto transform = DisplayTransform::initWithProfiles(metadata->iccProfile(), screenProfile))
            transform->apply(frame.bitmapData(), frame.bytesPerRow(), frame.bitmapData(), frame.bytesPerRow(),
                             frame.pixelsWide(), frame.pixelsHigh());
    std::shared_ptr<BitmapImageRep> bitmap = frame.nsBitmapRepresentation();
    // Compression 1 is uncompressed TIFF, as in export type 0, so the pixels are kept exactly.
    const Data data = output == Output::png ? PNGRepresentation(*bitmap)
                                            : bitmap->TIFFRepresentationUsingCompression(1, 0);
    if (data.empty()) return failure("cannot make the picture for " + out);
    if (!writeFileAtomically(out, data)) return failure("cannot write " + out + ": " + std::strerror(errno));
    return 0;
}
