/*
 * Drives the main window class inside the test process to check how opening, creating, saving,
 * closing, quitting, dropping and SIGTERM change its state. File choosers are replaced by lambdas,
 * message boxes are answered by watchers, and drops are sent straight to the window's event
 * handler. What is checked is the open document, the enabled actions, the window title, the logged
 * messages and the recent-file list kept in QSettings. Helpers read that state through the
 * window's actions and File menu, and copy the test document into a per-test temporary folder.
 * init clears the recent list and makes a fresh copy; cleanup clears the process-wide schema
 * templates and logical-node index, because each test builds and destroys its own window.
 * Throughout, an enabled Save action stands for unsaved changes.
 */
#include <editors/attribute.h>
#include <mainwindow/varnel.h>
#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>
#include <platform/signalnotifier.h>

#include "../support/routedmessages.h"
#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <memory>

using TestSupport::MessageCapture;
using TestSupport::answerNextMessageBox;
using Button = QMessageBox::StandardButton;
// Lets the data tables carry buttons and message types.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QtMsgType)

namespace {

// The exact question texts, compared against the texts the answer helpers record.
const QString changedQuestion = QStringLiteral("Content has changed, whether to need to save ?");
const QString quitQuestion = QStringLiteral("Do you want to quit the application ?");

// Finds an action by object name. A missing name aborts the whole run with qFatal, because no test
// could go on without it.
QAction *action(const Varnel &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// The tests take an enabled Save action to mean unsaved changes.
bool isModified(const Varnel &w)
{
    return action(w, "actionSave")->isEnabled();
}

QStringList recentList()
{
    // Reads the persisted list. QSettings() uses the organization and application names set in
    // initTestCase.
    return QSettings().value(QStringLiteral("recentFileList")).toStringList();
}

// Texts of the recent-file entries shown in the File menu, in menu order.
QStringList shownRecentEntries(const Varnel &w)
{
    QStringList texts;
    const QList<QAction *> actions = w.findChild<QMenu *>(QStringLiteral("menuFile"))->actions();
    for (QAction *a : actions) {
        // Recent entries are the visible actions that carry a path in their data; menu items with
        // empty data and hidden actions are left out.
        if (a->isVisible() && !a->data().toString().isEmpty())
            texts << a->text();
    }
    return texts;
}

// The visible entry whose data is exactly path, or null when there is none.
QAction *recentEntryFor(const Varnel &w, const QString &path)
{
    const QList<QAction *> actions = w.findChild<QMenu *>(QStringLiteral("menuFile"))->actions();
    for (QAction *a : actions) {
        if (a->isVisible() && a->data().toString() == path)
            return a;
    }
    return nullptr;
}

// A copy of the test document at dir/relative (folders made as needed).
QString copyFixture(const QString &dir, const QString &relative)
{
    const QString path = dir + QLatin1Char('/') + relative;
    // Makes any folders in relative, e.g. "sub" for "sub/doc.scd".
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an earlier copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TESTDATA "/trees.scd"), path))
        qFatal("cannot copy fixture to %s", qPrintable(path));
    // QFile::copy keeps the source's permissions; this makes the copy writable by its owner so
    // that saves to it can succeed.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Empty when the file cannot be opened, so a removed file reads as containing nothing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An edit to the open document as an editor makes it: change the node, then the
// change line enables Save.
void editDocument(Varnel &w)
{
    XmlObject *header = w.documentRoots().first()->findChild(QStringLiteral("Header"));
    // "edited" is the marker that the save checks later look for in the file.
    header->attributes[QStringLiteral("id")] = QStringLiteral("edited");
    action(w, "actionSave")->setEnabled(true);
}

struct BoxAnswers
{
    // Texts of every message box seen, in order; answering stops when it is dropped.
    std::shared_ptr<TestSupport::ModalAnswer> seen;
    // Stays true unless Escape closed some box.
    std::shared_ptr<bool> escapeLeftOpen;
};

// Answers the message boxes that show while the result lives, in turn with the
// given buttons; boxes beyond those get Cancel, so that an unexpected question
// shows up in the texts instead of hanging the test. With pressEscape, Escape is
// sent to each box first and the box must stay open.
BoxAnswers answerBoxes(QList<Button> buttons, bool pressEscape = false)
{
    // Shared, so that every copy of the lambda takes from one queue and one flag.
    auto queue = std::make_shared<QList<Button>>(std::move(buttons));
    auto escapeLeftOpen = std::make_shared<bool>(true);
    auto take = [=](QWidget *modal, TestSupport::ModalAnswer &answer) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close(); // never hang on an unexpected dialog
            return false;
        }
        // A box that is already hidden is left alone.
        if (!box->isVisible())
            return false;
        // Records the box's text into the shared answer before anything is pressed.
        TestSupport::noteMessageBox(box, answer);
        // When Escape does close the box, its queued answer is dropped, so later boxes still get
        // their own answers in order.
        if (pressEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
            if (!box->isVisible()) {
                *escapeLeftOpen = false;
                if (!queue->isEmpty())
                    queue->removeFirst();
                return false;
            }
        }
        const Button button = queue->isEmpty() ? QMessageBox::Cancel : queue->takeFirst();
        // A button the box does not have leads to a reject instead.
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
        return false;
    };
    return {TestSupport::watchModal(take, -1), escapeLeftOpen};
}

