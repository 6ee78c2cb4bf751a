#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

// Reading a translation source file (.ts) for the tests of the compiled tables.
namespace TestSupport {

struct TranslationMessage
{
    QString context;
    QString source;
};

// Every (context, source) of a translation source file, obsolete entries left out;
// empty when the file cannot be read.
inline QList<TranslationMessage> readTranslationMessages(const QString &path)
{
    QList<TranslationMessage> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context;
    TranslationMessage current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = {context, QString()};
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            if (type != QLatin1String("obsolete") && type != QLatin1String("vanished"))
                out << current;
        }
    }
    return out;
}

// The %1, %2 ... of a text.
inline QSet<QString> placeholders(const QString &text)
{
    QSet<QString> out;
    static const QRegularExpression re(QStringLiteral("%\\d+"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

} // namespace TestSupport
