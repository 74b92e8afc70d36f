/*
 * Tests the Open and Save panels twice over: with scripted answers, which show what a panel asks
 * for and what it makes of the reply, and with the real Qt dialogs, driven from a timer while they
 * are shown. A reply passes through the panel's own rules before the caller sees it: the chosen
 * type decides the extension, a name without a folder gets one, and an existing file the extension
 * leads to needs consent. The scripted answers are shared by the process, so the tests clear them
 * when done.
 */
#include "app/OpenImagePanel.h"
#include "app/SaveBitmapAs.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Format.h"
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
    // The answerer stored by answer() keeps a pointer to this fixture, so it has to go before the
    // fixture does.
    void TearDown() override { SavePanel::setAnswerer({}); }

    // The person types the path and picks the filter; every request is kept.
    void answer(std::string path, int filter) {
        // Path and filter are captured by value, so one answer serves several runs in a row until
        // it is replaced.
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
    // Queued before the dialog opens, because running it blocks the caller; the timer then fires
    // inside the dialog's own event loop. The action has to end the dialog, or the run would go on
    // waiting.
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
        // Deliberately out of alphabetical order, so that the comparison also shows the files are
        // handed on in the order chosen.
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
        // value(0) gives an empty string when there is no filter, so a missing one fails the check
        // below instead of stopping the test.
        filter = dialog.nameFilters().value(0);
        dialog.reject();
    });
    // A rejected dialog answers with an empty list, the same as nothing chosen.
    EXPECT_TRUE(OpenPanel::run(request).empty());
    EXPECT_TRUE(filter.contains("*.tiff") && filter.contains("*.TIFF") && filter.contains("*.JPG")) << filter.toStdString();
}

TEST_F(SavePanelTest, OffersTheSixTypesAndGivesTheNameTheChosenTypesExtension) {
    SavePanel panel("Save As", exportFileTypes());
    panel.setFileType(5);
    EXPECT_EQ(panel.requiredFileType(), "jpg");
    struct Case {
        const char* typed;
        int filter;
        const char* expected;
        const char* extension;
    };
    // The right extension is not doubled: /p/a.tiff stays as it is with filter 2. A different one
    // counts as part of the name: with filter 5, /p/a.tiff becomes /p/a.tiff.jpg.
    const Case cases[] = {
        {"/p/a", 0, "/p/a.tiff", "tiff"},     {"/p/a", 1, "/p/a.tiff", "tiff"},
        {"/p/a.tiff", 2, "/p/a.tiff", "tiff"}, {"/p/a", 3, "/p/a.eps", "eps"},
        {"/p/a.eps", 4, "/p/a.eps", "eps"},    {"/p/a.tiff", 5, "/p/a.tiff.jpg", "jpg"},
    };
    for (const Case& c : cases) {
        answer(c.typed, c.filter);
        ASSERT_TRUE(panel.runModal("/p", "a"));
        EXPECT_EQ(panel.filename(), c.expected);
        EXPECT_EQ(panel.fileType(), c.filter);
        EXPECT_EQ(panel.requiredFileType(), c.extension);
    }
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].title, "Save As");
    EXPECT_EQ(requests[0].proposedName, "a");
    // The first request carries the 5 set before the loop, although the answer to it was 0.
    EXPECT_EQ(requests[0].selectedFilter, 5);
    ASSERT_EQ(requests[0].nameFilters.size(), 6u);
    EXPECT_EQ(requests[0].nameFilters[1], "TIFF with LZW (*.tiff)");
    EXPECT_EQ(requests[0].nameFilters[4], "EPS with JPEG (*.eps)");
    EXPECT_EQ(requests[0].nameFilters[5], "JPEG (*.jpg)");
    EXPECT_EQ(requests[1].selectedFilter, 0);  // the type chosen last time stays selected
}