void sendDrop(Varnel &w, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    // The call below goes through QObject& because QWidget::event is protected, while
    // QObject::event is public and virtual.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // QApplication delivers a drop only to the target of a running drag, so hand
    // it to the window's event handler directly.
    static_cast<QObject &>(w).event(&drop);
}

// Where a value is typed: the attribute panel showing the IED, or the IED window's
// Logic Node table showing its LN.
enum class EditPlace { Panel, LogicNodeTable };
// The roads that leave a document and so ask whether to save it.
enum class Leave { Quit, Close, RecentEntry, Drop, Terminate };

// The cell of table in the row whose cell of keyColumn reads keyText, in the column
// headed or named column (the panel's rows name their attribute in column 0).
QTableWidgetItem *cellOf(QTableWidget *table, const QString &keyText, const QString &column)
{
    // Scans the headers. The column headed column holds the value; a column headed lnClass, when
    // there is one, holds the row key, and otherwise column 0 does. For the panel, called with an
    // empty column, no header matches, so the value comes from column 1.
    int valueColumn = -1;
    int keyColumn = 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(c);
        if (header && header->text() == column)
            valueColumn = c;
        if (header && header->text() == QLatin1String("lnClass"))
            keyColumn = c;
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *key = table->item(r, keyColumn);
        if (!key || key->text() != keyText)
            continue;
        return valueColumn < 0 ? table->item(r, 1) : table->item(r, valueColumn);
    }
    return nullptr;
}

// Double-clicks the cell as the user does and types text into the cell editor that
// opens, without Return. The editor, null when none opened.
QLineEdit *typeIntoCell(QTableWidget *table, QTableWidgetItem *cell, const QString &text)
{
    // Scrolls first, so the cell's rectangle lies on screen where the clicks land.
    table->scrollToItem(cell);
    const QPoint at = table->visualItemRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    // The cell editor is the focus widget and a child of the viewport. Any other focus means no
    // editor opened.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor || editor->parentWidget() != table->viewport())
        return nullptr;
    // Selects all, so the typed text replaces the old value.
    editor->selectAll();
    // An empty text clears the value with Delete, since keyClicks with an empty string sends
    // nothing.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    return editor;
}

} // namespace

// Lets the data tables carry EditPlace and Leave.
Q_DECLARE_METATYPE(EditPlace)
Q_DECLARE_METATYPE(Leave)

class tst_Lifecycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openFailures_data();
    void openFailures();
    void openSetsStateTitleAndRecentList();
    void recentListOrderOnReopen();
    void recentListKeepsNine();
    void recentEntryShowsAmpersand();
    void recentEntryOfDeletedFile();
    void newDocument_data();
    void newDocument();
    void saveAsCancelledKeepsPath();
    void saveAsFailureKeepsPath();
    void closeAnswers_data();
    void closeAnswers();
    void closeQuestionIgnoresEscape();
    void failedSaveKeepsDocumentOnSwitch();
    void quitAnswers_data();
    void quitAnswers();
    void quitWithoutDocument();
    void terminateAnswers_data();
    void terminateAnswers();
    void drops_data();
    void drops();
    void dragEnterNeedsUriList();
    void openCellEditorSettledBeforeTheQuestion_data();
    void openCellEditorSettledBeforeTheQuestion();

private:
    // Made fresh for every test function in init.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path; // trees.scd copied into m_dir
};

void tst_Lifecycle::initTestCase()
{
    // Test mode moves QStandardPaths to test locations, so the recent list never lands in the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    // Own settings file: test programs may run in parallel.
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_lifecycle"));
}

void tst_Lifecycle::init()
{
    // Every test starts with an empty recent list.
    QSettings().remove(QStringLiteral("recentFileList"));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A fresh writable copy each time, since tests edit, save and delete it.
    m_path = copyFixture(m_dir->path(), QStringLiteral("doc.scd"));
}

void tst_Lifecycle::cleanup()
{
    // A window destroyed with its document open leaves the process-wide indexes
    // pointing into it.
    XmlSchema::instance()->clearTemplates();
    XmlCheck::instance()->logicalNodeIndex.clear();
    m_dir.reset();
}

void tst_Lifecycle::openFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QtMsgType>("type");
    QTest::addColumn<QString>("message");

    // An empty path fails silently: nothing at all may be logged.
    QTest::newRow("empty path") << QString() << QtDebugMsg << QString();
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/x.scd") << QtWarningMsg
                                  << QStringLiteral("File /nonexistent/x.scd no exist.");
    const QString truncated = QStringLiteral(TESTDATA "/truncated.scd");
    QTest::newRow("truncated file") << truncated << QtCriticalMsg
                                    << QStringLiteral("Open file %1 failed.").arg(truncated);
}

void tst_Lifecycle::openFailures()
{
    QFETCH(QString, path);
    QFETCH(QtMsgType, type);
    QFETCH(QString, message);

    Varnel w;
    MessageCapture capture;
    QVERIFY(!w.openFile(path));
    // When message is empty, nothing may be logged; on failure, the captured texts are printed.
    if (message.isEmpty())
        QVERIFY2(capture.messages().empty(), qPrintable(capture.texts().join('\n')));
    else
        QVERIFY2(capture.texts(type).contains(message), qPrintable(capture.texts().join('\n')));

    // A failed open leaves the window exactly as it was with nothing open.
    QVERIFY(w.documentRoots().isEmpty());
    QVERIFY(w.documentPath().isEmpty());
    QVERIFY(!w.progress()->isVisible());
    QVERIFY(action(w, "actionNew")->isEnabled());
    QVERIFY(action(w, "actionOpen")->isEnabled());
    QVERIFY(!action(w, "actionClose")->isEnabled());
    QCOMPARE(w.xmlTreeWidget()->topLevelItemCount(), 0);
    QVERIFY(recentList().isEmpty());
}

