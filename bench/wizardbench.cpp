/*
 * Benchmarks the import wizard merging a generated ICD's data types into the measured document, at
 * 20,000 and 40,000 types. Each size writes a document type set and an ICD to the scratch folder
 * once. Each run reopens the measured file with the document types appended to its templates, in
 * one main window created on first use. It then drives a wizard and times everything from entering
 * the data type page through the merge. Log output is dropped during a run and the previous
 * handler is restored on every return.
 */
#include "benchmark.h"
#include "sclgenerator.h"

#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <wizard/dlgprefixname.h>
#include <wizard/xmlwizard.h>
#include <wizard/xmlwizarddatatypetemplates.h>
#include <wizard/xmlwizardload.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>

namespace {

// Message handler that discards everything, so wizard and file warnings stay out of the benchmark
// output while a run is in progress.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

Varnel *wizardWindow()
{
    // Built by the lambda on the first call only. Qt's test mode makes standard locations point at
    // test folders rather than the user's own.
    static Varnel *window = [] {
        QStandardPaths::setTestModeEnabled(true);
        auto *w = new Varnel; // lives until exit
        w->resize(1024, 768);
        w->show();
        return w;
    }();
    return window;
}

// The document as opened, with the type set's types appended to its templates.
bool openWithTypes(Varnel *window, const QString &file, const QString &typeSet)
{
    // A document left open by an earlier run is closed first, with Save disabled before slotClose,
    // the same order used after each run.
    if (!window->documentRoots().isEmpty()) {
        window->findChild<QAction *>(QStringLiteral("actionSave"))->setEnabled(false);
        window->slotClose();
    }
    if (!window->openFile(file))
        return false;
    XmlObject *templates = window->documentRoots().first()->findChild(QStringLiteral("DataTypeTemplates"));
    // The type set is loaded without a parent, so every root is owned here and is deleted on both
    // the failure and the success path.
    QList<XmlObject *> roots = XmlReader::load(typeSet, nullptr);
    XmlObject *added = roots.isEmpty() ? nullptr : roots.first()->findChild(QStringLiteral("DataTypeTemplates"));
    if (!templates || !added) {
        qDeleteAll(roots);
        return false;
    }
    // Each type is reparented and appended to the document's templates. Clearing added->children
    // afterwards leaves the moved types out of the loaded tree that qDeleteAll(roots) then frees.
    for (XmlObject *type : qAsConst(added->children)) {
        type->parent = templates;
        templates->children.append(type);
    }
    added->children.clear();
    qDeleteAll(roots);
    return true;
}

// One import of an ICD holding typeCount types, every tenth differing from the
// document's, all rows prefixed: entering the data type page, the prefix
// header, Next to the Finish page and the merge, without the two tree rebuilds.
double importTypes(BenchContext &ctx, int typeCount)
{
    // Both file names carry typeCount, e.g. doctypes20000.scd and types20000.icd, so the two sizes
    // keep separate files.
    const QString docTypes = QDir(ctx.scratchDir).filePath(QStringLiteral("doctypes%1.scd").arg(typeCount));
    const QString icd = QDir(ctx.scratchDir).filePath(QStringLiteral("types%1.icd").arg(typeCount));
    // Only the ICD's presence is checked: once it exists, both files are reused. A failed write
    // returns -1 before the window is touched.
    if (!QFile::exists(icd)
        && (!SclGenerator::writeTypeSet(docTypes, typeCount, false)
            || !SclGenerator::writeTypeSet(icd, typeCount, true)))
        return -1;
    const QtMessageHandler previous = qInstallMessageHandler(&dropMessage);
    Varnel *window = wizardWindow();
    if (!openWithTypes(window, ctx.file, docTypes)) {
        qInstallMessageHandler(previous);
        return -1;
    }

    // Stays -1 unless the Finish page is reached and merged, so callers can tell a failed run from
    // a timing.
    double ms = -1;
    {
        XmlWizard wizard;
        wizard.mainWindow = window;
        wizard.show();
        // Page 0 is the Load page. The file chooser returns the ICD path instead of asking, and
        // slotBrowse takes it from there.
        auto *load = qobject_cast<XmlWizardLoad *>(wizard.page(0));
        load->findChild<QLineEdit *>(QStringLiteral("nameLineEdit"))->setText(QStringLiteral("WIZ_IMPORT"));
        load->setFileChooser([icd] { return icd; });
        load->slotBrowse();
        wizard.next(); // parse, then the Check page builds the later pages
        // Id 1 is the Check page; any other id means loading failed, and ms stays -1.
        if (wizard.currentId() == 1) {
            // The prefix dialog is answered as soon as it shows.
            auto *answer = new QTimer(qApp);
            QObject::connect(answer, &QTimer::timeout, answer, [answer] {
                if (auto *dialog = qobject_cast<DlgPrefixName *>(QApplication::activeModalWidget())) {
                    dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("PX_"));
                    dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
                    answer->stop();
                }
            });
            answer->start(1);

            // The clock starts before the Next that builds the data type page, so the page build,
            // the dialog, the header clicks and the merge are all counted.
            QElapsedTimer clock;
            clock.start();
            wizard.next();
            auto *types = qobject_cast<XmlWizardDataTypeTemplates *>(wizard.currentPage());
            if (types && types->table()->rowCount() > 0) {
                QHeaderView *header = types->table()->horizontalHeader();
                // Emitting sectionClicked stands in for a user's click on each of the two header
                // sections.
                emit header->sectionClicked(XmlWizardDataTypeTemplates::PrefixColumn);
                emit header->sectionClicked(XmlWizardDataTypeTemplates::PrefixNameColumn);
                wizard.next();
                if (wizard.currentId() == wizard.finishPageId) {
                    wizard.merge();
                    // Nanoseconds divided by 1e6 give fractional milliseconds, e.g. 1,234,567 ns
                    // gives 1.234567.
                    ms = clock.nsecsElapsed() / 1e6;
                }
                // The row count is stored only on the first run of each size; later runs leave it
                // as it is.
                if (!ctx.figures.contains(QStringLiteral("wizard rows %1").arg(typeCount)))
                    ctx.figures.insert(QStringLiteral("wizard rows %1").arg(typeCount),
                                       types->table()->rowCount());
            }
            // Deleted here whether or not the page had rows; if the dialog never appeared, the
            // timer is still running at this point.
            delete answer;
        }
    }
    window->findChild<QAction *>(QStringLiteral("actionSave"))->setEnabled(false);
    window->slotClose();
    qInstallMessageHandler(previous);
    return ms;
}

} // namespace

double wizardTypes(BenchContext &ctx)
{
    // 40,000 is twice 20,000, so comparing the two results shows how the time grows with the type
    // count.
    return importTypes(ctx, 20000);
}

double wizardTypes2N(BenchContext &ctx)
{
    return importTypes(ctx, 40000);
}
