#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The updater's message handler: every message becomes one line of
// "log/log.txt" in the application folder, "time|Level: text" and "\r\n".
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

// The line without its end, as the handler writes it.
QString messageLine(QtMsgType type, const QDateTime &time, const QString &text);