void tst_Lifecycle::openSetsStateTitleAndRecentList()
{
    Varnel w;
    // Returns m_path for the Open dialog and an empty string, as for a cancelled dialog, for any
    // other kind.
    w.setFileChooser([this](Varnel::FileDialog kind) {
        return kind == Varnel::FileDialog::Open ? m_path : QString();
    });
    MessageCapture capture;
    w.slotOpen();

    QCOMPARE(w.documentPath(), m_path);
    // The title is the program name, " - " and the full path.
    QCOMPARE(w.windowTitle(), QStringLiteral("Varnel - ") + m_path);
    QVERIFY(capture.texts(QtDebugMsg).contains(QStringLiteral("Open file %1 succeed.").arg(m_path)));
    QCOMPARE(recentList(), QStringList{m_path});
    // Entry n shows as "&n " plus the path, the & marking n as its mnemonic.
    QCOMPARE(shownRecentEntries(w), QStringList{QStringLiteral("&1 ") + m_path});
    QVERIFY(!w.progress()->isVisible());

    // With a document open, New and Open are disabled, and Save stays off until an edit.
    QVERIFY(!action(w, "actionNew")->isEnabled());
    QVERIFY(!action(w, "actionOpen")->isEnabled());
    QVERIFY(!action(w, "actionSave")->isEnabled());
    for (const char *name : {"actionClose", "actionImportICD", "actionCheckSchema",
                             "actionCheckSemantic", "actionCheckTemplate"})
        QVERIFY2(action(w, name)->isEnabled(), name);

    w.slotClose();
    QVERIFY(w.documentRoots().isEmpty());
    QVERIFY(w.documentPath().isEmpty());
    QVERIFY(capture.texts(QtDebugMsg).contains(QStringLiteral("Close file %1 succeed.").arg(m_path)));
    QVERIFY(action(w, "actionNew")->isEnabled());
    QVERIFY(!action(w, "actionClose")->isEnabled());
    QCOMPARE(w.xmlTreeWidget()->topLevelItemCount(), 0);
    QCOMPARE(w.dataTemplateTreeWidget()->topLevelItemCount(), 0);
    // Closing also empties the schema's DO type hash that the open document filled.
    QVERIFY(XmlSchema::instance()->doTypeHash().isEmpty());
}

void tst_Lifecycle::recentListOrderOnReopen()
{
    const QString first = m_path;
    const QString second = copyFixture(m_dir->path(), QStringLiteral("second.scd"));
    Varnel w;
    QString next;
    // The chooser reads next at call time, so each slotOpen opens whatever next holds then.
    w.setFileChooser([&next](Varnel::FileDialog) { return next; });

    next = first;
    w.slotOpen();
    w.slotClose();
    next = second;
    w.slotOpen();
    // The most recent file comes first.
    QCOMPARE(recentList(), (QStringList{second, first}));

    QAction *entry = recentEntryFor(w, first);
    QVERIFY(entry);
    entry->trigger(); // closes the second document, opens the first again
    QCOMPARE(w.documentPath(), first);
    // Reopening moves first back to the front instead of adding it a second time.
    QCOMPARE(recentList(), (QStringList{first, second}));
    QCOMPARE(shownRecentEntries(w),
             (QStringList{QStringLiteral("&1 ") + first, QStringLiteral("&2 ") + second}));
}

void tst_Lifecycle::recentListKeepsNine()
{
    Varnel w;
    QStringList opened;
    // Each path is prepended, so opened ends most recent first: f10 down to f1.
    for (int i = 1; i <= 10; ++i) {
        const QString path = copyFixture(m_dir->path(), QStringLiteral("f%1.scd").arg(i));
        QVERIFY(w.openFile(path));
        w.slotClose();
        opened.prepend(path);
    }
    // Nine are kept, f10 down to f2; f1 drops out.
    const QStringList expected = opened.mid(0, 9);
    QCOMPARE(recentList(), expected);
    const QStringList shown = shownRecentEntries(w);
    QCOMPARE(shown.size(), 9);
    QCOMPARE(shown.first(), QStringLiteral("&1 ") + opened.first());
    QCOMPARE(shown.last(), QStringLiteral("&9 ") + opened.at(8));
    QVERIFY(!recentEntryFor(w, opened.last())); // the first file opened has dropped out
}

void tst_Lifecycle::recentEntryShowsAmpersand()
{
    const QString path = copyFixture(m_dir->path(), QStringLiteral("R&D.scd"));
    Varnel w;
    QVERIFY(w.openFile(path));
    QString shown = path;
    // In a menu text & marks a mnemonic, so the entry must double it: ".../R&D.scd" shows as
    // ".../R&&D.scd".
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    QCOMPARE(shownRecentEntries(w), QStringList{QStringLiteral("&1 ") + shown});
    QCOMPARE(recentEntryFor(w, path)->data().toString(), path); // the path itself, as opened
    QCOMPARE(recentList(), QStringList{path});
}

