/*
 * Checks the data offered when a tool's action is dragged out of the well. The mime data names its
 * type at once but makes the description only when it is read, from the tool's settings at that
 * moment. The description travels as the single string of a property-list array. The data depends
 * on its well and on the current tool: a new drag, a missing tool or a destroyed well leaves it
 * with nothing to give.
 */
#include "app/ActionDragView.h"

#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "platform/foundation/PropertyListParser.h"
#include "support/UndatedDescription.h"

namespace {

// Passes the length along, so a zero byte would not cut the text short.
std::string text(const QByteArray& bytes) { return std::string(bytes.constData(), size_t(bytes.size())); }

// The one string of a one-element property-list array; empty when the text is anything else.
std::string onlyElement(const std::string& plist) {
    const std::optional<PropertyList> value = parsePropertyList(plist);
    if (!value || !value->isArray() || value->count() != 1) return "";
    return value->array()->front().stringValue("<not a string>");
}

// The fixture owns the tool, and the context is given only a plain pointer to it. A test that
// wants no tool sets the context's module to null and leaves the fixture's tool alive.
class ActionDragViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool = ModuleRegistry::makeModule("Brightness");
        context.setModule(tool.get());
    }
    HeadlessContext context;
    std::unique_ptr<Module> tool;
    ActionDragView well;
    const QString type = QString::fromStdString(ActionDragView::actionType);
};

TEST_F(ActionDragViewTest, TheDescriptionIsMadeWhenTheReceiverReadsIt) {
    // The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<QMimeData> first(well.prepareDragPasteboard());
    EXPECT_EQ(first->formats(), QStringList{type});
    ASSERT_TRUE(tool->typeIntoField("Brightness", "25"));  // after the drag began
    const std::string delivered = onlyElement(text(first->data(type)));
    // The two descriptions are made at different moments, so their dates are taken out before
    // comparing.
    EXPECT_EQ(undated(delivered), undated(tool->lumoraActionRepresentation()));
    // The field takes percent and the description holds the fraction: 25 becomes 0.250000.
    EXPECT_NE(delivered.find("Brightness = \"0.250000\";"), std::string::npos) << delivered;

    ASSERT_TRUE(tool->typeIntoField("Brightness", "60"));
    // Preparing a second drag ends the first, though the first object is still alive and can be
    // asked.
    std::unique_ptr<QMimeData> second(well.prepareDragPasteboard());
    const std::string again = onlyElement(text(second->data(type)));
    EXPECT_NE(again.find("Brightness = \"0.600000\";"), std::string::npos) << again;
    EXPECT_TRUE(first->formats().isEmpty());  // the first drag's data is over
}

TEST_F(ActionDragViewTest, OtherTypesAndAMissingToolGetNothing) {
    std::unique_ptr<QMimeData> data(well.prepareDragPasteboard());
    for (const char* other : {"text/plain", "image/tiff", "text/uri-list"}) {
        EXPECT_FALSE(data->hasFormat(other)) << other;
        EXPECT_TRUE(data->data(other).isEmpty()) << other;
    }
    context.setModule(nullptr);
    std::unique_ptr<QMimeData> none(well.prepareDragPasteboard());
    EXPECT_TRUE(none->data(type).isEmpty());
}

TEST_F(ActionDragViewTest, TheDataOfAWellThatIsGoneIsNotOffered) {
    auto gone = std::make_unique<ActionDragView>();
    std::unique_ptr<QMimeData> data(gone->prepareDragPasteboard());
    // The mime data outlives its well here, so reading it must not reach for the destroyed object.
    gone.reset();
    EXPECT_TRUE(data->data(type).isEmpty());
}

TEST_F(ActionDragViewTest, GNUstepReadsTheDataAsAnArrayHoldingTheDescription) {
    ASSERT_TRUE(tool->typeIntoField("Contrast", "-12.5"));
    std::unique_ptr<QMimeData> data(well.prepareDragPasteboard());
    const QByteArray bytes = data->data(type);
    // The folder is removed when this object goes out of scope, so it has to last until both
    // programs have read the file.
    QTemporaryDir folder;
    const QString file = folder.filePath("action.plist");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before another process opens it.
    std::ofstream(file.toStdString(), std::ios::binary).write(bytes.constData(), bytes.size());

    QProcess parse;
    parse.start("plparse", {file});
    // This also fails if plparse cannot be started, so the GNUstep tools must be installed and on
    // the path.
    ASSERT_TRUE(parse.waitForFinished());
    EXPECT_EQ(parse.exitCode(), 0);
    // Both outputs are searched, so it does not matter which one carries the message.
    EXPECT_TRUE((parse.readAllStandardOutput() + parse.readAllStandardError()).contains("an array"));

    QProcess rewrite;  // parses and writes it back
    rewrite.start("pldes", {file});
    ASSERT_TRUE(rewrite.waitForFinished());
    ASSERT_EQ(rewrite.exitCode(), 0);
    const std::string theirs = onlyElement(text(rewrite.readAllStandardOutput()));
    // The rewritten file may be laid out differently, so the strings inside are compared and not
    // the bytes.
    EXPECT_EQ(theirs, onlyElement(text(bytes)));
    EXPECT_NE(theirs.find("Contrast = \"-0.125000\";"), std::string::npos) << theirs;
}

}  // namespace
