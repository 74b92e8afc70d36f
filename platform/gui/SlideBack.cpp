/*
 * Shows the pixmap in a frameless window of its own and animates that window's position; nobody
 * has to keep or delete anything.
 */
#include "platform/gui/SlideBack.h"

#include <QLabel>
#include <QPropertyAnimation>

void slideBack(const QPixmap& pixmap, QPoint from, QPoint to) {
    auto* ghost = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    ghost->setAttribute(Qt::WA_TranslucentBackground);
    ghost->setAttribute(Qt::WA_ShowWithoutActivating);
    ghost->setAttribute(Qt::WA_DeleteOnClose);
    ghost->setPixmap(pixmap);
    ghost->resize(pixmap.size());
    ghost->move(from);
    ghost->show();
    // Without a start value the animation begins at the current position. As the ghost's child it
    // is deleted with it on close.
    auto* glide = new QPropertyAnimation(ghost, "pos", ghost);
    glide->setDuration(200);
    glide->setEndValue(to);
    QObject::connect(glide, &QPropertyAnimation::finished, ghost, &QWidget::close);
    glide->start();
}