void tst_Lifecycle::recentEntryOfDeletedFile()
{
    // gone.scd enters the recent list; then the open document is edited and gone.scd is deleted.
    // Its entry must therefore ask about saving first and then fail to open.
    const QString gone = copyFixture(m_dir->path(), QStringLiteral("gone.scd"));
    Varnel w;
    QVERIFY(w.openFile(gone));
    w.slotClose();
    QVERIFY(w.openFile(m_path));
    editDocument(w);
    QVERIFY(QFile::remove(gone));

    MessageCapture capture;
    QAction *entry = recentEntryFor(w, gone);
    QVERIFY(entry);
    auto answer = answerNextMessageBox(QMessageBox::Cancel);
    entry->trigger();

    QVERIFY(answer->seen);
    QCOMPARE(answer->text, changedQuestion);
    QVERIFY(w.documentRoots().isEmpty()); // the current document was closed first
    const QStringList warnings = capture.texts(QtWarningMsg);
    QVERIFY2(warnings.contains(QStringLiteral("File %1 no exist.").arg(gone)),
             qPrintable(warnings.join('\n')));
    QVERIFY(warnings.contains(QStringLiteral("Open file %1 failed.").arg(gone)));
    // The failed entry leaves the recent list, so only m_path remains.
    QCOMPARE(recentList(), QStringList{m_path});
    QVERIFY(!recentEntryFor(w, gone));
    QCOMPARE(shownRecentEntries(w).size(), 1);
    QVERIFY(!readAll(m_path).contains("edited")); // Cancel dropped the edit
}

void tst_Lifecycle::newDocument_data()
{
    QTest::addColumn<QString>("name"); // relative to the temporary folder; empty: cancelled
    QTest::addColumn<bool>("written");

    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("named") << QStringLiteral("new.scd") << true;
    // The folder does not exist, so the write fails.
    QTest::newRow("unwritable folder") << QStringLiteral("missing/new.scd") << false;
}

void tst_Lifecycle::newDocument()
{
    QFETCH(QString, name);
    QFETCH(bool, written);
    const QString path = name.isEmpty() ? QString() : m_dir->path() + QLatin1Char('/') + name;

    Varnel w;
    QList<Varnel::FileDialog> asked;
    w.setFileChooser([&](Varnel::FileDialog kind) {
        asked << kind;
        return path;
    });
    MessageCapture capture;
    w.slotNew();
    // The chooser is asked exactly once, and for the New kind.
    QCOMPARE(asked, QList<Varnel::FileDialog>{Varnel::FileDialog::New});

    if (path.isEmpty()) {
        QVERIFY(w.documentRoots().isEmpty());
        QVERIFY(action(w, "actionNew")->isEnabled());
        QVERIFY(capture.messages().empty());
        return;
    }

    QCOMPARE(w.documentPath(), path);
    QCOMPARE(w.windowTitle(), QStringLiteral("Varnel - ") + path);
    // The new document is built from this resource, whose path must never enter the recent list.
    QVERIFY(!recentList().contains(QStringLiteral(":/Xml/init")));
    const bool succeeded = capture.texts(QtDebugMsg).contains(
        QStringLiteral("New file %1 succeed.").arg(path));
    QCOMPARE(succeeded, written);
    if (!written) {
        // Nothing on disk: the document stays open and unsaved.
        QVERIFY(!QFile::exists(path));
        QVERIFY(isModified(w));
        QVERIFY(recentList().isEmpty());
        return;
    }

    QVERIFY(!isModified(w));
    QCOMPARE(recentList(), QStringList{path});

    // Reads the written file back, apart from the window, to check its structure; qDeleteAll below
    // frees the roots.
    const QList<XmlObject *> roots = XmlReader::load(path, nullptr);
    QCOMPARE(roots.size(), 1);
    const XmlObject *scl = roots.first();
    QStringList tags;
    for (const XmlObject *child : scl->children)
        tags << child->name;
    QCOMPARE(tags, (QStringList{"Header", "Substation", "Communication", "IED",
                                "DataTypeTemplates"}));
    const XmlObject *hitem = scl->findDescendant(QStringLiteral("Hitem"));
    QVERIFY(hitem);
    // Expects a four-digit year, a two-digit month and day, the time to the second, then
    // three-digit milliseconds.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\d{3}$"));
    QVERIFY2(stamp.match(hitem->attribute(QStringLiteral("when"))).hasMatch(),
             qPrintable(hitem->attribute(QStringLiteral("when"))));
    QCOMPARE(hitem->attribute(QStringLiteral("who")), QStringLiteral("Varnel"));
    QStringList subNetworks;
    // Each subnetwork is checked as name/type, in document order.
    for (const XmlObject *net : scl->findChild(QStringLiteral("Communication"))->children)
        subNetworks << net->attribute(QStringLiteral("name")) + QLatin1Char('/')
                           + net->attribute(QStringLiteral("type"));
    QCOMPARE(subNetworks, (QStringList{"MMS-A/8-MMS", "MMS-B/8-MMS", "GOOSE-A/IECGOOSE",
                                       "GOOSE-B/IECGOOSE", "SMV-A/SMV", "SMV-B/SMV"}));
    qDeleteAll(roots);
}

