#include "replacementrun.h"

#include "filereplacer.h"
#include "update_package.h"

#include <common/mwstaticclass.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtDebug>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString errorText(int cause)
{
    return QString::fromLocal8Bit(std::strerror(cause));
}

QString lastError()
{
    return errorText(errno);
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Device and inode of the file at path itself, a link not followed; empty
// when nothing is there. A rename carries them from the copy to its target.
QString fileId(const QString &path)
{
    struct stat st = {};
    if (::lstat(native(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool copyBytes(int in, int out)
{
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, block, n))
            return false;
    }
}

// Keeps the file at from as to where no hard link can be made: a link as a
// link, a file's bytes with its mode, times and (where allowed) owner, flushed.
bool copyKept(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = native(from);
    const QByteArray dest = native(to);
    struct stat st = {};
    if (::lstat(source.constData(), &st) != 0)
        return fail(error, lastError());
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(source.constData(), target, sizeof target);
        if (n < 0 || size_t(n) >= sizeof target)
            return fail(error, n < 0 ? lastError() : QStringLiteral("the link is too long"));
        if (::symlink(QByteArray(target, int(n)).constData(), dest.constData()) != 0)
            return fail(error, lastError());
        ::utimensat(AT_FDCWD, dest.constData(), times, AT_SYMLINK_NOFOLLOW);
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("not a file"));

    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return fail(error, lastError());
    const int out = ::open(dest.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int cause = errno;
        ::close(in);
        return fail(error, errorText(cause));
    }
    // Only a privileged updater may give the copy the file's owner; the mode
    // follows the owner, as chown clears the set-id bits.
    if (::fchown(out, st.st_uid, st.st_gid) != 0) {
    }
    const bool copied = copyBytes(in, out) && ::fchmod(out, st.st_mode & 07777) == 0
        && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    const int cause = errno;
    ::close(in);
    ::close(out);
    if (!copied) {
        ::unlink(dest.constData());
        return fail(error, errorText(cause));
    }
    return true;
}

void warnUnflushed(const QString &path)
{
    QString error;
    if (!CMwStaticClass::syncToDisk(path, &error))
        qWarning().noquote() << error;
}

} // namespace

ReplacementRun::ReplacementRun(const QString &keepFolder)
    : m_keepFolder(keepFolder)
{
    QList<Kept> left;
    QString error;
    if (!finishLeftOver(keepFolder, &left, &error))
        m_notReady = QStringLiteral("an interrupted update is not finished: %1").arg(error);
}

ReplacementRun::~ReplacementRun()
{
    if (m_notReady.isEmpty() && !m_keepOldFiles)
        removeKeepFolder(m_keepFolder);
}

QString ReplacementRun::recordPath() const
{
    return m_keepFolder + QLatin1Char('/') + update_package::RecordName;
}

void ReplacementRun::removeKeepFolder(const QString &keepFolder)
{
    struct stat st = {};
    if (::lstat(native(keepFolder).constData(), &st) != 0)
        return;
    // Never followed: a link there goes, not what it points to.
    if (!S_ISDIR(st.st_mode)) {
        QFile::remove(keepFolder);
        return;
    }
    if (!QDir(keepFolder).removeRecursively())
        qWarning().noquote() << "cannot remove" << keepFolder;
}

