// A recipe file's text: read, written and read back equal, and committed onto a small picture.
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture quiet;
    std::string error;
    const std::optional<Recipe> recipe = Recipe::readRecipe(textOf(data, size), &error);
    if (!recipe) return 0;
    if (Recipe::readRecipe(recipe->text(), &error) != recipe) std::abort();
    // Each step is a whole-picture commit; a few keep one input quick.
    if (recipe->steps().size() > 16) return 0;
    auto picture = CompactBitmap::initWithPixelSize(9, 7);
    for (int y = 0; y < picture->pixelsHigh(); ++y)
        for (int i = 0; i < picture->pixelsWide() * 3; ++i)
            picture->bitmapData()[y * picture->bytesPerRow() + i] = uint8_t(i * 29 + y * 71);
    HeadlessContext context;
    context.setBitmap(picture);
    recipe->commitOnto(picture);
    return 0;
}
