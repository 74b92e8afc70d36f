#pragma once

// clarivo-cli with Sharpness or Noise Reduction on a small picture, judged pixel by pixel by
// the same tool in this process: every output sample is the tool's table entry for the
// input sample and the input's two-pass blur at that place.
#include "cli/CliFixture.h"
#include "engine/BlurTableModule.h"

#include <random>
#include <utility>

class BlurToolCli : public CliFixture {
protected:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    // 11 × 7 pixels: a soft gradient with noise, a hard edge and a bright dot.
    void writePicture() {
        auto picture = CompactBitmap::initWithPixelSize(11, 7);
        std::mt19937 random(17);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x)
                for (int c = 0; c < 3; ++c)
                    at(*picture, x, y)[c] = uint8_t((x < 6 ? 60 : 190) + 5 * y + 3 * c + random() % 9);
        at(*picture, 2, 3)[0] = 255;
        writeSource(picture);
    }

    // apply, and a preview of the whole picture at 1:1 with everything on the adjusted side,
    // both against the judge typed with the same settings.
    void expectTableApplied(const std::string& tool, const Settings& settings, BlurTableModule& judge) {
        for (const auto& [field, text] : settings) judge.typeIntoField(field, text);
        writePicture();
        auto blurred = source->copy();
        blurred->performGaussianBlur(2);

        std::vector<std::string> apply{"apply", "--tool", tool}, preview{"preview", "--tool", tool};
        for (const auto& [field, text] : settings)
            for (auto* arguments : {&apply, &preview}) arguments->insert(arguments->end(), {"--set", field + "=" + text});
        apply.insert(apply.end(), {"--type", "0", sourcePath, path("applied.tiff")});
        preview.insert(preview.end(), {"--size", "11x7", "--divider", "1,0,-1e9", "--no-divider", "--no-labels",
                                       sourcePath, path("preview.tiff")});
        const auto want = [&](int x, int y, int c) { return judge.transfer(at(*source, x, y)[c], at(*blurred, x, y)[c]); };
        int changed = 0;
        for (const auto& [arguments, name] : {std::pair{apply, "applied.tiff"}, std::pair{preview, "preview.tiff"}}) {
            const auto out = output(arguments, name);
            ASSERT_TRUE(out) << name;
            changed += expectSamples(*out, want, name);
        }
        EXPECT_GT(changed, 20);  // the settings are not the identity on this picture
    }
};