void tst_Lifecycle::saveAsCancelledKeepsPath()
{
    Varnel w;
    QVERIFY(w.openFile(m_path));
    editDocument(w);
    // A chooser that returns nothing acts as a cancelled Save As.
    w.setFileChooser([](Varnel::FileDialog) { return QString(); });
    w.slotSaveAs();
    QCOMPARE(w.documentPath(), m_path);
    QVERIFY(isModified(w));

    // Save still writes to the original path.
    QVERIFY(w.slotSave());
    QVERIFY(readAll(m_path).contains("id=\"edited\""));
    QVERIFY(!isModified(w));
}

void tst_Lifecycle::saveAsFailureKeepsPath()
{
    Varnel w;
    QVERIFY(w.openFile(m_path));
    editDocument(w);
    const QString title = w.windowTitle();
    // A path in a folder that does not exist, so this Save As fails.
    const QString bad = m_dir->path() + QStringLiteral("/missing/other.scd");
    w.setFileChooser([&bad](Varnel::FileDialog) { return bad; });

    MessageCapture capture;
    w.slotSaveAs();
    QVERIFY(!capture.texts(QtCriticalMsg).isEmpty());
    QCOMPARE(w.documentPath(), m_path);
    QCOMPARE(w.windowTitle(), title);
    QVERIFY(isModified(w));
    QCOMPARE(recentList(), QStringList{m_path});

    const QString good = m_dir->path() + QStringLiteral("/other.scd");
    w.setFileChooser([&good](Varnel::FileDialog) { return good; });
    w.slotSaveAs();
    QCOMPARE(w.documentPath(), good);
    QCOMPARE(w.windowTitle(), QStringLiteral("Varnel - ") + good);
    QVERIFY(!isModified(w));
    // The new path goes to the front, and the old one stays second.
    QCOMPARE(recentList(), (QStringList{good, m_path}));
    QVERIFY(readAll(good).contains("id=\"edited\""));
    // The original file was never written.
    QVERIFY(!readAll(m_path).contains("edited"));
}

void tst_Lifecycle::closeAnswers_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<Button>("answer"); // NoButton: no question expected
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unmodified") << false << true << QMessageBox::NoButton << true << false;
    QTest::newRow("Ok saves") << true << true << QMessageBox::Ok << true << true;
    QTest::newRow("Cancel drops the changes") << true << true << QMessageBox::Cancel << true << false;
    // The folder is removed, so Ok tries to save, fails, and the document stays open.
    QTest::newRow("failed save keeps it") << true << false << QMessageBox::Ok << false << false;
}

void tst_Lifecycle::closeAnswers()
{
    QFETCH(bool, modified);
    QFETCH(bool, writable);
    QFETCH(Button, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    // Placed in a subfolder, so removing that folder makes any save fail.
    const QString path = copyFixture(m_dir->path(), QStringLiteral("sub/doc.scd"));
    Varnel w;
    QVERIFY(w.openFile(path));
    if (modified)
        editDocument(w);
    if (!writable)
        QVERIFY(QDir(m_dir->path() + QStringLiteral("/sub")).removeRecursively());

    // Unmodified rows expect no question. Ok is still armed, with a 300 ms limit, and seen shows
    // whether a box came at all.
    auto box = answerNextMessageBox(answer == QMessageBox::NoButton ? QMessageBox::Ok : answer, 300);
    MessageCapture capture;
    w.slotClose();
    if (answer == QMessageBox::NoButton)
        QTest::qWait(350); // let the unused answer expire before the next row
    QCOMPARE(box->seen, answer != QMessageBox::NoButton);
    if (box->seen)
        QCOMPARE(box->text, changedQuestion);

    QCOMPARE(w.documentRoots().isEmpty(), closed);
    QCOMPARE(readAll(path).contains("id=\"edited\""), saved);
    if (closed) {
        QVERIFY(w.documentPath().isEmpty());
        QVERIFY(!isModified(w));
        QCOMPARE(w.xmlTreeWidget()->topLevelItemCount(), 0);
    } else {
        QCOMPARE(w.documentPath(), path);
        QVERIFY(isModified(w));
        QVERIFY(w.xmlTreeWidget()->topLevelItemCount() > 0);
        QVERIFY(!action(w, "actionNew")->isEnabled());
    }
}

void tst_Lifecycle::closeQuestionIgnoresEscape()
{
    Varnel w;
    QVERIFY(w.openFile(m_path));
    editDocument(w);
    // Escape is pressed on each box first, and then Cancel.
    auto log = answerBoxes({QMessageBox::Cancel}, true);
    w.slotClose();
    QCOMPARE(log.seen->texts, QStringList{changedQuestion});
    // Escape must not close the save question: the user has to pick an answer.
    QVERIFY(*log.escapeLeftOpen);
    QVERIFY(w.documentRoots().isEmpty());
}

// Opening through a recent entry or a drop closes the document first; when the
// save asked for there fails, the document stays and nothing else is opened.
void tst_Lifecycle::failedSaveKeepsDocumentOnSwitch()
{
    // other enters the recent list. The open document is then edited and its folder removed, so
    // that Ok to the save question fails.
    const QString other = copyFixture(m_dir->path(), QStringLiteral("other.scd"));
    const QString path = copyFixture(m_dir->path(), QStringLiteral("sub/doc.scd"));
    Varnel w;
    QVERIFY(w.openFile(other));
    w.slotClose();
    QVERIFY(w.openFile(path));
    editDocument(w);
    QVERIFY(QDir(m_dir->path() + QStringLiteral("/sub")).removeRecursively());

    MessageCapture capture;
    auto first = answerNextMessageBox(QMessageBox::Ok);
    recentEntryFor(w, other)->trigger();
    QVERIFY(first->seen);
    QCOMPARE(w.documentPath(), path);
    QVERIFY(isModified(w));

    auto second = answerNextMessageBox(QMessageBox::Ok);
    sendDrop(w, {QUrl::fromLocalFile(other)});
    QVERIFY(second->seen);
    QCOMPARE(w.documentPath(), path);
    QVERIFY(isModified(w));
    // The in-memory edit survives both failed switches.
    QCOMPARE(w.documentRoots().first()->findChild(QStringLiteral("Header"))
                 ->attribute(QStringLiteral("id")),
             QStringLiteral("edited"));
}

void tst_Lifecycle::quitAnswers_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("saved");

    // Quit always asks the quit question, and when modified the save question comes first. A
    // failed save ends the sequence: no quit question and no quit.
    QTest::newRow("unmodified, Ok") << false << true << QList<Button>{QMessageBox::Ok}
                                    << QStringList{quitQuestion} << true << false;
    QTest::newRow("unmodified, Cancel") << false << true << QList<Button>{QMessageBox::Cancel}
                                        << QStringList{quitQuestion} << false << false;
    QTest::newRow("save, then stay")
        << true << true << QList<Button>{QMessageBox::Ok, QMessageBox::Cancel}
        << QStringList{changedQuestion, quitQuestion} << false << true;
    QTest::newRow("drop changes, then quit")
        << true << true << QList<Button>{QMessageBox::Cancel, QMessageBox::Ok}
        << QStringList{changedQuestion, quitQuestion} << true << false;
    QTest::newRow("failed save stays") << true << false << QList<Button>{QMessageBox::Ok}
                                       << QStringList{changedQuestion} << false << false;
}

