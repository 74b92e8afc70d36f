// clarivo-cli with the Brightness tool: fields typed through --set.
#include "cli/CliFixture.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/PropertyListParser.h"

#include <algorithm>

namespace {

class BrightnessCli : public CliFixture {
protected:
    // 16 × 16 pixels covering every sample value in each channel.
    std::string picture() {
        auto store = CompactBitmap::initWithPixelSize(16, 16);
        for (int i = 0; i < 256; ++i) {
            uint8_t* p = store->bitmapData() + (i / 16) * store->bytesPerRow() + 3 * (i % 16);
            p[0] = uint8_t(i), p[1] = uint8_t(255 - i), p[2] = uint8_t(i * 7);
        }
        return write("in.tiff", store->TIFFRepresentationUsingCompression(1, 0));
    }
};

}  // namespace

TEST_F(BrightnessCli, ApplyShiftsEverySample) {
    const std::string in = picture();
    // Brightness 20 adds a fifth of the range, 51; the fields typed as a user would.
    const Outcome run = cli({"apply", "--tool", "brightness", "--set", "Brightness=20", "--set",
                             "Contrast=0abc", "--type", "0", in, path("out.tiff")});
    ASSERT_EQ(run.status, 0) << run.err;
    auto out = CompactBitmap::initWithContentsOfFile(path("out.tiff"));
    auto source = CompactBitmap::initWithContentsOfFile(in);
    ASSERT_TRUE(out && source);
    ASSERT_EQ(out->pixelsWide(), 16);
    ASSERT_EQ(out->pixelsHigh(), 16);
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 48; ++i) {
            const int v = source->bitmapData()[y * source->bytesPerRow() + i];
            ASSERT_EQ(out->bitmapData()[y * out->bytesPerRow() + i], std::min(v + 51, 255))
                << "row " << y << " byte " << i;
        }
}

TEST_F(BrightnessCli, DescribeWritesTheFieldsAsTyped) {
    const Outcome run = cli({"describe", "--tool", "Brightness", "--set", "Contrast=150", "--set",
                             "Midtone=-12.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("    Brightness = \"0.000000\";\n    Compositing = Copy;\n"
                           "    Contrast = \"1.500000\";\n    Intensity = 1;\n"
                           "    Midtone = \"-0.125000\";\n    ModuleName = Brightness;\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(cli({"describe", "--tool", "Brightness", "--set", "Amount=1"}).status, 2);
    // Read back by GNUstep's parser and by our own, with the keys in the table's order.
    const std::string file = write("description.plist", Data(run.out.begin(), run.out.end()));
    const Outcome checked = this->run("plparse", {file});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_NE((checked.out + checked.err).find("- a dictionary"), std::string::npos) << checked.out;
    const std::optional<PropertyList> parsed = parsePropertyList(run.out);
    ASSERT_TRUE(parsed && parsed->isDictionary());
    std::vector<std::string> keys;
    for (const PropertyList::Entry& entry : *parsed->dictionary()) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"ActionTitle", "Brightness", "Compositing", "Contrast",
                                              "Intensity", "Midtone", "ModuleName", "UpdateTime"}));
    EXPECT_EQ(parsed->objectForKey("ActionTitle")->stringValue(), "Brightness");
    EXPECT_EQ(parsed->objectForKey("Brightness")->stringValue(), "0.000000");
    EXPECT_EQ(parsed->objectForKey("Contrast")->stringValue(), "1.500000");
    EXPECT_EQ(parsed->objectForKey("Midtone")->stringValue(), "-0.125000");
    EXPECT_EQ(parsed->objectForKey("ModuleName")->stringValue(), "Brightness");
    EXPECT_EQ(parsed->objectForKey("Intensity")->stringValue(), "1");
    EXPECT_EQ(parsed->objectForKey("Compositing")->stringValue(), "Copy");
}