TEST_F(SavePanelTest, AnExistingFileTheExtensionLeadsToIsReplacedOnlyWhenTheUserSaysSo) {
    // The process number keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("clarivo-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.jpg.tiff") << "kept";
    std::ofstream(folder / ".hidden.jpg") << "kept";
    SavePanel panel("Save As", exportFileTypes());
    std::vector<AlertPanel::Request> asked;
    struct Case {
        const char* typed;
        int filter;
    };
    // TIFF chosen: a.jpg becomes a.jpg.tiff; JPEG chosen: the dot-file .hidden becomes .hidden.jpg.
    for (const Case c : {Case{"a.jpg", 0}, {".hidden", 5}}) {
        // Refusal comes first, then consent, for the same name. The run must succeed in the second
        // case alone; since the panel only chooses a name, the existing file is still there for
        // the next question.
        for (const AlertPanel::Answer choice : {AlertPanel::Answer::Alternate, AlertPanel::Answer::Default}) {
            AlertPanel::setAnswerer([&](const AlertPanel::Request& request) {
                asked.push_back(request);
                return choice;
            });
            answer((folder / c.typed).string(), c.filter);
            EXPECT_EQ(panel.runModal(folder.string(), "a"), choice == AlertPanel::Answer::Default) << c.typed;
        }
    }
    answer((folder / "new").string(), 0);  // nothing there: nobody is asked
    EXPECT_TRUE(panel.runModal(folder.string(), "a"));
    // The answerer refers to the local list of requests, so it is cleared before that list goes.
    AlertPanel::setAnswerer({});
    std::filesystem::remove_all(folder);
    // Two names with two answers each make four questions; the name "new" adds none. Index 2 is
    // therefore the first question about .hidden.jpg.
    ASSERT_EQ(asked.size(), 4u);
    const Bundle& texts = Bundle::mainBundle();
    EXPECT_EQ(asked[0].title, "Save As");
    EXPECT_EQ(asked[0].message, "\"a.jpg.tiff\" already exists. Do you want to replace it?");
    EXPECT_EQ(asked[0].message, formatWithObject(texts.localizedString("REPLACE1"), "a.jpg.tiff"));
    EXPECT_EQ(asked[0].defaultButton, texts.localizedString("REPLACE2"));
    EXPECT_EQ(asked[0].defaultButton, "Replace");
    EXPECT_EQ(asked[0].alternateButton, texts.localizedString("REPLACE3"));
    EXPECT_EQ(asked[2].message, formatWithObject(texts.localizedString("REPLACE1"), ".hidden.jpg"));
}

TEST_F(SavePanelTest, RemembersItsFolderForTheRunAndCancelChoosesNothing) {
    SavePanel panel("Save As", exportFileTypes());
    // The six types are numbered 0 to 5, so 6 is the first number out of range.
    panel.setFileType(6);
    EXPECT_EQ(panel.fileType(), 0);  // a type it does not offer: the first

    answer("b", 1);  // a name typed without a folder lands in the panel's folder
    ASSERT_TRUE(panel.runModal("", "Pasted"));
    EXPECT_EQ(requests.back().directory, QDir::homePath().toStdString());
    EXPECT_EQ(panel.filename(), QDir::homePath().toStdString() + "/b.tiff");

    answer("/elsewhere/c", 5);
    // A folder given by the caller wins over the remembered one. What is remembered afterwards is
    // the folder of the chosen path, /elsewhere, not the /first where the panel opened.
    ASSERT_TRUE(panel.runModal("/first", "c"));
    EXPECT_EQ(requests.back().directory, "/first");
    // The last answer is still in force, and the empty folder now leads to the remembered one
    // instead of home.
    ASSERT_TRUE(panel.runModal("", "Pasted"));
    EXPECT_EQ(requests.back().directory, "/elsewhere");

    SavePanel::setAnswerer([](const SavePanel::Request&) { return std::optional<SavePanel::Answer>(); });
    EXPECT_FALSE(panel.runModal("/p", "a"));
    EXPECT_EQ(panel.filename(), "/elsewhere/c.jpg");  // unchanged by the cancelled run
}

// The real dialog: choosing a filter changes the type, and the typed name gets its extension.
TEST_F(SavePanelTest, TheRealDialogTakesTheFilterChosenInIt) {
    QString folder = QDir::tempPath();
    SavePanel panel("Save As", exportFileTypes());
    panel.setFileType(1);
    QStringList filters;
    QString selectedAtStart;
    whileDialogIsShown([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        selectedAtStart = dialog.selectedNameFilter();
        // Selecting a filter from code does not emit the signal a person's choice would, so the
        // signal is sent by hand on the next line.
        dialog.selectNameFilter(filters.value(3));
        emit dialog.filterSelected(filters.value(3));
        // Finds the name field of Qt's own dialog by its object name; a dialog without such a
        // field would keep the proposed name, and the last check would fail.
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText("clarivo-panel-test");
        // accept is a protected slot of QFileDialog, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    ASSERT_TRUE(panel.runModal(folder.toStdString(), "proposed"));
    EXPECT_EQ(filters.size(), 6);
    EXPECT_EQ(selectedAtStart, "TIFF with LZW (*.tiff)");
    EXPECT_EQ(panel.fileType(), 3);
    // The name was typed without an extension, and .eps comes from type 3, chosen inside the
    // dialog, not from the type 1 set before it.
    EXPECT_EQ(panel.filename(), (folder + "/clarivo-panel-test.eps").toStdString());
}
