/*
 * Turns each Qt message into one timestamped line and appends it to log/log.txt under the
 * application folder, making the folder when it is missing. One static mutex serialises writers
 * across threads. A per-thread flag stops a message raised during a write from re-entering the
 * handler.
 */
#include "messagehandler.h"

#include <common/mwstaticclass.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

namespace {

QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug:");
    case QtWarningMsg:
        return QStringLiteral("Warning:");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal:");
    default:
        // Types outside the four named ones get an empty word, so the line reads "time| text".
        return QString();
    }
}

} // namespace

QString messageLine(QtMsgType type, const QDateTime &time, const QString &text)
{
    // A warning "disk full" becomes "<time with milliseconds>|Warning: disk full".
    return QStringLiteral("%1|%2 %3")
        .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz")), levelWord(type), text);
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    static QMutex lock;
    // A message raised while this thread writes one (a file warning from below)
    // would wait on its own lock: it is dropped instead.
    static thread_local bool writing = false;
    if (writing)
        return;
    QMutexLocker locker(&lock);
    // The flag is set only while the mutex is held, so only this thread's own nested calls see it.
    writing = true;

    const QString line = messageLine(type, QDateTime::currentDateTime(), text);
    const QString folder = CMwStaticClass::appDirPath() + QStringLiteral("log");
    if (CMwStaticClass::dirExists(folder) || CMwStaticClass::makeDir(folder)) {
        QFile file(folder + QStringLiteral("/log.txt"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QTextStream out(&file);
            out << line << "\r\n";
            out.flush();
        }
    }
    writing = false;
}
