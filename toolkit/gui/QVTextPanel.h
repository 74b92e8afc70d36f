#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/image/Color.h"
#include "toolkit/QVShadowTextView.h"

class View;

// What the start-up and information panels share: a panel of a fixed size on the panel
// colour, whose texts are shadowed text views in white with a dark brown shadow, the texts
// of the string table "Main", and the maker's web address.
class QVTextPanel {
public:
    virtual ~QVTextPanel();
    QVTextPanel(const QVTextPanel&) = delete;
    QVTextPanel& operator=(const QVTextPanel&) = delete;

    QWidget* panel() const { return panel_.get(); }

    // The key's text in the string table; a missing key is logged and answered as itself.
    static std::string localizedString(const std::string& key);

    static Color yellow() { return Color::colorWithCalibratedRed(1.0f, 0.6f, 0.0f, 1.0f); }
    static Color blue() { return Color::colorWithCalibratedRed(0.0f, 0.0f, 0.4f, 1.0f); }
    static Color white() { return Color::whiteColor(); }
    // A dark brown.
    static Color black() { return Color::colorWithCalibratedRed(0.25f, 0.1f, 0.0f, 1.0f); }
    static const std::string makerAddress;

protected:
    QVTextPanel(Qt::WindowFlags flags, QSize size, const std::string& windowTitle);

    // The one panel of the class, made on first use. It goes as Qt's application ends, so
    // its widgets never outlive the application.
    template <class Panel>
    static Panel& sharedPanel() {
        static Panel* instance = nullptr;
        if (!instance) {
            instance = new Panel;
            qAddPostRoutine([] {
                delete instance;
                instance = nullptr;
            });
        }
        return *instance;
    }

    // A view placed in the panel (Qt's coordinates, top left), shown from now on.
    void addView(const std::shared_ptr<View>& view, QRect where);
    // A shadowed text in Helvetica-Bold of the size, white on the brown shadow.
    std::shared_ptr<QVShadowTextView> addText(QRect where, float points, int align,
                                              const std::string& title);
    // Centres the panel on its screen, shows it in front and makes it key.
    void bringToFront();

private:
    std::unique_ptr<QWidget> panel_;
};
