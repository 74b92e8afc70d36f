/*
 * Checks the levels tool from its input to its pixels. Marks typed into five fields or dragged in
 * the view set a curve, the curve fills a table of 256 entries, and preview and commit send every
 * colour sample through that table. The fields show percentages while the view holds fractions, so
 * 25.0 in a field is 0.25 in the view. Other tests follow the histogram of the current picture and
 * the property list that describes the marks, which is read back with two parsers.
 */
#include "engine/LevelsModule.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyListParser.h"
#include "platform/view/Matrix.h"
#include "tests/engine/ToolRuns.h"

namespace {

using Marks = std::array<double, 5>;

std::vector<std::string> fieldTexts(const LevelsModule& tool) {
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) texts.push_back(tool.fieldMatrix()->cellAtRow(0, i)->stringValue());
    return texts;
}

// The plain comparison comes first for an infinite mark: infinity minus infinity is not a number
// and would fail the tolerance. The negated condition makes a mark that is not a number fail as
// well.
testing::AssertionResult marksNear(const LevelsModule& tool, const Marks& expected) {
    for (int i = 0; i < 5; ++i)
        if (!(tool.levelsView()->markPoint(i) == expected[i] ||
              std::fabs(tool.levelsView()->markPoint(i) - expected[i]) < 1e-9))
            return testing::AssertionFailure() << "mark " << i << " is " << tool.levelsView()->markPoint(i)
                                               << ", not " << expected[i];
    return testing::AssertionSuccess();
}

// Every entry of the table checked against a rule; the first miss is reported.
testing::AssertionResult transferFollows(const uint8_t* table, const std::function<int(int)>& rule) {
    for (int i = 0; i < 256; ++i)
        if (table[i] != rule(i))
            return testing::AssertionFailure() << "entry " << i << " is " << int(table[i]) << ", not " << rule(i);
    return testing::AssertionSuccess();
}

// The limits are applied before the cast, so values far outside 0 to 255 are not converted to int.
int clamped(double v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)); }

void typeMarks(LevelsModule& tool, const std::array<const char*, 5>& texts) {
    for (int i = 0; i < 5; ++i)
        if (texts[i]) {
            EXPECT_TRUE(tool.typeIntoField("Mark" + std::to_string(i), texts[i]));
        }
}

std::shared_ptr<CompactBitmap> variedPicture(int w, int h) { return pictureOf(variedPixels(w * h), w); }

// What GNUstep's plget reads under the key path in the text; nullopt when it fails.
std::optional<std::string> plget(const std::string& text, const std::vector<std::string>& path) {
    char name[] = "/tmp/levels-description-XXXXXX";
    // mkstemp fills in the X characters in place, so the name has to be a writable array. Only the
    // name is used afterwards.
    const int fd = mkstemp(name);
    if (fd < 0) return std::nullopt;
    close(fd);
    if (!writeFileAtomically(name, text.data(), text.size())) return std::nullopt;
    // The first key is looked up in the file and each further key in the output of the one before,
    // so {"Curve", "Coordinate5"} becomes two plget calls joined by a pipe.
    std::string command = std::string("/usr/bin/plget ") + path[0] + " < " + name;
    for (size_t i = 1; i < path.size(); ++i) command += " | /usr/bin/plget " + path[i];
    std::string output;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        // The shell reports the status of the last command in the pipe. A failure clears the
        // output, and empty output is returned as nullopt below.
        if (pclose(pipe) != 0) output.clear();
    }
    unlink(name);
    if (output.empty()) return std::nullopt;
    return output;
}

}  // namespace

TEST(LevelsModule, StartsWithTheIdentityAndTheMarksInItsFields) {
    LevelsModule tool;
    EXPECT_EQ(tool.nibName(), "Levels");
    EXPECT_EQ(fieldTexts(tool), (std::vector<std::string>{"0.0", "25.0", "50.0", "75.0", "100.0"}));
    EXPECT_TRUE(transferFollows(tool.transfer(), [](int i) { return i; }));
    EXPECT_EQ(tool.fieldNames(), (std::vector<std::string>{"Mark0", "Mark1", "Mark2", "Mark3", "Mark4"}));
    // Unknown field names are refused, including the one just past the last mark.
    EXPECT_FALSE(tool.typeIntoField("Mark5", "10"));
    EXPECT_FALSE(tool.typeIntoField("Brightness", "10"));
}

