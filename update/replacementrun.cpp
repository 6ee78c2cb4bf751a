/*
 * Replaces installed files with downloaded copies so that a run either completes or can be undone,
 * even after a crash. add checks each copy and keeps the target's old file in the keep folder, by
 * hard link or by copy. commit writes a flushed JSON record of every step and of the folders it
 * will make, makes those folders, installs each copy over its target, then unlinks the record.
 * After a failure, or at the next construction while a record is still there, putBack restores the
 * kept files in reverse order and removes the made folders.
 */
#include "replacementrun.h"

#include "filereplacer.h"
#include "update_package.h"
#include "workentry.h"

#include <common/mwstaticclass.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtDebug>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QFile::encodeName gives the path in the local 8-bit encoding that the POSIX calls below take.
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

QString idOf(const struct stat &st)
{
    // The identity has the form "device:inode", which readRecord later checks against the pattern
    // digits:digits.
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// Device and inode of the file at path itself, a link not followed; empty
// when nothing is there. A rename carries them from the copy to its target.
QString fileId(const QString &path)
{
    struct stat st = {};
    if (::lstat(native(path).constData(), &st) != 0)
        return QString();
    return idOf(st);
}

bool isDigest(const QString &text)
{
    // The digest must be exactly 32 lowercase hex characters; uppercase, or 31 characters, fails.
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    return digest.match(text).hasMatch();
}

// The old file kept as kept is the one still at target: a link to it, or a
// copy of the same kind and bytes.
bool isTwin(const QString &kept, const QString &target)
{
    struct stat a = {};
    struct stat b = {};
    if (::lstat(native(kept).constData(), &a) != 0 || ::lstat(native(target).constData(), &b) != 0)
        return false;
    // Same device and inode means a hard link, which is what add makes when link(2) succeeds.
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    // A different file type or size rules out a twin before any hashing.
    if ((a.st_mode & S_IFMT) != (b.st_mode & S_IFMT) || a.st_size != b.st_size)
        return false;
    if (S_ISLNK(a.st_mode))
        return QFile::symLinkTarget(kept) == QFile::symLinkTarget(target);
    // Only a regular file is hashed; any other type counts as no twin.
    return S_ISREG(a.st_mode) && CMwStaticClass::fileMd5(kept) == CMwStaticClass::fileMd5(target);
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        // A short write is no error: the loop advances by n and writes the rest. A zero return
        // counts as failure, so the loop cannot run forever.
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
        // A zero read is end of file, the only way this loop succeeds.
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
    // The times are taken up front so the kept file carries the original's access and modification
    // times.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(source.constData(), target, sizeof target);
        // A result equal to the buffer size may be truncated, so it counts as too long. readlink
        // writes no terminator, hence the explicit length below.
        if (n < 0 || size_t(n) >= sizeof target)
            return fail(error, n < 0 ? lastError() : QStringLiteral("the link is too long"));
        if (::symlink(QByteArray(target, int(n)).constData(), dest.constData()) != 0)
            return fail(error, lastError());
        ::utimensat(AT_FDCWD, dest.constData(), times, AT_SYMLINK_NOFOLLOW);
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("not a file"));

    // O_NOFOLLOW refuses a link put in place between the lstat and the open.
    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return fail(error, lastError());
    // O_EXCL fails when anything already has the kept name, so nothing is overwritten or followed.
    // Mode 0600 keeps the bytes private until fchmod sets the final mode.
    const int out = ::open(dest.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int cause = errno;
        ::close(in);
        return fail(error, errorText(cause));
    }
    // Only a privileged updater may give the copy the file's owner. A copy
    // owned by the updater's user never runs as that user: without the file's
    // owner it loses the set-id bits, as cp -p does.
    mode_t mode = st.st_mode & 07777;
    if (::fchown(out, st.st_uid, st.st_gid) != 0)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    // The times are set after the bytes, since writing would change the modification time. fsync
    // comes last, so the kept file is on disk before commit relies on it.
    const bool copied = copyBytes(in, out) && ::fchmod(out, mode) == 0
        && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    // errno is saved before close, which may change it.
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

// First finishes a run that a crash left behind. If that fails, m_notReady holds the reason: add
// then refuses every step, and the destructor leaves the keep folder in place.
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
    // m_keepOldFiles is set by a rollback that left its record, or an old file, that must survive
    // until the next start.
    if (m_notReady.isEmpty() && !m_keepOldFiles)
        removeKeepFolder(m_keepFolder);
}

