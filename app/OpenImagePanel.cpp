/*
 * Builds its request afresh on each call, so the home folder is asked for every time, and hands
 * the panel's answer back unchanged.
 */
#include "app/OpenImagePanel.h"

#include <QDir>

#include "platform/foundation/Bundle.h"
#include "platform/gui/OpenPanel.h"
#include "platform/image/Image.h"

std::vector<std::string> runOpenImagePanel() {
    OpenPanel::Request request;
    request.title = Bundle::mainBundle().localizedString("OpenFile");
    request.directory = QDir::homePath().toStdString();
    request.fileTypes = Image::imageFileTypes();
    request.allowsMultipleSelection = true;
    return OpenPanel::run(request);
}
