#include "plistreader.h"

#include "update_package.h"

#include <QDomDocument>
#include <QFile>

PlistReader::Result PlistReader::read(const QString &path, QObject *owner,
                                      QList<update_package *> &packages)
{
    Result result;
    if (path.isEmpty())
        return result;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.status = OpenFailed;
        result.errorText = file.errorString();
        return result;
    }

    QDomDocument document;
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