QString ReplacementRun::recordPath() const
{
    return m_keepFolder + QLatin1Char('/') + update_package::RecordName;
}

void ReplacementRun::removeKeepFolder(const QString &keepFolder)
{
    // Walked from the installation folder: a link at update/ is refused, one
    // at the keep folder or inside it goes itself, not what it points to.
    const QString keep = QDir::cleanPath(keepFolder);
    // For the keep folder "/opt/app/update/keep", the tree "update/keep" is removed under
    // "/opt/app".
    const QString update = parentOf(keep);
    QString why;
    const CMwStaticClass::Removal removal = CMwStaticClass::removeTree(
        parentOf(update), QFileInfo(update).fileName() + QLatin1Char('/') + QFileInfo(keep).fileName(),
        CMwStaticClass::InPlace::Remove, &why);
    if (removal == CMwStaticClass::Removal::Refused || removal == CMwStaticClass::Removal::Failed)
        qWarning().noquote() << why;
}

QString ReplacementRun::keptName(int index, const QString &name)
{
    // Index 3 with name "app.bin" gives "3-app.bin". A name whose encoded form exceeds NAME_MAX
    // falls back to "3"; the index alone keeps it unique in the keep folder.
    const QString kept = QString::number(index) + QLatin1Char('-') + name;
    return native(kept).size() > NAME_MAX ? QString::number(index) : kept;
}

bool ReplacementRun::isRunsFile(const Step &step, const QString &path)
{
    struct stat st = {};
    // Device and inode alone are no proof: a file made after the run's one was
    // removed may get its inode at once.
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && idOf(st) == step.copyId && qint64(st.st_size) == step.size
        && CMwStaticClass::fileMd5(path) == step.md5;
}

