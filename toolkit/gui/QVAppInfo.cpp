/*
 * Lays out three shadowed texts and refreshes the date line at each showing.
 */
#include "toolkit/gui/QVAppInfo.h"

QVAppInfo& QVAppInfo::sharedInstance() { return sharedPanel<QVAppInfo>(); }

QVAppInfo::QVAppInfo() : QVTextPanel(Qt::Tool | Qt::WindowStaysOnTopHint, QSize(360, 130), "Info") {
    addText(QRect(20, 14, 320, 48), 32, 2, "Clarivo");
    date_ = addText(QRect(10, 68, 340, 22), 14, 4, "");
    url_ = addText(QRect(20, 98, 320, 20), 12, 2, makerAddress);
    url_->display();
}

void QVAppInfo::showPanel() {
    // A string set while the panel is open appears at the next showPanel.
    date_->setTitle(dateString_);
    date_->setNeedsDisplay(true);
    bringToFront();
}
