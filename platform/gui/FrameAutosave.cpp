#include "platform/gui/FrameAutosave.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <map>

#include "platform/foundation/Format.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* nameProperty = "clarivoFrameAutosaveName";
constexpr const char* saverName = "clarivoFrameSaver";

// Writes the frame of a named window into the defaults on every move, resize and close.
class FrameSaver : public QObject {
public:
    explicit FrameSaver(QWidget* window) : QObject(window) {
        setObjectName(saverName);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Close:
            case QEvent::Hide:
                save(static_cast<QWidget*>(object));
                break;
            default:
                break;
        }
        return false;
    }

    static void save(const QWidget* window) {
        const std::string name = FrameAutosave::frameAutosaveName(window);
        if (name.empty() || !window->isVisible()) return;
        const QRect frame = window->frameGeometry();
        const QSize size = window->size();
        UserDefaults::standardUserDefaults().setString(
            format("%d %d %d %d", frame.x(), frame.y(), size.width(), size.height()),
            FrameAutosave::defaultsKey(name));
    }
};

// The live windows by name, so that a name is used by one window at a time.
std::map<std::string, QPointer<QWidget>>& windowsByName() {
    static std::map<std::string, QPointer<QWidget>> windows;
    return windows;
}

void restore(QWidget* window, const std::string& name) {
    const auto text = UserDefaults::standardUserDefaults().stringForKey(FrameAutosave::defaultsKey(name));
    int x, y, width, height;
    if (!text || std::sscanf(text->c_str(), "%d %d %d %d", &x, &y, &width, &height) != 4) return;
    if (width <= 0 || height <= 0) return;
    window->resize(width, height);
    window->move(x, y);
}

}  // namespace

bool FrameAutosave::setFrameAutosaveName(QWidget* window, const std::string& name) {
    if (!window || name.empty()) return false;
    auto& windows = windowsByName();
    const auto found = windows.find(name);
    if (found != windows.end() && found->second && found->second != window) return false;
    removeFrameAutosaveName(window);
    windows[name] = window;
    window->setProperty(nameProperty, QString::fromStdString(name));
    // Found by name: without its own meta-object a FrameSaver is told from no other child by type.
    if (!window->findChild<QObject*>(saverName, Qt::FindDirectChildrenOnly)) new FrameSaver(window);
    restore(window, name);
    return true;
}

std::string FrameAutosave::frameAutosaveName(const QWidget* window) {
    return window ? window->property(nameProperty).toString().toStdString() : std::string();
}

void FrameAutosave::removeFrameAutosaveName(QWidget* window) {
    const std::string name = frameAutosaveName(window);
    if (name.empty()) return;
    windowsByName().erase(name);
    window->setProperty(nameProperty, QVariant());
}
