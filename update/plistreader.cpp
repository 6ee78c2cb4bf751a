/*
 * Parses an XML package list into update_package records owned by the caller's object, and turns
 * each failure status into a warning box in the caller's words. read and tellUser share only the
 * Result, so a caller runs read and passes its Result on.
 */
#include "plistreader.h"

#include "update_package.h"

#include <QDomDocument>
#include <QFile>
#include <QMessageBox>

PlistReader::Result PlistReader::read(const QString &path, QObject *owner,
                                      QList<update_package *> &packages)
{
    Result result;
    // An empty path keeps the default status EmptyPath, which tellUser answers silently with
    // false.
    if (path.isEmpty())
        return result;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.status = OpenFailed;
        result.errorText = file.errorString();
        return result;
    }

    QDomDocument document;
    // Namespace processing is off. On failure the parser writes its message, line and column
    // straight into the Result.
    if (!document.setContent(&file, false, &result.errorText, &result.errorLine,
                             &result.errorColumn)) {
        result.status = ParseFailed;
        return result;
    }
    if (document.isNull()) {
        result.status = NullDocument;
        return result;
    }

    const QDomNodeList entries = document.documentElement().childNodes();
    for (int i = 0; i < entries.count(); ++i) {
        const QDomNodeList fields = entries.at(i).childNodes();
        // A position past the child's last node gives empty text, so a child with two nodes yields
        // an entry with an empty path.
        auto field = [&fields](int position) {
            return position < fields.count() ? fields.at(position).toElement().text().trimmed()
                                             : QString();
        };
        auto *entry = new update_package(owner);
        entry->setName(field(0));
        entry->setMd5(field(1));
        entry->setPath(field(2));
        packages.append(entry);
    }
    result.status = Read;
    return result;
}

bool PlistReader::tellUser(const Result &result, const FailureTexts &texts)
{
    switch (result.status) {
    case Read:
        return true;
    case EmptyPath:
        return false;
    case OpenFailed: // this box's title has never been translated
        QMessageBox::warning(nullptr, QStringLiteral("Message"), texts.openFailed);
        return false;
    case ParseFailed:
        QMessageBox::warning(nullptr, texts.title,
                             texts.parseFailed + QString::number(result.errorLine)
                                 + QLatin1Char(',') + QString::number(result.errorColumn));
        return false;
    case NullDocument:
        QMessageBox::warning(nullptr, texts.title, texts.nullDocument);
        return false;
    }
    // Reached only for a status outside the enum.
    return false;
}
