#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// A replacement run of the helper (replacementhelper.cpp) on the installation
// app, for FOLDER NAME pairs, stopped where it pauses: after that many renames,
// or "record" before its record is placed. wrapper: a program and its
// arguments to run the helper under. True once it paused there; the caller
// kills it.
inline bool startPausedRun(QProcess &run, const QString &helper, const QString &app,
                           const QString &pauseAt, const QStringList &entries,
                           const QStringList &wrapper = {},
                           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QStringList args = wrapper;
    args << helper << app << pauseAt << entries;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.setProcessEnvironment(environment);
    run.start(args.takeFirst(), args);
    return run.waitForStarted() && run.waitForReadyRead(60000) && run.readLine().trimmed() == "paused";
}

// Kills the paused run and waits for its end.
inline bool killRun(QProcess &run)
{
    run.kill();
    return run.waitForFinished();
}
