/*
 * Runs the apply and export commands for one picture through a shared routine. Arguments are
 * checked first, and a mistake there ends in usageError before the picture is opened; trouble with
 * reading or writing ends in failure, and success returns 0. The picture is read into a store,
 * changed in place by the tool if apply names one, and saved from that store. Only apply can turn
 * into a batch run.
 */
#include "cli/ApplyCommand.h"

#include "cli/Arguments.h"
#include "cli/BatchCommand.h"
#include "cli/BatchOptions.h"
#include "cli/PictureFile.h"
#include "cli/ToolSession.h"
#include "cli/Usage.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "platform/image/BitmapImageRep.h"
#include "export/ExportTypes.h"

namespace {

enum class Mode { apply, exportOnly };

int run(const std::vector<std::string>& arguments, Mode mode) {
    const char* command = mode == Mode::apply ? "apply" : "export";
    Arguments args;
    std::string error;
    const std::set<std::string> options =
        mode == Mode::apply ? std::set<std::string>{"--tool", "--set", "--type"} : std::set<std::string>{"--type"};
    if (!args.parse(arguments, options, {}, &error)) return usageError(std::string(command) + ": " + error);
    if (mode == Mode::exportOnly && !args.has("--type")) return usageError("export needs --type N");
    // -1 means that no type was given; export has already been refused in that case.
    int type = -1;
    if (args.has("--type") && !parseExportType(args.value("--type"), &type))
        return usageError("export type must be 0 to 5, not '" + args.value("--type") + "'");
    if (args.operands().size() != 2) return usageError(std::string(command) + " takes IN and OUT");
    const std::string& in = args.operands()[0];
    const std::string& out = args.operands()[1];
    ToolSession session;
    if (mode == Mode::apply && !session.setUp(args, &error)) return usageError("apply: " + error);

    int compression = 0;
    float factor = 0;
    std::shared_ptr<CompactBitmap> store = openPictureStore(in, &compression, &factor, &error);
    if (!store) return failure(error);
    // An explicit type wins; otherwise the input's own compression and factor suggest one.
    if (type < 0) type = prudentExportTypeForFile(in, compression, factor);
    if (type < 0) type = 1;  // TIFF with LZW where no type fits

    // Without a tool the picture is written as it was read.
    if (mode == Mode::apply && args.has("--tool")) {
        // The session works on the same store that is saved below, so the commit has to come
        // before the save.
        session.activate(store);
        session.module().commit(nullptr);
    }
    // The wrapper shares the store's pixels and lives only for this call.
    if (!saveBitmap(*store->nsBitmapRepresentation(), out, type, &error)) return failure(error);
    return 0;
}

}  // namespace

int applyCommand(const std::vector<std::string>& arguments) {
    if (BatchOptions::wanted(arguments)) return batchApplyCommand(arguments);
    return run(arguments, Mode::apply);
}

int exportCommand(const std::vector<std::string>& arguments) { return run(arguments, Mode::exportOnly); }
