#pragma once

#include <memory>
#include <string>

#include "toolkit/gui/QVTextPanel.h"

// The information panel: a floating panel with the version and date line and the maker's web
// address. The program hands it the line (setDateString) and shows it from Help › Info.
class QVAppInfo : public QVTextPanel {
public:
    // Made on first use, kept until the program ends.
    static QVAppInfo& sharedInstance();

    void setDateString(const std::string& text) { dateString_ = text; }
    const std::string& dateString() const { return dateString_; }
    // Shows the date line; centred, in front, key.
    void showPanel();

    QVShadowTextView& date() const { return *date_; }
    QVShadowTextView& url() const { return *url_; }

private:
    friend class QVTextPanel;
    QVAppInfo();

    std::shared_ptr<QVShadowTextView> date_;
    std::shared_ptr<QVShadowTextView> url_;
    std::string dateString_;
};