TEST(LevelsModule, TypedMarksShapeTheTable) {
    struct Case {
        const char* what;
        std::array<const char*, 5> typed;  // nullptr: the field is left as it is
        Marks marks;
        std::function<int(int)> rule;  // -1: any value
    };
    // The limits in the rules are the marks times 255. A black point of 0.12 lies at 30.6, so
    // entries up to 30 are 0. The crossed pair ends at 0.46 and 0.54, which is 117.3 and 137.7, so
    // entries up to 117 are 0 and those from 138 are 255.
    const Case cases[] = {
        // Collinear marks: the curve is the straight line from (0.2, 0) to (0.8, 1).
        {"evenly spaced marks from 20 to 80", {"20", "35", "50", "65", "80"}, {0.2, 0.35, 0.5, 0.65, 0.8},
         [](int i) { return clamped(std::floor((i - 51) / 0.6 + 0.5)); }},
        // Below the midtone the curve is still y = x; 255 ends on the last segment at 0.861.
        {"a white point above 100 darkens", {nullptr, nullptr, nullptr, nullptr, "150"},
         {0, 0.25, 0.5, 0.75, 1.5}, [](int i) { return i <= 127 ? i : (i == 255 ? 220 : -1); }},
        // Input 0 lies on the first segment at u = 0.1 / 0.35: y = 0.0629.
        {"a black point below 0 lifts the shadows", {"-10", nullptr, nullptr, nullptr, nullptr},
         {-0.1, 0.25, 0.5, 0.75, 1}, [](int i) { return i == 0 ? 16 : (i >= 128 ? i : -1); }},
        {"text that is not a number reads as 0", {"abc", nullptr, nullptr, nullptr, nullptr},
         {0, 0.25, 0.5, 0.75, 1}, [](int i) { return i; }},
        {"a number with trailing text reads as its number", {"12abc", nullptr, nullptr, nullptr, nullptr},
         {0.12, 0.25, 0.5, 0.75, 1}, [](int i) { return i <= 30 ? 0 : -1; }},
        // Black above white: 0.08 round their midpoint, the inner marks spaced inside.
        {"a black point above the white point", {"70", nullptr, nullptr, nullptr, "30"},
         {0.46, 0.48, 0.5, 0.52, 0.54},
         [](int i) { return i <= 117 ? 0 : (i >= 138 ? 255 : -1); }},
        // An infinite white point: the curve near it is not a number and reads as 0.
        {"an enormous white point", {"0", nullptr, nullptr, nullptr, "1e999"},
         {0, 0.25, 0.5, 0.75, INFINITY}, [](int i) { return i <= 127 ? i : -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelsModule tool;
        typeMarks(tool, c.typed);
        EXPECT_TRUE(marksNear(tool, c.marks));
        EXPECT_TRUE(transferFollows(tool.transfer(), [&](int i) {
            const int want = c.rule(i);
            // Where the rule gives -1 the entry is compared with itself, so it passes whatever it
            // holds.
            return want < 0 ? tool.transfer()[i] : want;
        }));
    }
}

TEST(LevelsModule, TypingKeepsTheTextWhileTheMarksAreMovedIntoOrder) {
    HeadlessContext context;
    LevelsModule tool;
    // Counted after the tool is built, so redraws during its creation do not matter.
    const int redraws = context.redrawCount();
    ASSERT_TRUE(tool.typeIntoField("Mark0", "90"));
    // The midtone has to stay 0.04 above the black point, which moves it from 0.5 to 0.94. The
    // quarter marks then keep 0.02 from their neighbours, at 0.92 and 0.96.
    EXPECT_TRUE(marksNear(tool, {0.9, 0.92, 0.94, 0.96, 1.0}));
    EXPECT_EQ(fieldTexts(tool), (std::vector<std::string>{"90", "25.0", "50.0", "75.0", "100.0"}));
    EXPECT_EQ(tool.fieldMatrix()->selectedColumn(), 0);
    EXPECT_EQ(context.redrawCount(), redraws + 1);
    EXPECT_EQ(tool.transfer()[229], 0);  // 229 / 255 lies just below the black point
    EXPECT_EQ(tool.transfer()[255], 255);
}

TEST(LevelsModule, DraggingAMarkShowsTheMarksInTheFields) {
    HeadlessContext context;
    LevelsModule tool;
    LevelsView& view = *tool.levelsView();
    // The view's frame centres the design area: window = design + (frame − 256 or 110) / 2.
    const Point offset{(view.frame().width() - 256) / 2, (view.frame().height() - 110) / 2};
    Event press;
    // The press lands on the midtone at design x = 128, inside the strip that takes clicks. The
    // drag to 102 gives 102 / 255 = 0.4, and the quarter marks keep their share of each side: 0.25
    // * 0.4 / 0.5 = 0.2 and 0.4 + 0.25 * 0.6 / 0.5 = 0.7.
    press.locationInWindow = {128 + offset.x, 5 + offset.y};
    Event drag = press;
    drag.type = Event::LeftMouseDragged;
    drag.locationInWindow.x = 102 + offset.x;  // the midtone to 0.4

    const int redraws = context.redrawCount();
    view.mouseDown(press);
    view.mouseDragged(drag);
    view.mouseUp(drag);
    EXPECT_EQ(fieldTexts(tool), (std::vector<std::string>{"0.0", "20.0", "40.0", "70.0", "100.0"}));
    // The press and the drag each ask for one redraw; the release moves nothing and adds none.
    EXPECT_EQ(context.redrawCount(), redraws + 2);
    EXPECT_EQ(tool.transfer()[102], 128);  // the midtone's input gives 0.5
    EXPECT_EQ(tool.transfer()[51], 64);    // the quarter mark's gives 0.25

    tool.reset(nullptr);
    EXPECT_EQ(fieldTexts(tool), (std::vector<std::string>{"0.0", "25.0", "50.0", "75.0", "100.0"}));
    EXPECT_TRUE(marksNear(tool, {0, 0.25, 0.5, 0.75, 1}));
    EXPECT_TRUE(transferFollows(tool.transfer(), [](int i) { return i; }));
}

TEST(LevelsModule, HistogramCountsEverySampleOfThePictureAndNoPadding) {
    HeadlessContext context;
    LevelsModule tool;
    const LevelsView::Histogram& bins = tool.levelsView()->histogram();

    // All three channels are counted into one set of bins, so this pixel gives two entries at 10
    // and one at 200. Counted padding would show up as 5 in bin 0.
    tool.setCurrentBitmap(pictureOf({{10, 10, 200}}, 1));  // 3 samples, 5 bytes of padding
    LevelsView::Histogram one{};
    one[10] = 2;
    one[200] = 1;
    EXPECT_EQ(bins, one);

    auto picture = variedPicture(7, 5);
    LevelsView::Histogram expected{};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            for (int v : pixelAt(*picture, x, y)) ++expected[v];
    // The new counts replace those of the first picture instead of adding to them; bins is a
    // reference and sees the change.
    tool.setCurrentBitmap(picture);
    EXPECT_EQ(bins, expected);

    // Without a picture the diagram is empty, and the table still follows the marks.
    tool.typeIntoField("Mark4", "80");
    tool.setCurrentBitmap(nullptr);
    EXPECT_EQ(bins, LevelsView::Histogram{});
    EXPECT_EQ(tool.transfer()[204], 255);
}

TEST(LevelsModule, PreviewAndCommitApplyTheTableToEverySample) {
    auto picture = variedPicture(37, 11);
    LevelsModule tool;
    typeMarks(tool, {"10", "30", "45", "70", "85"});
    // Copied because the tool's own table returns to the identity when commit resets the marks.
    std::vector<uint8_t> table(tool.transfer(), tool.transfer() + 256);

    auto shown = previewed(tool, picture, -1, 0, -1e9);  // all of it on the processed side
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x) {
            const Rgb in = pixelAt(*picture, x, y);
            ASSERT_EQ(pixelAt(*shown, x, y), (Rgb{table[in[0]], table[in[1]], table[in[2]]})) << x << ", " << y;
        }

    HeadlessContext context;
    context.setBitmap(picture->copy());
    tool.setCurrentBitmap(context.activeBitmap());
    tool.commit(nullptr);
    // Fetched from the context after commit, which is right whether the pixels were changed in
    // place or a new bitmap was installed.
    const CompactBitmap& result = *context.activeBitmap();
    LevelsView::Histogram after{};
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x) {
            // Commit has to give exactly the pixels the preview showed, from the same marks.
            ASSERT_EQ(pixelAt(result, x, y), pixelAt(*shown, x, y)) << x << ", " << y;
            for (int v : pixelAt(result, x, y)) ++after[v];
        }
    // Commit ends with the histogram of the new pixels and the marks reset.
    EXPECT_EQ(tool.levelsView()->histogram(), after);
    EXPECT_EQ(fieldTexts(tool), (std::vector<std::string>{"0.0", "25.0", "50.0", "75.0", "100.0"}));
    EXPECT_TRUE(transferFollows(tool.transfer(), [](int i) { return i; }));
    EXPECT_TRUE(context.isEdited());
}

