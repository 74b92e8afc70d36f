/*
 * Runs the export command from its arguments to the written file. The type and the operand count
 * are checked before IN is read, so a wrong call costs no decoding. Wrong usage leaves with status
 * 2, a picture that cannot be read or written with 1, and a finished export with 0.
 */
#include "cli/ExportCommand.h"

#include "cli/Arguments.h"
#include "cli/ExportTypes.h"
#include "cli/PictureFile.h"
#include "cli/Usage.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/Format.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

int exportCommand(const std::vector<std::string>& arguments) {
    Arguments args;
    std::string error;
    if (!args.parse(arguments, {"--type"}, {}, &error)) return usageError("export: " + error);
    if (!args.has("--type")) return usageError("export needs --type N");
    int type = 0;
    if (!parseExportType(args.value("--type"), &type))
        return usageError("export type must be 0 to 5, not '" + args.value("--type") + "'");
    if (args.operands().size() != 2) return usageError("export takes IN and OUT");
    const std::string& in = args.operands()[0];
    const std::string& out = args.operands()[1];
    // Types 3 to 5 parse but stop here with status 1, since the call itself was well formed.
    if (!exportTypeIsAvailable(type))
        return failure(
            format("export type %d (%s) is not supported yet", type, exportTypeName(type)));

    std::shared_ptr<BitmapImageRep> bitmap = readPictureFile(in, &error);
    if (!bitmap) return failure(error);
    if (bitmap->colorSpaceName() == NSDeviceCMYKColorSpace)
        return failure(in + " is a CMYK picture; only grey and RGB pictures can be opened");
    std::shared_ptr<CompactBitmap> store = CompactBitmap::initWithBitmap(bitmap.get());
    // Gives up this function's hold on the decoded picture before the output data is built.
    bitmap.reset();
    if (!store) return failure("cannot read " + in);
    if (!writeExportFile(*store, type, out, &error)) return failure(error);
    return 0;
}
