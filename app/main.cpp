#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>

#include <cstdio>

// A plain window with the pictures given on the command line, each in a scroll area.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Clarivo");
    QStringList files = QApplication::arguments().mid(1);
    int shown = 0;
    for (const QString& file : files) {
        QImageReader reader(file);
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "clarivo: cannot read %s: %s\n", qPrintable(file),
                         qPrintable(reader.errorString()));
            continue;
        }
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        auto* scroll = new QScrollArea;
        scroll->setAttribute(Qt::WA_DeleteOnClose);
        scroll->setWidget(label);
        scroll->setWindowTitle(file);
        scroll->resize(1000, 700);
        scroll->show();
        ++shown;
    }
    if (shown == 0 && !files.isEmpty()) return 1;
    return application.exec();
}
