#include "mwstaticclass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

QString CMwStaticClass::appDirPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

bool CMwStaticClass::fileExists(const QString &path)
{
    return QFile::exists(path);
}

bool CMwStaticClass::dirExists(const QString &path)
{
    return QDir(path).exists();
}

bool CMwStaticClass::makeDir(const QString &path)
{
    return QDir().mkdir(path);
}

int CMwStaticClass::countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    int lines = 0;
    while (!in.atEnd()) {
        in.readLine();
        ++lines;
    }
    return lines;
}