// A change line can enable Save while no document is open; Ok to its question
// then writes nothing, and must not keep the program from quitting.
void tst_Lifecycle::quitWithoutDocument()
{
    Varnel w;
    // Turned off so that closing this window does not end the application's event loop.
    w.setAttribute(Qt::WA_QuitOnClose, false);
    action(w, "actionSave")->setEnabled(true);
    auto log = answerBoxes({QMessageBox::Ok, QMessageBox::Ok});
    // close returns true once the close event was accepted.
    QVERIFY(w.close());
    QCOMPARE(log.seen->texts, (QStringList{changedQuestion, quitQuestion}));
}

void tst_Lifecycle::quitAnswers()
{
    QFETCH(bool, modified);
    QFETCH(bool, writable);
    QFETCH(QList<Button>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, quits);
    QFETCH(bool, saved);

    const QString path = copyFixture(m_dir->path(), QStringLiteral("sub/doc.scd"));
    Varnel w;
    w.setAttribute(Qt::WA_QuitOnClose, false);
    QVERIFY(w.openFile(path));
    if (modified)
        editDocument(w);
    if (!writable)
        QVERIFY(QDir(m_dir->path() + QStringLiteral("/sub")).removeRecursively());

    MessageCapture capture;
    auto log = answerBoxes(answers);
    // close returns whether the window accepted being closed, which is what quits stands for.
    QCOMPARE(w.close(), quits);
    QCOMPARE(log.seen->texts, questions);
    QCOMPARE(readAll(path).contains("id=\"edited\""), saved);
    // Quitting never closes the document itself.
    QCOMPARE(w.documentPath(), path);
    QVERIFY(!w.documentRoots().isEmpty());
    QVERIFY(!capture.contains(QStringLiteral("Close file")));
    // Only a successful save clears the modified state; the drop-changes row still reads modified
    // afterwards.
    QCOMPARE(isModified(w), modified && !saved);
}

void tst_Lifecycle::terminateAnswers_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<Button>("answer"); // NoButton: no question expected
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unmodified") << false << true << QMessageBox::NoButton << true << false;
    QTest::newRow("Ok saves") << true << true << QMessageBox::Ok << true << true;
    QTest::newRow("Cancel drops the changes") << true << true << QMessageBox::Cancel << true << false;
    QTest::newRow("failed save keeps it open") << true << false << QMessageBox::Ok << false << false;
}

