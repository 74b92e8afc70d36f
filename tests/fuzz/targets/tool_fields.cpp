// Typing into every tool's fields: the first byte picks the tool (or the base module), the
// rest holds the texts, one a line, typed into the tool's fields in turn; then the tool
// commits over a small picture.
#include <memory>

#include "FuzzInput.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    LogCapture quiet;
    HeadlessContext context;
    const auto& tools = ModuleRegistry::tools();
    const size_t choice = data[0] % (tools.size() + 1);
    std::unique_ptr<Module> module =
        choice < tools.size() ? tools[choice].make() : std::make_unique<Module>();
    const std::vector<std::string> fields = module->fieldNames();

    auto picture = CompactBitmap::initWithPixelSize(9, 7);
    for (int y = 0; y < picture->pixelsHigh(); ++y)
        for (int i = 0; i < picture->pixelsWide() * 3; ++i)
            picture->bitmapData()[y * picture->bytesPerRow() + i] = uint8_t(i * 29 + y * 71);
    context.setModule(module.get());
    context.setBitmap(picture);
    module->inspectorDidChangeTo(nullptr, nullptr);

    const std::string texts = textOf(data + 1, size - 1);
    size_t start = 0;
    for (size_t k = 0; !fields.empty() && start <= texts.size(); ++k) {
        size_t end = texts.find('\n', start);
        if (end == std::string::npos) end = texts.size();
        module->typeIntoField(fields[k % fields.size()], texts.substr(start, end - start));
        start = end + 1;
    }
    module->commit(nullptr);
    module->moduleWillDeactivate();
    return 0;
}
