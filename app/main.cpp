#include <QStringList>
#include <QWidget>

#include <cstdio>

#include "app/DocumentStandIn.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/gui/Application.h"
#include "platform/gui/InterfaceRegistry.h"
#include "toolkit/gui/Gallery.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    Application application(argc, argv);
    const QStringList files = QApplication::arguments().mid(1);
    if (files.size() == 2 && files[0] == "--box") return showBox(files[1].toStdString());
    if (files.size() == 1 && files[0] == "--gallery") return showGallery();
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: clarivo FILE...\n");
        return 2;
    }
    DocumentStandIn documents;
    if (!documents.openFiles(files)) return 1;
    return application.run();
}