bool ReplacementRun::readRecord(const QString &keepFolder, Record *record, QString *error)
{
    // A run's record lists at most the entries of one package list, so the
    // list's bound holds it; a link, FIFO or device in its place is no record.
    QByteArray bytes;
    if (!WorkEntry::read(keepFolder + QLatin1Char('/') + update_package::RecordName,
                         update_package::MaxListBytes, &bytes, error))
        return false;
    QJsonParseError parsed = {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return fail(error, QStringLiteral("it is no JSON object"));
    const QJsonObject top = document.object();
    const QJsonValue stepsValue = top.value(QStringLiteral("steps"));
    const QJsonValue foldersValue = top.value(QStringLiteral("madeFolders"));
    // An empty steps array is refused, because commit never writes a record for an empty run.
    if (!stepsValue.isArray() || stepsValue.toArray().isEmpty() || !foldersValue.isArray())
        return fail(error, QStringLiteral("it has no steps or no made folders"));

    const QString updateFolder = parentOf(keepFolder);
    const QJsonArray stepsRead = stepsValue.toArray();
    QList<Step> steps;
    QSet<QString> targets;
    for (int i = 0; i < stepsRead.size(); ++i) {
        auto refuse = [&](const QString &why) {
            return fail(error, QStringLiteral("step %1 %2").arg(i).arg(why));
        };
        const QJsonObject o = stepsRead.at(i).toObject();
        Step step;
        const std::pair<const char *, QString *> texts[] = {
            {"name", &step.name}, {"folder", &step.folder}, {"copy", &step.copy},
            {"target", &step.target}, {"kept", &step.kept}, {"copyId", &step.copyId},
            {"md5", &step.md5}};
        for (const auto &field : texts) {
            const QJsonValue value = o.value(QLatin1String(field.first));
            if (!value.isString())
                return refuse(QStringLiteral("has no text \"%1\"").arg(QLatin1String(field.first)));
            *field.second = value.toString();
        }
        const QJsonValue size = o.value(QStringLiteral("size"));
        const double bytes = size.toDouble(-1);
        // Whole numbers up to 2^53 are exact in a JSON number.
        if (!size.isDouble() || bytes < 0 || bytes > 9007199254740992.0 || bytes != qint64(bytes))
            return refuse(QStringLiteral("has no size"));
        step.size = qint64(bytes);
        static const QRegularExpression id(QStringLiteral("^[0-9]+:[0-9]+$"));
        if (!id.match(step.copyId).hasMatch() || !isDigest(step.md5))
            return refuse(QStringLiteral("has no file identity"));

        // Only what a run of this installation may touch: the target its entry
        // resolves to, its copy in the update folder, its old file in the keep
        // folder under the name add gives it.
        QString reason;
        QString resolved;
        // The target is resolved anew from folder and name, so a step can name only the target its
        // own entry resolves to.
        if (!FileReplacer::targetPath(step.folder, step.name, &resolved, &reason))
            return refuse(reason);
        if (resolved != step.target)
            return refuse(QStringLiteral("names %1, not %2").arg(step.target, resolved));
        // This matches add, which refuses a target listed twice.
        if (targets.contains(step.target))
            return refuse(QStringLiteral("names %1 twice").arg(step.target));
        targets.insert(step.target);
        if (step.copy != updateFolder + QLatin1Char('/') + step.name)
            return refuse(QStringLiteral("has its copy %1 outside the update folder").arg(step.copy));
        const QString kept = keepFolder + QLatin1Char('/') + keptName(i, step.name);
        // A step without a kept file must have nothing at its would-be kept name. A step with one
        // must use exactly the name add gives index i, e.g. "<keep>/2-app.bin" for the third step.
        if (step.kept.isEmpty() ? !fileId(kept).isEmpty() : step.kept != kept)
            return refuse(QStringLiteral("keeps its old file as %1, not as %2")
                              .arg(step.kept.isEmpty() ? QStringLiteral("nothing") : step.kept, kept));
        steps.append(step);
    }

    const QString root = FileReplacer::installationRoot();
    QStringList madeFolders;
    for (const QJsonValue &value : foldersValue.toArray()) {
        const QString folder = value.toString();
        bool onTheWay = false;
        // A made folder must lie above at least one target. For example, "/opt/app/plugins" passes
        // when a target is "/opt/app/plugins/x.so".
        for (const Step &step : qAsConst(steps))
            onTheWay = onTheWay || step.target.startsWith(folder + QLatin1Char('/'));
        // Equality with cleanPath rejects ".", ".." and doubled slashes, and the root prefix keeps
        // every removal inside the installation.
        if (!value.isString() || QDir::cleanPath(folder) != folder
            || !folder.startsWith(root + QLatin1Char('/')) || !onTheWay)
            return fail(error, QStringLiteral("the made folder %1 is on no step's way").arg(folder));
        madeFolders << folder;
    }
    // The output is filled only after every step and folder has passed, so a failed read leaves it
    // untouched.
    record->steps = steps;
    record->madeFolders = madeFolders;
    return true;
}

bool ReplacementRun::finishLeftOver(const QString &keepFolder, QList<Kept> *left, QString *error)
{
    // left is emptied first because putBack only appends to it.
    left->clear();
    const QString recordFile = keepFolder + QLatin1Char('/') + update_package::RecordName;
    if (!isUnfinished(keepFolder)) {
        // No record: no rename was made, the kept files are the old files' twins.
        removeKeepFolder(keepFolder);
        return true;
    }

    // Nothing is acted on before the whole record passed.
    Record record;
    QString reason;
    if (!readRecord(keepFolder, &record, &reason)) {
        qWarning().noquote() << "the record" << recordFile << "of an interrupted update cannot be used:"
                             << reason;
        return fail(error, QStringLiteral("the record %1 cannot be used: %2").arg(recordFile, reason));
    }

    QStringList done;
    QStringList stays;
    // all is true when every replaced target was restored or removed. done lists those actions;
    // stays lists kept files that must outlive this start.
    const bool all = putBack(record.steps, record.madeFolders, left, &done, &stays);
    // The copies the run had not renamed yet go, as after any failed run.
    for (const Step &step : qAsConst(record.steps)) {
        // isRunsFile proves the file at the copy path is the one this run placed, so an unrelated
        // file with that name survives.
        if (isRunsFile(step, step.copy))
            QFile::remove(step.copy);
    }
    // The folders are flushed before the record is unlinked, so the restoring renames are on disk
    // before the record that would repeat them is gone.
    syncFolders(record.steps, record.madeFolders, keepFolder);
    // On a partial failure the record stays, and the next construction tries again.
    if (!all) {
        QStringList names;
        for (const Kept &k : qAsConst(*left))
            names << k.target;
        return fail(error, QStringLiteral("%1 could not be put back").arg(names.join(QStringLiteral(", "))));
    }
    if (::unlink(native(recordFile).constData()) != 0)
        qWarning().noquote() << "cannot remove" << recordFile << ":" << lastError();
    warnUnflushed(keepFolder);
    // The keep folder stays while any kept old file has to stay in it.
    if (stays.isEmpty())
        removeKeepFolder(keepFolder);
    qWarning().noquote() << "An update that ended midway was finished:"
                         << (done.isEmpty() ? QStringLiteral("no file had been replaced yet")
                                            : done.join(QStringLiteral("; ")));
    return true;
}

bool ReplacementRun::isUnfinished(const QString &keepFolder)
{
    struct stat st = {};
    // lstat on the keep folder refuses a link there through S_ISDIR, while a record of any file
    // type counts as present.
    return ::lstat(native(keepFolder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && ::lstat(native(keepFolder + QLatin1Char('/') + update_package::RecordName).constData(), &st) == 0;
}

void ReplacementRun::removeLeftCopies(const QString &keepFolder, const QString &ownName)
{
    // For the keep folder "/opt/app/update/keep", updateFolder is "/opt/app/update" and
    // installation is "/opt/app".
    const QString updateFolder = parentOf(QDir::cleanPath(keepFolder));
    const QString installation = parentOf(updateFolder);
    const QString updateName = QFileInfo(updateFolder).fileName();
    const QStringList names = QDir(updateFolder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // The caller's own name, the list, its signature and work files are kept. Every other
        // entry that is not a folder counts as a leftover copy.
        if (name == ownName || name == update_package::PlistName
            || name == update_package::SignatureName || update_package::isWorkFile(name))
            continue;
        const QString path = updateFolder + QLatin1Char('/') + name;
        struct stat st = {};
        // An entry that vanished after the listing is skipped.
        if (::lstat(native(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue; // folders are no copies
        // A link goes itself, never what it points to.
        QString why;
        if (CMwStaticClass::removeTree(installation, updateName + QLatin1Char('/') + name,
                                       CMwStaticClass::InPlace::Remove, &why)
            == CMwStaticClass::Removal::Removed)
            qWarning().noquote() << "removed" << path << ", left by an update that ended midway";
        else if (!why.isEmpty())
            qWarning().noquote() << why;
    }
}

bool ReplacementRun::add(const QString &copy, const QString &folder, const QString &name,
                         const QString &md5, QString *error)
{
    // Only the constructor sets m_notReady, so a run that could not finish its leftover takes no
    // step at all.
    if (!m_notReady.isEmpty())
        return fail(error, m_notReady);
    QString target;
    // FileReplacer resolves the target from folder and name, and its reason is passed through
    // error.
    if (!FileReplacer::targetPath(folder, name, &target, error))
        return false;
    for (const Step &step : qAsConst(m_steps)) {
        if (step.target == target)
            return fail(error, QStringLiteral("%1 is listed twice").arg(target));
    }
    // Recorded as the start after a crash expects it.
    const QString placed = parentOf(m_keepFolder) + QLatin1Char('/') + name;
    // cleanPath lets "update/./x" match "update/x", while a copy elsewhere or under another name
    // is refused, as readRecord would refuse it.
    if (QDir::cleanPath(copy) != placed)
        return fail(error, QStringLiteral("the copy %1 is not in the update folder").arg(copy));
    if (!isDigest(md5))
        return fail(error, QStringLiteral("no digest for %1").arg(copy));
    struct stat st = {};
    // lstat refuses a link at the copy path instead of following it.
    if (::lstat(native(copy).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("the copy %1 is not a file").arg(copy));
    if (QFileInfo(target).isDir())
        return fail(error, QStringLiteral("a folder is in the way of %1").arg(target));

    // The copy's identity, size and MD5 are taken now. After the rename they mark the target as
    // this run's file for putBack.
    Step step{name, folder, placed, target, QString(), idOf(st), qint64(st.st_size), md5};
    struct stat old = {};
    // With nothing at the target, kept stays empty, and a rollback removes the new file instead of
    // restoring an old one.
    if (::lstat(native(target).constData(), &old) == 0) {
        // The keep folder is made only when the first old file has to be kept.
        if (!QFileInfo(m_keepFolder).isDir() && !QDir().mkpath(m_keepFolder))
            return fail(error, QStringLiteral("cannot make %1").arg(m_keepFolder));
        // The index is the step count before the append, which is the i that readRecord checks
        // against.
        step.kept = m_keepFolder + QLatin1Char('/') + keptName(m_steps.size(), name);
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
    // The copy's bytes are flushed before the step counts, so a crash after the rename finds them
    // at the target.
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
                                 {QStringLiteral("copyId"), step.copyId},
                                 {QStringLiteral("size"), step.size},
                                 {QStringLiteral("md5"), step.md5}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{
        {QStringLiteral("steps"), steps},
        {QStringLiteral("madeFolders"), QJsonArray::fromStringList(m_madeFolders)}}).toJson();
    // Whole or not there: written aside, flushed, then renamed into place.
    const QString record = recordPath();
    const QString part = update_package::partName(record);
    QFile file(part);
    // flush moves Qt's buffer into the file; syncToDisk below makes it durable.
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
    // rename(2) replaces any earlier record in one step, so a crash leaves the old record or the
    // new one, never part of one.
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
    // An empty run writes no record and changes nothing.
    if (m_steps.isEmpty())
        return true;
    // The folders still missing on the way to the targets, outer first. The
    // record names them before the first is made, so that the start after a
    // crash removes them again.
    m_madeFolders.clear();
    for (const Step &step : qAsConst(m_steps)) {
        QStringList missing;
        struct stat st = {};
        // Walks up from each target's parent until lstat finds something. For "/opt/app/a/b/f"
        // with only "/opt/app" present, missing becomes "/opt/app/a" then "/opt/app/a/b".
        for (QString folder = parentOf(step.target); ::lstat(native(folder).constData(), &st) != 0;
             folder = parentOf(folder))
            missing.prepend(folder);
        for (const QString &folder : qAsConst(missing)) {
            // Each folder is listed once, outer first; removeMadeFolders walks the list backwards,
            // so inner folders go first.
            if (!m_madeFolders.contains(folder))
                m_madeFolders << folder;
        }
    }
    if (!writeRecord(error)) {
        *failedName = m_steps.first().name;
        // discard clears the steps and the plan. The destructor later removes the keep folder with
        // its kept links, since m_keepOldFiles is still false.
        discard();
        return false;
    }

    // Puts back what the steps before failed replaced; false.
    auto rollBack = [&](QString failed) {
        *failedName = failed;
        QStringList done;
        QStringList stays;
        // Steps not yet installed are skipped inside putBack, because their targets are not this
        // run's files.
        const bool all = putBack(m_steps, m_madeFolders, notPutBack, &done, &stays);
        syncFolders(m_steps, m_madeFolders, m_keepFolder);
        if (all)
            ::unlink(native(recordPath()).constData());
        // With the record for the next start, or an old file that stays.
        m_keepOldFiles = !all || !stays.isEmpty();
        m_steps.clear();
        m_madeFolders.clear();
        return false;
    };
    // Every folder is made before any target is replaced, so a failure here replaces nothing.
    for (const Step &step : qAsConst(m_steps)) {
        QStringList made;
        // A folder of "./" is the installation root itself, so there is nothing to make.
        const bool ready = step.folder == QLatin1String("./")
            || FileReplacer::makePath(step.folder, error, &made);
        for (const QString &folder : qAsConst(made)) {
            if (!m_madeFolders.contains(folder))
                m_madeFolders << folder; // made after the record was planned: removed here only
        }
        if (!ready)
            return rollBack(step.name);
    }
    for (const Step &step : qAsConst(m_steps)) {
        // The first failed install rolls back every target installed before it.
        if (!FileReplacer::install(step.copy, step.target, error))
            return rollBack(step.name);
    }
    // The renames are flushed in their folders before the record goes.
    syncFolders(m_steps, m_madeFolders, m_keepFolder);
    if (::unlink(native(recordPath()).constData()) != 0)
        qWarning().noquote() << "cannot remove" << recordPath() << ":" << lastError();
    // Flushes the keep folder so the record's removal reaches the disk.
    warnUnflushed(m_keepFolder);
    m_steps.clear();
    m_madeFolders.clear();
    return true;
}

void ReplacementRun::discard()
{
    // A folder that still holds anything fails rmdir, is warned about and stays.
    if (!removeMadeFolders(m_madeFolders))
        qWarning().noquote() << "a folder made for the update could not be removed";
    m_madeFolders.clear();
    m_steps.clear();
}

bool ReplacementRun::putBack(const QList<Step> &steps, const QStringList &madeFolders,
                             QList<Kept> *left, QStringList *done, QStringList *stays)
{
    // Counts the entries already in left, so the result reports only this call's failures.
    const int notPutBack = left->size();
    // Reverse order undoes the last replacement first.
    for (int i = steps.size() - 1; i >= 0; --i) {
        const Step &step = steps.at(i);
        if (!isRunsFile(step, step.target)) {
            // Never replaced, put back already, or changed since the run: it
            // stays as it is. Its kept old file stays too, unless it is that
            // very file.
            if (!step.kept.isEmpty() && !fileId(step.kept).isEmpty() && !isTwin(step.kept, step.target)) {
                qWarning().noquote() << step.target << "is not the file the update put there:"
                                     << "it stays as it is, and its old file stays as" << step.kept
                                     << "until the updater starts or updates next";
                stays->append(step.kept);
            }
            continue;
        }
        const QByteArray target = native(step.target);
        if (step.kept.isEmpty()) {
            // The target had no old file, so removing the new one returns it to absent.
            if (::unlink(target.constData()) == 0) {
                done->append(QStringLiteral("removed the new %1").arg(step.target));
            } else {
                qWarning().noquote() << "cannot remove the new" << step.target << ":" << lastError();
                left->append({step.target, QString()});
            }
            continue;
        }
        // The kept file is gone, so the new file stays and the target is reported as not put back.
        if (fileId(step.kept).isEmpty()) {
            qWarning().noquote() << "the old copy" << step.kept << "of" << step.target
                                 << "is missing: the file stays new";
            left->append({step.target, step.kept, true});
            continue;
        }
        // rename moves the kept file back over the new one, which takes it out of the keep folder.
        if (::rename(native(step.kept).constData(), target.constData()) == 0) {
            done->append(QStringLiteral("put back %1").arg(step.target));
        } else {
            qWarning().noquote() << "cannot put back" << step.target << "from" << step.kept << ":"
                                 << lastError();
            left->append({step.target, step.kept});
        }
    }
    // Folders go after the files, since rmdir removes only empty folders.
    if (!removeMadeFolders(madeFolders))
        qWarning().noquote() << "a folder made for the update could not be removed";
    // Compares with the count taken at entry, so only this call's failures make the result false.
    return left->size() == notPutBack;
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
        // rmdir removes only empty folders. ENOENT counts as done, so a folder that is already
        // gone is no failure.
        if (::rmdir(native(madeFolders.at(i)).constData()) != 0 && errno != ENOENT) {
            qWarning().noquote() << "cannot remove" << madeFolders.at(i) << ":" << lastError();
            all = false;
        }
    }
    return all;
}
