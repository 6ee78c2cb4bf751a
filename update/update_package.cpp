/*
 * Vets and locates the entries of the package list: constant names for the list, its signature and
 * the updater's work files, paths below the application folder, digest comparison, and the one
 * entry check. checkEntry tests the name first, then the folder, and only then the first folder
 * part, keeping targets out of update/, makeup/ and log/ and off the updater's bridge file. The
 * list and its signature are passed over before any folder test, so their folder is never
 * examined. isUpToDate is the one check here that reads a file, computing the local copy's digest
 * on each call.
 */
#include "update_package.h"

#include <common/mwstaticclass.h>

#include <QCoreApplication>
#include <QStringList>

const QString update_package::PlistName = QStringLiteral("update_package.plist");
const QString update_package::SignatureName = QStringLiteral("update_package.plist.sig");
const QString update_package::KeepFolderName = QStringLiteral(".old");
const QString update_package::RecordName = QStringLiteral("replacement.run");
const QString update_package::LockName = QStringLiteral(".lock");

namespace {

// Any character of the Unicode category Other_Control (such as a newline, a tab or a null) makes
// the text unfit for a name or a folder.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

bool update_package::isWorkFolder(const QString &part)
{
    return part == QLatin1String("update") || part == QLatin1String("makeup")
        || part == QLatin1String("log");
}

QString update_package::partName(const QString &name)
{
    return name + QStringLiteral(".part");
}

QString update_package::bridgeName(const QString &executable)
{
    return executable + QStringLiteral(".tmp");
}

// partName appends ".part", so the two temporary names are "update_package.plist.part" and
// "update_package.plist.sig.part"; a listed file bearing either name is refused.
bool update_package::isWorkFile(const QString &name)
{
    return name == KeepFolderName || name == RecordName || name == LockName
        || name == partName(PlistName) || name == partName(SignatureName);
}

update_package::update_package(QObject *parent)
    : QObject(parent)
{
}

update_package::~update_package() = default;

// The folder is appended directly after appDirPath() with nothing added between them, so it must
// end in "/" as checkEntry requires: "plugins/" and "a.dll" give appDirPath() + "plugins/a.dll".
QString update_package::localPath(const QString &folder, const QString &name)
{
    if (folder == QLatin1String("./"))
        return CMwStaticClass::appDirPath() + name;
    return CMwStaticClass::appDirPath() + folder + name;
}

bool update_package::isUpToDate() const
{
    // A file that cannot be read is never up to date, whatever the list says.
    return sameDigest(m_md5, CMwStaticClass::fileMd5(localPath()));
}

bool update_package::sameDigest(const QString &listed, const QString &computed)
{
    return !listed.isEmpty() && !computed.isEmpty() && listed == computed;
}

update_package::EntryCheck update_package::checkEntry(const QString &name, const QString &path,
                                                      QString *reason)
{
    // Stores the reason only when the caller passed a pointer and always yields Refused, so each
    // check below ends in a single return.
    auto refuse = [reason](const char *why) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return EntryCheck::Refused;
    };

    if (name.isEmpty())
        return refuse("empty file name");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return refuse("the file name is a folder reference");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return refuse("the file name holds a folder separator or a colon");
    }
    if (hasControlCharacter(name))
        return refuse("the file name holds a control character");
    if (isWorkFile(name))
        return refuse("the file name is one of the updater's own work files");
    // The maker lists its new list (in makeup/) like any file; clients never
    // install the list or its signature from an entry, wherever it points.
    if (name == PlistName || name == SignatureName)
        return EntryCheck::PassedOver;

    if (path.isEmpty())
        return refuse("empty folder");
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return refuse("the folder holds a backslash or a colon");
    if (hasControlCharacter(path))
        return refuse("the folder holds a control character");

    QString first; // first folder below the installation, empty for "./"
    if (path != QLatin1String("./")) {
        if (path.startsWith(QLatin1Char('/')))
            return refuse("the folder is absolute");
        if (!path.endsWith(QLatin1Char('/')))
            return refuse("the folder does not end in \"/\"");
        // The trailing "/" is dropped before splitting, so "a/b/" yields "a" and "b"; a doubled
        // slash as in "a//" leaves an empty part and is refused.
        const QStringList parts = path.left(path.size() - 1).split(QLatin1Char('/'));
        for (const QString &part : parts) {
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
                return refuse("the folder has an empty, \".\" or \"..\" part");
        }
        first = parts.first();
    }

    // For "./" the name itself is the top entry, so a file named "log" in the installation folder
    // is refused just as "x.txt" in "log/" is.
    if (first.isEmpty() ? isWorkFolder(name) : isWorkFolder(first))
        return refuse("the target lies in the updater's own folders");
    // The updater keeps its old executable there while it swaps itself, and its
    // next start removes the file.
    if (first.isEmpty() && name == bridgeName(QCoreApplication::applicationName()))
        return refuse("the target is the updater's own bridge file");
    return EntryCheck::Accepted;
}
