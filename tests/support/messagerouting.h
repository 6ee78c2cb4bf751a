#pragma once

#include <mainwindow/logfile.h>
#include <mainwindow/startup.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

class Varnel;

// Needs varnel_mainwindow.
namespace TestSupport {

// Every message passes the main window's routing, as in the program (a change line
// marks the document modified), until the returned guard goes. The hourly log
// files go to a folder of the guard's own.
inline std::shared_ptr<void> routeMessages(Varnel *window)
{
    auto logs = std::make_shared<QTemporaryDir>();
    LogFile::setDirectory(logs->filePath(QStringLiteral("log")));
    setMainWindow(window);
    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    return std::shared_ptr<void>(nullptr, [previous, logs](void *) {
        qInstallMessageHandler(previous);
        setMainWindow(nullptr);
        LogFile::setDirectory(QString());
    });
}

} // namespace TestSupport
