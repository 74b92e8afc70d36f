/*
 * Records an opened file in the desktop's shared XBEL list of recent files. addFile() reads the
 * old list whole, then streams it token by token from a reader to a writer, changing the file's
 * own bookmark on the way or adding one at the end. The new text is built in memory and replaces
 * the file after the old list has been read through without error. A failure is logged, answers
 * false and comes before the write or from it.
 */
#include "platform/gui/DesktopRecentFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"

namespace {

// Elements are matched by these namespace names and not by prefix, as another program may have
// bound other prefixes to them.
const QString bookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString mimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// One program's record in a bookmark's applications.
void writeApplication(QXmlStreamWriter& out, const QString& name, const QString& exec, const QString& now,
                      int count) {
    out.writeStartElement(bookmarkNs, "application");
    out.writeAttribute("name", name);
    // The command is stored inside single quotes: viewer %u becomes 'viewer %u'.
    out.writeAttribute("exec", "'" + exec + "'");
    out.writeAttribute("modified", now);
    out.writeAttribute("count", QString::number(count));
    out.writeEndElement();
}

// Writes a complete new bookmark, with one time for added, modified and visited and a first
// application record with count 1. The elements nest as info, metadata, applications, and the four
// end calls close them from the inside out.
void writeBookmark(QXmlStreamWriter& out, const QString& href, const QString& mime, const QString& name,
                   const QString& exec, const QString& now) {
    out.writeStartElement("bookmark");
    out.writeAttribute("href", href);
    out.writeAttribute("added", now);
    out.writeAttribute("modified", now);
    out.writeAttribute("visited", now);
    out.writeStartElement("info");
    out.writeStartElement("metadata");
    out.writeAttribute("owner", "http://freedesktop.org");
    out.writeEmptyElement(mimeNs, "mime-type");
    // Still belongs to the empty mime-type element, which stays open for attributes until the next
    // element starts.
    out.writeAttribute("type", mime);
    out.writeStartElement(bookmarkNs, "applications");
    writeApplication(out, name, exec, now, 1);
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
}

// The element's attributes, with those named in `renewed` set to the value.
QXmlStreamAttributes renewedAttributes(const QXmlStreamAttributes& attributes, const QStringList& renewed,
                                       const QString& value) {
    // Matches by local name but writes the qualified name, so a prefixed attribute keeps its
    // prefix. Order and other values are unchanged.
    QXmlStreamAttributes result;
    for (const QXmlStreamAttribute& attribute : attributes)
        result.append(attribute.qualifiedName().toString(),
                      renewed.contains(attribute.name().toString()) ? value : attribute.value().toString());
    return result;
}

}  // namespace

std::string DesktopRecentFiles::defaultPath() {
    QString folder = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative folder is treated like an unset one, so the list's place does not depend on the
    // working directory.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) folder = QDir::homePath() + "/.local/share";
    return (folder + "/recently-used.xbel").toStdString();
}

DesktopRecentFiles::DesktopRecentFiles(std::string path) : path_(std::move(path)) {}

bool DesktopRecentFiles::addFile(const std::string& file, const std::string& application,
                                 const std::string& exec) const {
    const QString path = QString::fromStdString(path_);
    const QString href = QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(file)).toEncoded());
    const QString name = QString::fromStdString(application), command = QString::fromStdString(exec);
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // Goes by the file's name alone, without reading its content.
    const QString mime = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file), QMimeDatabase::MatchExtension).name();

    QByteArray old;
    if (QFile in(path); in.exists()) {
        // A list that exists but cannot be opened ends the call; going on as if it were empty
        // would replace everyone's entries with this one.
        if (!in.open(QIODevice::ReadOnly)) {
            log("The desktop's recent files %s cannot be read", path_.c_str());
            return false;
        }
        old = in.readAll();
    }

    QByteArray text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    // Given before the root element starts, so that both prefixes are declared there and hold for
    // everything inside.
    out.writeNamespace(bookmarkNs, "bookmark");
    out.writeNamespace(mimeNs, "mime");
    bool listed = false;
    // A missing file and one of no bytes both start a fresh list.
    if (old.isEmpty()) {
        out.writeStartElement("xbel");
        out.writeAttribute("version", "1.0");
        writeBookmark(out, href, mime, name, command, now);
        out.writeEndElement();
    } else {
        // Every token goes over as it came, but for the times of the file's bookmark and this
        // program's record in it, which is added when missing.
        QXmlStreamReader in(old);
        // inOurs is true between the start and end of the file's bookmark; ourApplication becomes
        // true once this program's record was updated or added.
        bool inOurs = false, ourApplication = false;
        int depth = 0;
        while (!in.atEnd()) {
            const QXmlStreamReader::TokenType token = in.readNext();
            // The writer makes its own document start and end. An invalid token ends the loop, and
            // its error is seen after it.
            if (token == QXmlStreamReader::StartDocument || token == QXmlStreamReader::EndDocument ||
                token == QXmlStreamReader::Invalid)
                continue;
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                const QString element = in.name().toString();
                // The root is at depth 1 and its direct children at 2, so a bookmark nested deeper
                // is copied unchanged.
                if (depth == 2 && element == "bookmark" && in.attributes().value("href") == href) {
                    inOurs = listed = true;
                    out.writeStartElement(in.namespaceUri().toString(), element);
                    out.writeAttributes(renewedAttributes(in.attributes(), {"modified", "visited"}, now));
                    // The start tag is already written with its new times; falling through would
                    // write it a second time. The bookmark's content and end tag are copied by
                    // later rounds.
                    continue;
                }
                if (inOurs && element == "application" && in.namespaceUri() == bookmarkNs &&
                    in.attributes().value("name") == name) {
                    ourApplication = true;
                    // A record with count 4 goes out with 5; text that is no number counts as 0
                    // and becomes 1.
                    const int count = in.attributes().value("count").toInt() + 1;
                    QXmlStreamAttributes attributes = renewedAttributes(in.attributes(), {"modified"}, now);
                    out.writeStartElement(bookmarkNs, element);
                    for (const QXmlStreamAttribute& attribute : attributes)
                        out.writeAttribute(attribute.qualifiedName().toString(),
                                           attribute.name() == QLatin1String("count") ? QString::number(count)
                                                                                      : attribute.value().toString());
                    continue;
                }
            }
            if (token == QXmlStreamReader::EndElement) {
                const QString element = in.name().toString();
                // Reached before the closing tag is copied, so the added record lands inside the
                // applications element.
                if (inOurs && element == "applications" && in.namespaceUri() == bookmarkNs && !ourApplication) {
                    writeApplication(out, name, command, now, 1);
                    ourApplication = true;
                }
                if (depth == 2 && inOurs) inOurs = false;
                // The root is about to close and the file was not met: its bookmark becomes the
                // last one in the list.
                if (depth == 1 && !listed) {
                    writeBookmark(out, href, mime, name, command, now);
                    listed = true;
                }
                // Lowered after the checks, so that an end tag is judged at the same depth as its
                // start tag.
                --depth;
            }
            out.writeCurrentToken(in);
        }
        // Malformed XML can show up after the bookmark was already handled, so listed alone is not
        // enough. The text built so far is dropped and the file stays untouched.
        if (in.hasError() || !listed) {
            log("The desktop's recent files %s are no bookmark list; left as they are", path_.c_str());
            return false;
        }
    }
    out.writeEndDocument();

    // The data folder may not exist yet when the first list is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFileAtomically(path_, text.constData(), size_t(text.size()))) {
        log("The desktop's recent files %s cannot be written", path_.c_str());
        return false;
    }
    return true;
}
