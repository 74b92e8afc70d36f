#include "app/OpenImagePanel.h"
#include "platform/foundation/Bundle.h"
#include "platform/gui/AlertPanel.h"
#include "platform/gui/OpenPanel.h"
#include "platform/gui/SavePanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class SavePanelTest : public ::testing::Test {
protected:
    void TearDown() override { SavePanel::setAnswerer({}); }

    // The person types the path and picks the filter; every request is kept.
    void answer(std::string path, int filter) {
        SavePanel::setAnswerer([this, path, filter](const SavePanel::Request& request) {
            requests.push_back(request);
            return std::optional<SavePanel::Answer>(SavePanel::Answer{path, filter});
        });
    }
    std::vector<SavePanel::Request> requests;
};

// Runs the real dialog; the action gets it once it is shown and ends it.
template <class Action>
void whileDialogIsShown(Action action) {
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) action(*dialog);
    });
}

}  // namespace

TEST(OpenPanel, OpensSeveralPicturesOfEveryReadableTypeFromHome) {
    OpenPanel::Request seen;
    OpenPanel::setAnswerer([&](const OpenPanel::Request& request) {
        seen = request;
        return std::vector<std::string>{"/p/b.tiff", "/p/a.jpg"};
    });
    EXPECT_EQ(runOpenImagePanel(), (std::vector<std::string>{"/p/b.tiff", "/p/a.jpg"}));
    OpenPanel::setAnswerer({});
    EXPECT_EQ(seen.title, Bundle::mainBundle().localizedString("OpenFile"));
    EXPECT_EQ(seen.directory, QDir::homePath().toStdString());
    EXPECT_TRUE(seen.allowsMultipleSelection);
    for (const char* type : {"tiff", "tif", "png", "jpg", "jpeg", "gif", "bmp", "ppm", "eps", "pdf"})
        EXPECT_NE(std::find(seen.fileTypes.begin(), seen.fileTypes.end(), type), seen.fileTypes.end()) << type;
}

TEST(OpenPanel, TheRealDialogOffersUpperCaseNamesAndAnswersTheChosenFiles) {
    OpenPanel::Request request{"Open", QDir::tempPath().toStdString(), {"tiff", "jpg"}, true};
    QString filter;
    whileDialogIsShown([&](QFileDialog& dialog) {
        filter = dialog.nameFilters().value(0);
        dialog.reject();
    });
    EXPECT_TRUE(OpenPanel::run(request).empty());
    EXPECT_TRUE(filter.contains("*.tiff") && filter.contains("*.TIFF") && filter.contains("*.JPG")) << filter.toStdString();
}

TEST_F(SavePanelTest, OffersTheSixTypesAndGivesTheNameTheChosenTypesExtension) {
    SavePanel panel("Save As");
    panel.setExportType(5);
    EXPECT_EQ(panel.requiredFileType(), "jpg");
    struct Case {
        const char* typed;
        int filter;
        const char* expected;
        const char* extension;
    };
    const Case cases[] = {
        {"/p/a", 0, "/p/a.tiff", "tiff"},     {"/p/a", 1, "/p/a.tiff", "tiff"},
        {"/p/a.tiff", 2, "/p/a.tiff", "tiff"}, {"/p/a", 3, "/p/a.eps", "eps"},
        {"/p/a.eps", 4, "/p/a.eps", "eps"},    {"/p/a.tiff", 5, "/p/a.tiff.jpg", "jpg"},
    };
    for (const Case& c : cases) {
        answer(c.typed, c.filter);
        ASSERT_TRUE(panel.runModal("/p", "a"));
        EXPECT_EQ(panel.filename(), c.expected);
        EXPECT_EQ(panel.exportType(), c.filter);
        EXPECT_EQ(panel.requiredFileType(), c.extension);
    }
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].title, "Save As");
    EXPECT_EQ(requests[0].proposedName, "a");
    EXPECT_EQ(requests[0].selectedFilter, 5);
    ASSERT_EQ(requests[0].nameFilters.size(), 6u);
    EXPECT_EQ(requests[0].nameFilters[1], "TIFF with LZW (*.tiff)");
    EXPECT_EQ(requests[0].nameFilters[4], "EPS with JPEG (*.eps)");
    EXPECT_EQ(requests[0].nameFilters[5], "JPEG (*.jpg)");
    EXPECT_EQ(requests[1].selectedFilter, 0);  // the type chosen last time stays selected
}

TEST_F(SavePanelTest, AnExistingFileTheExtensionLeadsToIsReplacedOnlyWhenTheUserSaysSo) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("clarivo-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.jpg.tiff") << "kept";
    SavePanel panel("Save As");
    std::vector<AlertPanel::Request> asked;
    for (const AlertPanel::Answer choice : {AlertPanel::Answer::Alternate, AlertPanel::Answer::Default}) {
        AlertPanel::setAnswerer([&](const AlertPanel::Request& request) {
            asked.push_back(request);
            return choice;
        });
        answer((folder / "a.jpg").string(), 0);  // TIFF chosen: the name becomes a.jpg.tiff
        EXPECT_EQ(panel.runModal(folder.string(), "a"), choice == AlertPanel::Answer::Default);
    }
    answer((folder / "new").string(), 0);  // nothing there: nobody is asked
    EXPECT_TRUE(panel.runModal(folder.string(), "a"));
    AlertPanel::setAnswerer({});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].message.find("a.jpg.tiff"), std::string::npos);
    EXPECT_EQ(asked[0].defaultButton, "Replace");
}

TEST_F(SavePanelTest, RemembersItsFolderForTheRunAndCancelChoosesNothing) {
    SavePanel panel("Save As");
    panel.setExportType(-1);
    EXPECT_EQ(panel.exportType(), 1);  // a file without a type of its own: TIFF with LZW

    answer("b", 1);  // a name typed without a folder lands in the panel's folder
    ASSERT_TRUE(panel.runModal("", "Pasted"));
    EXPECT_EQ(requests.back().directory, QDir::homePath().toStdString());
    EXPECT_EQ(panel.filename(), QDir::homePath().toStdString() + "/b.tiff");

    answer("/elsewhere/c", 5);
    ASSERT_TRUE(panel.runModal("/first", "c"));
    EXPECT_EQ(requests.back().directory, "/first");
    ASSERT_TRUE(panel.runModal("", "Pasted"));
    EXPECT_EQ(requests.back().directory, "/elsewhere");

    SavePanel::setAnswerer([](const SavePanel::Request&) { return std::optional<SavePanel::Answer>(); });
    EXPECT_FALSE(panel.runModal("/p", "a"));
    EXPECT_EQ(panel.filename(), "/elsewhere/c.jpg");  // unchanged by the cancelled run
}

// The real dialog: choosing a filter changes the type, and the typed name gets its extension.
TEST_F(SavePanelTest, TheRealDialogTakesTheFilterChosenInIt) {
    QString folder = QDir::tempPath();
    SavePanel panel("Save As");
    panel.setExportType(1);
    QStringList filters;
    QString selectedAtStart;
    whileDialogIsShown([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        selectedAtStart = dialog.selectedNameFilter();
        dialog.selectNameFilter(filters.value(3));
        emit dialog.filterSelected(filters.value(3));
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText("clarivo-panel-test");
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    ASSERT_TRUE(panel.runModal(folder.toStdString(), "proposed"));
    EXPECT_EQ(filters.size(), 6);
    EXPECT_EQ(selectedAtStart, "TIFF with LZW (*.tiff)");
    EXPECT_EQ(panel.exportType(), 3);
    EXPECT_EQ(panel.filename(), (folder + "/clarivo-panel-test.eps").toStdString());
}