// Each coordinate pairs a mark's position with a fixed output of 0, 0.25, 0.5, 0.75 or 1. The text
// is compared exactly, including the line that holds two keys and the closing brace.
TEST(LevelsModule, DescriptionCarriesTheMarksAsACurve) {
    LevelsModule tool;
    const std::string defaults =
        "{\n"
        "    ActionTitle = \"Levels\";\n"
        "    Compositing = Copy;\n"
        "    Curve = {\n"
        "        Coordinate1 = \"0.000 0.000\";\n"
        "        Coordinate2 = \"0.250 0.250\";\n"
        "        Coordinate3 = \"0.500 0.500\";\n"
        "        Coordinate4 = \"0.750 0.750\";\n"
        "        Coordinate5 = \"1.000 1.000\";\n"
        "        Dimension = 2;        SplineClass = QVCatmullRomSpline;    };\n"
        "    Intensity = 1;\n"
        "    ModuleName = CorrectionCurve;\n"
        "    UpdateTime = \"\";\n"
        "}\n";
    EXPECT_TRUE(describesAs(tool, defaults));

    // The marks as the view holds them after typing: unclamped, and 0 for text that is no number.
    typeMarks(tool, {"-10", nullptr, "abc", nullptr, "150"});
    // The midtone reads as 0 and stays there, so the quarter mark at 0.25 is moved 0.02 below it,
    // to -0.020. The mark at 0.75 is already in order and keeps its place.
    const std::string text = tool.lumoraActionRepresentation();
    const std::string curve =
        "        Coordinate1 = \"-0.100 0.000\";\n"
        "        Coordinate2 = \"-0.020 0.250\";\n"
        "        Coordinate3 = \"0.000 0.500\";\n"
        "        Coordinate4 = \"0.750 0.750\";\n"
        "        Coordinate5 = \"1.500 1.000\";\n";
    EXPECT_NE(text.find(curve), std::string::npos) << text;

    // Our parser and GNUstep's read the same keys and values.
    const auto parsed = parsePropertyList(text);
    ASSERT_TRUE(parsed && parsed->isDictionary());
    const PropertyList* block = parsed->objectForKey("Curve");
    ASSERT_TRUE(block && block->isDictionary());
    EXPECT_EQ(block->objectForKey("SplineClass")->stringValue(), "QVCatmullRomSpline");
    EXPECT_EQ(block->objectForKey("Coordinate5")->stringValue(), "1.500 1.000");
    // Skipping ends the test here, so the checks that need no outside program come before it.
    if (access("/usr/bin/plget", X_OK) != 0) GTEST_SKIP() << "GNUstep's plget is not installed";
    for (const auto& [key, value] : *parsed->dictionary()) {
        if (!value.isString()) continue;
        EXPECT_EQ(plget(text, {key}), value.stringValue()) << key;
    }
    for (const auto& [key, value] : *block->dictionary()) EXPECT_EQ(plget(text, {"Curve", key}), value.stringValue()) << key;
}
