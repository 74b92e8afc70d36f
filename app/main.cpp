#include <QStringList>
#include <QWidget>

#include <csignal>
#include <cstdio>

#include "app/Clarivo.h"
#include "app/StartupPanels.h"
#include "engine/Module.h"
#include "engine/ModuleRegistry.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gui/Application.h"
#include "platform/gui/InterfaceRegistry.h"
#include "platform/gui/SingleInstance.h"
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
    // A save past the file-size limit fails with EFBIG, as one to a full disk does, instead of
    // ending the program with every other document.
    std::signal(SIGXFSZ, SIG_IGN);
    Clarivo::initialize();
    Application application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == "--box") return showBox(arguments[1].toStdString());
    if (arguments.size() == 1 && arguments[0] == "--gallery") return showGallery();

    // The names as the bytes they are: Qt has taken its own options out of argv.
    const std::vector<std::string> files(argv + 1, argv + argc);
    SingleInstance instance;
    if (!files.empty() && instance.handOver(files)) return 0;
    instance.listen();

    Clarivo clarivo;
    clarivo.setLauncherPanels(std::make_unique<StartupPanels>());
    clarivo.awakeFromNib();
    clarivo.applicationWillFinishLaunching();
    RunLoop::current().performAfterDelay(0, [&clarivo] { clarivo.applicationDidFinishLaunching(); });
    for (const std::string& file : files) clarivo.applicationOpenFile(file);
    return application.run();
}