// SIGTERM reaches the window through the event loop: the save question when
// modified, never the quit question.
void tst_Lifecycle::terminateAnswers()
{
    QFETCH(bool, modified);
    QFETCH(bool, writable);
    QFETCH(Button, answer);
    QFETCH(bool, ends);
    QFETCH(bool, saved);

    const QString path = copyFixture(m_dir->path(), QStringLiteral("sub/doc.scd"));
    Varnel w;
    w.setAttribute(Qt::WA_QuitOnClose, false);
    QVERIFY(w.openFile(path));
    // Shown so that hiding marks the end of the program.
    w.show();
    if (modified)
        editDocument(w);
    if (!writable)
        QVERIFY(QDir(m_dir->path() + QStringLiteral("/sub")).removeRecursively());

    // Makes SIGTERM arrive as the activated signal, which is connected to the terminate slot.
    SignalNotifier terminate(SIGTERM);
    QVERIFY(terminate.isValid());
    connect(&terminate, &SignalNotifier::activated, &w, &Varnel::slotTerminate);
    MessageCapture capture;
    auto log = answerBoxes(answer == QMessageBox::NoButton ? QList<Button>{} : QList<Button>{answer});
    ::raise(SIGTERM);
    // Ending shows as the window hiding, and staying shows as a recorded question. QTRY_VERIFY
    // runs the event loop so that the notifier can deliver the signal.
    if (ends)
        QTRY_VERIFY(!w.isVisible());
    else
        QTRY_VERIFY(!log.seen->texts.isEmpty());
    QTest::qWait(100); // a question after the first would show by now
    QCOMPARE(log.seen->texts, answer == QMessageBox::NoButton ? QStringList{} : QStringList{changedQuestion});
    QCOMPARE(w.isVisible(), !ends);
    QCOMPARE(readAll(path).contains("id=\"edited\""), saved);
    if (!ends)
        QVERIFY(isModified(w)); // the work is still there to be saved elsewhere
}

void tst_Lifecycle::drops_data()
{
    QTest::addColumn<QStringList>("files"); // names in the temporary folder
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("warning");

    // Only lower-case or all-upper-case scd, xml and icd are accepted; "Scd" is refused.
    QTest::newRow("upper-case SCD") << QStringList{"drop.SCD"} << true << QString();
    QTest::newRow("xml") << QStringList{"drop.xml"} << true << QString();
    QTest::newRow("icd") << QStringList{"drop.icd"} << true << QString();
    QTest::newRow("mixed-case extension") << QStringList{"drop.Scd"} << false
                                          << QStringLiteral("Please drag and drop the SCL file.");
    QTest::newRow("other kind") << QStringList{"drop.txt"} << false
                                << QStringLiteral("Please drag and drop the SCL file.");
    QTest::newRow("two files") << QStringList{"a.scd", "b.scd"} << false
                               << QStringLiteral("Drag and drop file number can not be more than 1.");
    QTest::newRow("no file") << QStringList{} << false
                             << QStringLiteral("Not found drag and drop file.");
}

void tst_Lifecycle::drops()
{
    QFETCH(QStringList, files);
    QFETCH(bool, opens);
    QFETCH(QString, warning);

    QList<QUrl> urls;
    for (const QString &name : files)
        urls << QUrl::fromLocalFile(copyFixture(m_dir->path(), name));

    Varnel w;
    // A document is open first, so a drop that succeeds must close it.
    QVERIFY(w.openFile(m_path));
    MessageCapture capture;
    sendDrop(w, urls);

    if (opens) {
        QCOMPARE(w.documentPath(), urls.first().toLocalFile());
        QCOMPARE(recentList().first(), urls.first().toLocalFile());
        QVERIFY(capture.contains(QStringLiteral("Close file %1 succeed.").arg(m_path)));
    } else {
        QCOMPARE(w.documentPath(), m_path);
        QVERIFY2(capture.texts(QtWarningMsg).contains(warning),
                 qPrintable(capture.texts().join('\n')));
        // A refused drop leaves the open document untouched.
        QVERIFY(!capture.contains(QStringLiteral("Close file")));
    }
}

