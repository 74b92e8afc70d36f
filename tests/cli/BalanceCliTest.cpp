// clarivo-cli with the Balance tool: fields typed through --set.
#include "cli/CliFixture.h"
#include "engine/CompactBitmap.h"
#include "platform/foundation/PropertyListParser.h"

#include <algorithm>

namespace {

class BalanceCli : public CliFixture {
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

TEST_F(BalanceCli, ApplyOffsetsEachChannel) {
    const std::string in = picture();
    // Amount 10 towards red: red +18, green and blue −8 each (an angle of 360° is 0°).
    const Outcome run = cli({"apply", "--tool", "BALANCE", "--set", "Amount=10", "--set", "Angle=360",
                             "--type", "0", in, path("out.tiff")});
    ASSERT_EQ(run.status, 0) << run.err;
    auto out = CompactBitmap::initWithContentsOfFile(path("out.tiff"));
    auto source = CompactBitmap::initWithContentsOfFile(in);
    ASSERT_TRUE(out && source);
    ASSERT_EQ(out->pixelsWide(), 16);
    ASSERT_EQ(out->pixelsHigh(), 16);
    const int offsets[3] = {18, -8, -8};
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 48; ++i) {
            const int v = source->bitmapData()[y * source->bytesPerRow() + i];
            ASSERT_EQ(out->bitmapData()[y * out->bytesPerRow() + i], std::clamp(v + offsets[i % 3], 0, 255))
                << "row " << y << " byte " << i;
        }
}

TEST_F(BalanceCli, DescribeRecomputesThePushes) {
    const Outcome run = cli({"describe", "--tool", "balance", "--set", "Amount=10"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("    Cyan = \"-0.069922\";\n    Intensity = 1;\n    Luminosity = 0;\n"
                           "    Magenta = \"0.030078\";\n    ModuleName = ColorEnlarger;\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("    Yellow = \"0.030078\";\n}\n"), std::string::npos) << run.out;
    // Read back by GNUstep's parser and by our own, with the keys in the table's order.
    const std::string file = write("description.plist", Data(run.out.begin(), run.out.end()));
    const Outcome checked = this->run("plparse", {file});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_NE((checked.out + checked.err).find("- a dictionary"), std::string::npos) << checked.out;
    const std::optional<PropertyList> parsed = parsePropertyList(run.out);
    ASSERT_TRUE(parsed && parsed->isDictionary());
    std::vector<std::string> keys;
    for (const PropertyList::Entry& entry : *parsed->dictionary()) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"ActionTitle", "Compositing", "Cyan", "Intensity",
                                              "Luminosity", "Magenta", "ModuleName",
                                              "UpdateTime", "Yellow"}));
    EXPECT_EQ(parsed->objectForKey("ActionTitle")->stringValue(), "Balance");
    EXPECT_EQ(parsed->objectForKey("Cyan")->stringValue(), "-0.069922");
    EXPECT_EQ(parsed->objectForKey("Magenta")->stringValue(), "0.030078");
    EXPECT_EQ(parsed->objectForKey("Yellow")->stringValue(), "0.030078");
    EXPECT_EQ(parsed->objectForKey("Luminosity")->stringValue(), "0");
    EXPECT_EQ(parsed->objectForKey("ModuleName")->stringValue(), "ColorEnlarger");
}