bool ReplacementRun::finishLeftOver(const QString &keepFolder, QList<Kept> *left, QString *error)
{
    left->clear();
    struct stat st = {};
    const QString record = keepFolder + QLatin1Char('/') + update_package::RecordName;
    if (::lstat(native(keepFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || ::lstat(native(record).constData(), &st) != 0) {
        // No record: no rename was made, the kept files are the old files' twins.
        removeKeepFolder(keepFolder);
        return true;
    }

    QFile file(record);
    QJsonParseError parsed = {};
    const QJsonDocument document = file.open(QIODevice::ReadOnly)
        ? QJsonDocument::fromJson(file.readAll(), &parsed)
        : QJsonDocument();
    const QJsonArray stepsRead = document.object().value(QStringLiteral("steps")).toArray();
    if (!document.isObject() || stepsRead.isEmpty()) {
        qWarning().noquote() << "cannot read the record" << record << "of an interrupted update";
        return fail(error, QStringLiteral("the record %1 cannot be read").arg(record));
    }
    QList<Step> steps;
    for (const QJsonValue &value : stepsRead) {
        const QJsonObject o = value.toObject();
        const Step step{o.value(QStringLiteral("name")).toString(),
                        o.value(QStringLiteral("folder")).toString(),
                        o.value(QStringLiteral("copy")).toString(),
                        o.value(QStringLiteral("target")).toString(),
                        o.value(QStringLiteral("kept")).toString(),
                        o.value(QStringLiteral("copyId")).toString()};
        // Only what this run may touch: its targets as the entry check resolves
        // them, old files in the keep folder, copies beside it.
        QString resolved;
        const bool sound = FileReplacer::targetPath(step.folder, step.name, &resolved, nullptr)
            && resolved == step.target && parentOf(step.copy) == parentOf(keepFolder)
            && (step.kept.isEmpty() || parentOf(step.kept) == keepFolder);
        if (!sound) {
            qWarning().noquote() << "the record" << record << "names" << step.target
                                 << "outside the run's places";
            left->append({step.target, step.kept});
            continue;
        }
        steps.append(step);
    }
    QStringList madeFolders;
    for (const QJsonValue &value : document.object().value(QStringLiteral("madeFolders")).toArray())
        madeFolders << value.toString();

    QStringList done;
    const bool all = putBack(steps, madeFolders, left, &done) && left->isEmpty();
    // The copies the run had not renamed yet go, as after any failed run.
    for (const Step &step : qAsConst(steps)) {
        if (!step.copyId.isEmpty() && fileId(step.copy) == step.copyId)
            QFile::remove(step.copy);
    }
    syncFolders(steps, madeFolders, keepFolder);
    if (!all) {
        QStringList names;
        for (const Kept &k : qAsConst(*left))
            names << k.target;
        return fail(error, QStringLiteral("%1 could not be put back").arg(names.join(QStringLiteral(", "))));
    }
    if (::unlink(native(record).constData()) != 0)
        qWarning().noquote() << "cannot remove" << record << ":" << lastError();
    warnUnflushed(keepFolder);
    removeKeepFolder(keepFolder);
    qWarning().noquote() << "An update that ended midway was finished:"
                         << (done.isEmpty() ? QStringLiteral("no file had been replaced yet")
                                            : done.join(QStringLiteral("; ")));
    return true;
}

bool ReplacementRun::add(const QString &copy, const QString &folder, const QString &name,
                         QString *error)
{
    if (!m_notReady.isEmpty())
        return fail(error, m_notReady);
    QString target;
    if (!FileReplacer::targetPath(folder, name, &target, error))
        return false;
    for (const Step &step : qAsConst(m_steps)) {
        if (step.target == target)
            return fail(error, QStringLiteral("%1 is listed twice").arg(target));
    }
    struct stat st = {};
    if (::lstat(native(copy).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("the copy %1 is not a file").arg(copy));
    if (folder != QLatin1String("./") && !FileReplacer::makePath(folder, error, &m_madeFolders))
        return false;
    if (QFileInfo(target).isDir())
        return fail(error, QStringLiteral("a folder is in the way of %1").arg(target));

    Step step{name, folder, copy, target, QString(), fileId(copy)};
    struct stat old = {};
    if (::lstat(native(target).constData(), &old) == 0) {
        if (!QFileInfo(m_keepFolder).isDir() && !QDir().mkpath(m_keepFolder))
            return fail(error, QStringLiteral("cannot make %1").arg(m_keepFolder));
        QString kept = QString::number(m_steps.size()) + QLatin1Char('-') + name;
        if (native(kept).size() > NAME_MAX)
            kept = QString::number(m_steps.size());
        step.kept = m_keepFolder + QLatin1Char('/') + kept;
        // link(2) takes a link at target as it is, without following it. A file
        // system without hard links, or one the kernel will not link for this
        // user, gets a copy.
        if (::link(native(target).constData(), native(step.kept).constData()) != 0) {
            const QString linkError = lastError();
            QString copyError;
            if (!copyKept(target, step.kept, &copyError))
                return fail(error, QStringLiteral("cannot keep %1 as %2: %3, nor as a copy: %4")
                                       .arg(target, step.kept, linkError, copyError));
            qWarning().noquote() << "cannot link" << target << "as" << step.kept << ":" << linkError
                                 << "- kept a copy instead";
        }
    }
    if (!CMwStaticClass::syncToDisk(copy, error))
        return false;
    m_steps.append(step);
    return true;
}

QStringList ReplacementRun::targets() const
{
    QStringList targets;
    for (const Step &step : m_steps)
        targets << step.target;
    return targets;
}

bool ReplacementRun::writeRecord(QString *error) const
{
    if (!QFileInfo(m_keepFolder).isDir() && !QDir().mkpath(m_keepFolder))
        return fail(error, QStringLiteral("cannot make %1").arg(m_keepFolder));
    QJsonArray steps;
    for (const Step &step : m_steps) {
        steps.append(QJsonObject{{QStringLiteral("name"), step.name},
                                 {QStringLiteral("folder"), step.folder},
                                 {QStringLiteral("copy"), step.copy},
                                 {QStringLiteral("target"), step.target},
                                 {QStringLiteral("kept"), step.kept},
                                 {QStringLiteral("copyId"), step.copyId}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{
        {QStringLiteral("steps"), steps},
        {QStringLiteral("madeFolders"), QJsonArray::fromStringList(m_madeFolders)}}).toJson();
    // Whole or not there: written aside, flushed, then renamed into place.
    const QString record = recordPath();
    const QString part = update_package::partName(record);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        QFile::remove(part);
        return fail(error, QStringLiteral("cannot write %1: %2").arg(part, file.errorString()));
    }
    file.close();
    if (!CMwStaticClass::syncToDisk(part, error)) {
        QFile::remove(part);
        return false;
    }
    if (::rename(native(part).constData(), native(record).constData()) != 0) {
        const QString why = lastError();
        QFile::remove(part);
        return fail(error, QStringLiteral("cannot write %1: %2").arg(record, why));
    }
    // The record and the kept files' links, and the keep folder in its parent.
    return CMwStaticClass::syncToDisk(m_keepFolder, error)
        && CMwStaticClass::syncToDisk(parentOf(m_keepFolder), error);
}

bool ReplacementRun::commit(QString *failedName, QString *error, QList<Kept> *notPutBack)
{
    notPutBack->clear();
    if (m_steps.isEmpty())
        return true;
    if (!writeRecord(error)) {
        *failedName = m_steps.first().name;
        discard();
        return false;
    }
    for (int i = 0; i < m_steps.size(); ++i) {
        if (FileReplacer::install(m_steps.at(i).copy, m_steps.at(i).target, error))
            continue;
        *failedName = m_steps.at(i).name;
        QStringList done;
        const bool all = putBack(m_steps, m_madeFolders, notPutBack, &done);
        syncFolders(m_steps, m_madeFolders, m_keepFolder);
        if (all)
            ::unlink(native(recordPath()).constData());
        else
            m_keepOldFiles = true; // with the record, for the next start
        m_steps.clear();
        m_madeFolders.clear();
        return false;
    }
    syncFolders(m_steps, m_madeFolders, m_keepFolder);
    if (::unlink(native(recordPath()).constData()) != 0)
        qWarning().noquote() << "cannot remove" << recordPath() << ":" << lastError();
    warnUnflushed(m_keepFolder);
    m_steps.clear();
    m_madeFolders.clear();
    return true;
}

void ReplacementRun::discard()
{
    if (!removeMadeFolders(m_madeFolders))
        qWarning().noquote() << "a folder made for the update could not be removed";
    m_madeFolders.clear();
    m_steps.clear();
}

bool ReplacementRun::putBack(const QList<Step> &steps, const QStringList &madeFolders,
                             QList<Kept> *left, QStringList *done)
{
    bool all = true;
    for (int i = steps.size() - 1; i >= 0; --i) {
        const Step &step = steps.at(i);
        // A target that is not the step's copy was never replaced.
        if (step.copyId.isEmpty() || fileId(step.target) != step.copyId)
            continue;
        const QByteArray target = native(step.target);
        if (step.kept.isEmpty()) {
            if (::unlink(target.constData()) == 0)
                done->append(QStringLiteral("removed the new %1").arg(step.target));
            else
                qWarning().noquote() << "cannot remove the new" << step.target << ":" << lastError();
            continue;
        }
        if (fileId(step.kept).isEmpty()) {
            qWarning().noquote() << "the old copy" << step.kept << "of" << step.target
                                 << "is missing: the file stays new";
            continue;
        }
        if (::rename(native(step.kept).constData(), target.constData()) == 0) {
            done->append(QStringLiteral("put back %1").arg(step.target));
        } else {
            qWarning().noquote() << "cannot put back" << step.target << "from" << step.kept << ":"
                                 << lastError();
            left->append({step.target, step.kept});
            all = false;
        }
    }
    if (!removeMadeFolders(madeFolders))
        qWarning().noquote() << "a folder made for the update could not be removed";
    return all;
}

void ReplacementRun::syncFolders(const QList<Step> &steps, const QStringList &madeFolders,
                                 const QString &keepFolder)
{
    QStringList folders;
    for (const Step &step : steps)
        folders << parentOf(step.target) << parentOf(step.copy);
    for (const QString &made : madeFolders)
        folders << parentOf(made);
    folders << keepFolder;
    folders.removeDuplicates();
    for (const QString &folder : qAsConst(folders)) {
        if (QFileInfo(folder).isDir())
            warnUnflushed(folder);
    }
}

bool ReplacementRun::removeMadeFolders(const QStringList &madeFolders)
{
    bool all = true;
    for (int i = madeFolders.size() - 1; i >= 0; --i) {
        if (::rmdir(native(madeFolders.at(i)).constData()) != 0 && errno != ENOENT) {
            qWarning().noquote() << "cannot remove" << madeFolders.at(i) << ":" << lastError();
            all = false;
        }
    }
    return all;
}