void tst_Lifecycle::dragEnterNeedsUriList()
{
    Varnel w;
    QMimeData uris;
    uris.setUrls({QUrl::fromLocalFile(m_path)});
    QDragEnterEvent withUris(QPoint(5, 5), Qt::CopyAction, &uris, Qt::LeftButton, Qt::NoModifier);
    // ignore() first, so that isAccepted reports the window's own decision.
    withUris.ignore();
    QApplication::sendEvent(&w, &withUris);
    QVERIFY(withUris.isAccepted());

    QMimeData text;
    text.setText(m_path);
    QDragEnterEvent withText(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    withText.ignore();
    QApplication::sendEvent(&w, &withText);
    // Plain text, even when it holds a path, is refused.
    QVERIFY(!withText.isAccepted());
}

void tst_Lifecycle::openCellEditorSettledBeforeTheQuestion_data()
{
    QTest::addColumn<EditPlace>("place");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("key"); // the attribute typed into
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("inFile"); // the attribute's value in the file afterwards

    // Every place is paired with every road, giving ten rows.
    const std::pair<const char *, EditPlace> places[] = {
        {"panel", EditPlace::Panel}, {"Logic Node table", EditPlace::LogicNodeTable}};
    const std::pair<const char *, Leave> roads[] = {
        {"Quit", Leave::Quit}, {"Close", Leave::Close}, {"recent entry", Leave::RecentEntry},
        {"drop", Leave::Drop}, {"SIGTERM", Leave::Terminate}};
    const QString typed = QStringLiteral("typed, no Return");
    for (const auto &place : places) {
        for (const auto &road : roads) {
            // Only Quit asks the quit question after the save question.
            const QStringList boxes = road.second == Leave::Quit
                                          ? QStringList{changedQuestion, quitQuestion}
                                          : QStringList{changedQuestion};
            // Ok saves the uncommitted value, so the file must hold exactly what was typed.
            QTest::addRow("%s, %s", place.first, road.first)
                << place.second << road.second << QStringLiteral("desc") << typed << boxes << typed;
        }
    }
    // Refused as Return refuses it: the box, the old value, nothing to save.
    const QString required = QStringLiteral("This is required key, Value can't be empty.");
    // ProtA and XCBR are the fixture's values, which the file must still hold afterwards.
    QTest::newRow("panel, required value emptied, Quit")
        << EditPlace::Panel << Leave::Quit << QStringLiteral("name") << QString()
        << QStringList{required, quitQuestion} << QStringLiteral("ProtA");
    QTest::newRow("Logic Node table, required value emptied, Quit")
        << EditPlace::LogicNodeTable << Leave::Quit << QStringLiteral("lnClass") << QString()
        << QStringList{required, quitQuestion} << QStringLiteral("XCBR");
}

// A value typed into a cell editor and not yet committed counts as an edit for the
// save question of every road that leaves the document; Ok saves it.
void tst_Lifecycle::openCellEditorSettledBeforeTheQuestion()
{
    QFETCH(EditPlace, place);
    QFETCH(Leave, leave);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, inFile);
    // The schema is loaded once and shared by later rows.
    if (!XmlSchema::instance()->elementType(QStringLiteral("IED")))
        XmlSchema::instance()->loadSchemas(); // the panel and the tables list its attributes
    QVERIFY(XmlSchema::instance()->elementType(QStringLiteral("IED")));

    const QString other = copyFixture(m_dir->path(), QStringLiteral("other.scd"));
    Varnel w;
    w.setAttribute(Qt::WA_QuitOnClose, false);
    const auto routed = TestSupport::routeMessagesTo(&w);
    // Large enough for the panel and the Logic Node table to be visible.
    w.resize(1600, 1000);
    w.show();
    // Mouse clicks and keyboard focus need an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.openFile(other)); // into the recent list
    w.slotClose();
    QVERIFY(w.openFile(m_path));

    const auto findLn = [](XmlObject *ied) {
        return ied->findDescendantByAttribute(QStringLiteral("LN"), QStringLiteral("lnClass"),
                                              QStringLiteral("XCBR"));
    };
    XmlObject *ied = w.documentRoots().first()->findDescendantByAttribute(
        QStringLiteral("IED"), QStringLiteral("name"), QStringLiteral("ProtA"));
    QVERIFY(ied && ied->treeItem);
    w.slotXmlItemClicked(ied->treeItem); // opens its window and builds its subtree
    QTableWidget *table = w.attributePanel();
    QTableWidgetItem *cell = nullptr;
    if (place == EditPlace::Panel) {
        // An empty column makes cellOf read column 1 of the row named key.
        cell = cellOf(table, key, QString());
    } else {
        XmlObject *ln = findLn(ied);
        QVERIFY(ln && ln->treeItem);
        w.slotXmlItemClicked(ln->treeItem); // the IED window shows it in its Logic Node table
        QMdiSubWindow *sub = w.mdiArea()->currentSubWindow();
        // The current subwindow is the IED window opened above; its table must be visible to be
        // clicked.
        table = sub ? sub->widget()->findChild<QTableWidget *>(QStringLiteral("LnTableWidget"))
                    : nullptr;
        QVERIFY(table && table->isVisible());
        cell = cellOf(table, QStringLiteral("XCBR"), key);
    }
    QVERIFY(cell);
    QVERIFY(typeIntoCell(table, cell, typed));
    QVERIFY(!isModified(w)); // nothing committed yet

    SignalNotifier terminate(SIGTERM);
    QVERIFY(terminate.isValid());
    connect(&terminate, &SignalNotifier::activated, &w, &Varnel::slotTerminate);
    // The first Ok answers the save question and the second answers the quit question; roads
    // without a quit question leave the second unused.
    auto log = answerBoxes({QMessageBox::Ok, QMessageBox::Ok});
    switch (leave) {
    case Leave::Quit:
        action(w, "actionQuit")->trigger();
        break;
    case Leave::Close:
        action(w, "actionClose")->trigger();
        break;
    case Leave::RecentEntry:
        recentEntryFor(w, other)->trigger();
        break;
    case Leave::Drop:
        sendDrop(w, {QUrl::fromLocalFile(other)});
        break;
    case Leave::Terminate:
        ::raise(SIGTERM);
        // The program ending shows as the window hiding.
        QTRY_VERIFY(!w.isVisible());
        break;
    }
    QCOMPARE(log.seen->texts, boxes);
    // The switch completed, so the other document is now open.
    if (leave == Leave::RecentEntry || leave == Leave::Drop)
        QCOMPARE(w.documentPath(), other);

    TestSupport::Document saved;
    // Reads the saved file back, apart from the window.
    saved.roots = XmlReader::load(m_path, nullptr);
    QVERIFY(saved.root());
    XmlObject *savedIed = saved.root()->findDescendantByAttribute(
        QStringLiteral("IED"), QStringLiteral("name"), QStringLiteral("ProtA"));
    QVERIFY(savedIed);
    // The panel edited the IED itself; the table edited its XCBR LN.
    XmlObject *edited = place == EditPlace::Panel ? savedIed : findLn(savedIed);
    QVERIFY(edited);
    QCOMPARE(edited->attribute(key), inFile);
}

// A full QApplication, since this test shows and clicks real widgets.
QTEST_MAIN(tst_Lifecycle)
#include "tst_lifecycle.moc"
