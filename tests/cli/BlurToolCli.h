#pragma once

// clarivo-cli with Sharpness or Noise Reduction on a small picture, judged pixel by pixel by
// the same tool in this process: every output sample is the tool's table entry for the
// input sample and the input's two-pass blur at that place.
#include "cli/CliFixture.h"
#include "engine/BlurTableModule.h"
#include "engine/CompactBitmap.h"

#include <random>
#include <utility>

class BlurToolCli : public CliFixture {
protected:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    // 11 × 7 pixels: a soft gradient with noise, a hard edge and a bright dot.
    std::string picture() {
        store = CompactBitmap::initWithPixelSize(11, 7);
        std::mt19937 random(17);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x)
                for (int c = 0; c < 3; ++c)
                    at(*store, x, y)[c] = uint8_t((x < 6 ? 60 : 190) + 5 * y + 3 * c + random() % 9);
        at(*store, 2, 3)[0] = 255;
        return write("in.tiff", store->TIFFRepresentationUsingCompression(1, 0));
    }

    static uint8_t* at(CompactBitmap& picture, int x, int y) {
        return picture.bitmapData() + y * picture.bytesPerRow() + 3 * x;
    }

    static std::vector<std::string> options(const std::string& tool, const Settings& settings) {
        std::vector<std::string> arguments{"--tool", tool};
        for (const auto& [field, text] : settings) arguments.insert(arguments.end(), {"--set", field + "=" + text});
        return arguments;
    }

    // apply, and a preview of the whole picture at 1:1 with everything on the adjusted side,
    // both against the judge typed with the same settings.
    void expectApplied(const std::string& tool, const Settings& settings, BlurTableModule& judge) {
        for (const auto& [field, text] : settings) judge.typeIntoField(field, text);
        const std::string in = picture();
        auto blurred = store->copy();
        blurred->performGaussianBlur(2);

        std::vector<std::string> apply{"apply"}, preview{"preview"};
        for (const std::string& option : options(tool, settings)) apply.push_back(option), preview.push_back(option);
        apply.insert(apply.end(), {"--type", "0", in, path("applied.tiff")});
        preview.insert(preview.end(), {"--size", "11x7", "--divider", "1,0,-1e9", "--no-divider", "--no-labels", in,
                                       path("preview.tiff")});
        for (const auto& arguments : {apply, preview}) {
            const Outcome outcome = cli(arguments);
            ASSERT_EQ(outcome.status, 0) << joined(arguments) << "\n" << outcome.err;
        }
        int changed = 0;
        for (const char* name : {"applied.tiff", "preview.tiff"}) {
            auto out = CompactBitmap::initWithContentsOfFile(path(name));
            ASSERT_TRUE(out) << name;
            ASSERT_EQ(out->pixelsWide(), 11);
            ASSERT_EQ(out->pixelsHigh(), 7);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 11; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const int o = at(*store, x, y)[c];
                        const int want = judge.transfer(o, at(*blurred, x, y)[c]);
                        ASSERT_EQ(at(*out, x, y)[c], want) << name << " pixel " << x << "," << y << " sample " << c;
                        changed += want != o;
                    }
        }
        EXPECT_GT(changed, 20);  // the settings are not the identity on this picture
    }

    // GNUstep's property-list parser reads the text as one dictionary.
    void expectParsedAsADictionary(const std::string& text) {
        const std::string file = write("description.plist", Data(text.begin(), text.end()));
        const Outcome parsed = run("plparse", {file});
        EXPECT_EQ(parsed.status, 0) << parsed.out << parsed.err;
        EXPECT_NE((parsed.out + parsed.err).find("- a dictionary"), std::string::npos) << parsed.out << parsed.err;
    }

    std::shared_ptr<CompactBitmap> store;
};
