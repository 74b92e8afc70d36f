#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "app/ToolInspector.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/foundation/Workspace.h"
#include "platform/gui/Application.h"
#include "platform/gui/InterfaceRegistry.h"
#include "toolkit/gui/Gallery.h"

namespace {

// A plain window with the picture in a scroll area, as large as the picture within most of
// the screen. nullptr when the file cannot be read.
QScrollArea* pictureWindow(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "clarivo: cannot read %s: %s\n", qPrintable(file),
                     qPrintable(reader.errorString()));
        return nullptr;
    }
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    auto* scroll = new QScrollArea;
    scroll->setAttribute(Qt::WA_DeleteOnClose);
    scroll->setWidget(label);
    scroll->setWindowTitle(file);
    const QSize room = scroll->screen()->availableSize() * 0.8;
    scroll->resize(std::min(image.width() + 2, room.width()), std::min(image.height() + 2, room.height()));
    return scroll;
}

// `clarivo --box NAME`: the inspector box of one tool alone in a window, for a look.
int showBox(const std::string& name) {
    registerToolBoxes();
    std::unique_ptr<Module> tool = ModuleRegistry::makeModule(name);
    QWidget* box = tool ? InterfaceRegistry::build(tool->nibName(), *tool) : nullptr;
    if (!box) {
        std::fprintf(stderr, "clarivo: no box named %s\n", name.c_str());
        return 2;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromStdString(tool->nibName()));
    box->show();
    tool->resetInspector();
    return QApplication::exec();
}

// `clarivo --inspector`: the tool inspector with the seven tools, for a look.
int showInspector(Application& application) {
    std::vector<std::unique_ptr<Module>> tools;
    ToolInspector& inspector = ToolInspector::sharedInstance();
    for (const ModuleRegistry::Entry& entry : ModuleRegistry::tools()) {
        tools.push_back(entry.make());
        inspector.addTool(*tools.back());
    }
    inspector.setInspectorIndex(0);
    inspector.showPanel();
    // Pictures dropped on the inspector open in plain windows that take the inspector's keys.
    Workspace::setOpenFileHandler([&inspector](const std::string& path) {
        QScrollArea* window = pictureWindow(QString::fromStdString(path));
        if (!window) return false;
        inspector.addActionsTo(window);
        window->show();
        return true;
    });
    return application.run();
}

}  // namespace

int main(int argc, char** argv) {
    Application application(argc, argv);
    const QStringList files = QApplication::arguments().mid(1);
    if (files.size() == 2 && files[0] == "--box") return showBox(files[1].toStdString());
    if (files.size() == 1 && files[0] == "--inspector") return showInspector(application);
    if (files.size() == 1 && files[0] == "--gallery") return showGallery();
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: clarivo FILE...\n");
        return 2;
    }
    int shown = 0;
    for (const QString& file : files) {
        if (QScrollArea* window = pictureWindow(file)) {
            window->show();
            ++shown;
        }
    }
    if (shown == 0) return 1;
    return application.run();
}
