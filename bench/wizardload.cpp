#include "benchmark.h"

#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <wizard/xmlwizard.h>
#include <wizard/xmlwizardcheck.h>
#include <wizard/xmlwizardload.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>

#include <functional>
#include <memory>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// A main window holding the measured file as its document, opened once.
Varnel *documentWindow(const BenchContext &ctx)
{
    static Varnel *window = nullptr;
    if (!window) {
        QStandardPaths::setTestModeEnabled(true);
        window = new Varnel; // lives until exit, as in the program
        window->resize(1024, 768);
        const QtMessageHandler previous = qInstallMessageHandler(&quiet);
        window->openFile(ctx.file);
        qInstallMessageHandler(previous);
    }
    return window->documentRoots().isEmpty() ? nullptr : window;
}

std::unique_ptr<XmlWizard> wizardOn(Varnel *window, const QString &icd)
{
    auto wizard = std::make_unique<XmlWizard>();
    wizard->mainWindow = window;
    auto *load = qobject_cast<XmlWizardLoad *>(wizard->page(0));
    load->setFileChooser([icd] { return icd; });
    load->findChild<QLineEdit *>(QStringLiteral("nameLineEdit"))->setText(QStringLiteral("BENCH_NEW"));
    load->slotBrowse();
    wizard->show();
    return wizard;
}

} // namespace

// The measured SCD imported as an ICD: Next on the Load page (parse, stamp) and
// entering the Check page (one page per access point with control blocks, then
// the data type and Finish pages). Freeing the wizard stays outside the clock.
double wizardLoad(BenchContext &ctx)
{
    Varnel *window = documentWindow(ctx);
    if (!window)
        return -1;
    std::unique_ptr<XmlWizard> wizard = wizardOn(window, ctx.file);
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    wizard->next();
    const double ms = clock.nsecsElapsed() / 1e6;

    const bool entered = wizard->currentId() == 1;
    ctx.figures.insert(QStringLiteral("wizard access point pages"), wizard->connectedApPageIds.size());
    wizard.reset();
    QApplication::processEvents();
    return entered ? ms : -1;
}

// Page building alone, for the first half of the access points and then for all
// of them, on one parse: the ratio of the two shows whether it grows linearly.
double wizardPages(BenchContext &ctx)
{
    Varnel *window = documentWindow(ctx);
    if (!window)
        return -1;
    std::unique_ptr<XmlWizard> wizard = wizardOn(window, ctx.file);
    wizard->next(); // parse; the pages it builds are thrown away below
    const QList<XmlObject *> roots = wizard->getIcdObjects();
    if (roots.isEmpty())
        return -1;
    QList<XmlObject *> accessPoints;
    std::function<void(XmlObject *)> collect = [&](XmlObject *element) {
        for (XmlObject *child : qAsConst(element->children)) {
            if (child->name == QLatin1String("AccessPoint") && XmlWizardCheck::hasControlBlocks(child))
                accessPoints << child;
            collect(child);
        }
    };
    collect(roots.first());

    auto build = [&](int count) {
        for (int id : qAsConst(wizard->connectedApPageIds))
            wizard->removePage(id);
        wizard->connectedApPageIds.clear();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i)
            wizard->addAccessPointPage(accessPoints.at(i));
        return clock.nsecsElapsed() / 1e6;
    };
    const double half = build(accessPoints.size() / 2);
    const double all = build(accessPoints.size());
    if (half > 0)
        ctx.figures.insert(QStringLiteral("wizard pages all/half x100"), qRound64(100 * all / half));
    wizard.reset();
    QApplication::processEvents();
    return all;
}
