#include "benchmark.h"
#include "sclgenerator.h"

#include <editors/familytable.h>
#include <editors/sclcommunication.h>
#include <editors/sclied.h>
#include <editors/sclsubnetwork.h>
#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreebuilder.h>
#include <model/xmltreeitem.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

#include "ui_sclied.h"

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// Each file open in a window of its own for the editor measurements; opened once,
// outside every clock, and kept open: the moves below restore the document order.
Varnel *editorWindow(const QString &file)
{
    static QHash<QString, Varnel *> windows;
    Varnel *&window = windows[file];
    if (!window) {
        QStandardPaths::setTestModeEnabled(true);
        // The rows need the schema model, which the program loads at start-up.
        if (!XmlSchema::instance()->elementType(QStringLiteral("SCL")))
            XmlSchema::instance()->loadSchemas();
        window = new Varnel; // lives until exit
        window->resize(1024, 768);
        window->show();
    }
    if (window->documentRoots().isEmpty() && !window->openFile(file))
        return nullptr;
    return window;
}

XmlObject *communicationOf(Varnel *window)
{
    const QList<XmlObject *> roots = window->documentRoots();
    return roots.isEmpty() ? nullptr : roots.first()->findChild(QStringLiteral("Communication"));
}

template<typename T> T *currentEditor(Varnel *window)
{
    QMdiSubWindow *sub = window->mdiArea()->currentSubWindow();
    return sub ? qobject_cast<T *>(sub->widget()) : nullptr;
}

void closeEditors(Varnel *window)
{
    while (!window->mdiArea()->subWindowList().isEmpty())
        window->slotCloseTab(0);
}

// The times of each part of the measurements timed in parts, by measurement, one
// entry a repetition.
QHash<QString, std::vector<std::pair<QString, std::vector<double>>>> g_parts;

void addPart(const QString &measurement, const QString &part, double ms)
{
    auto &parts = g_parts[measurement];
    for (auto &entry : parts) {
        if (entry.first == part) {
            entry.second.push_back(ms);
            return;
        }
    }
    parts.push_back({part, {ms}});
}

// The last FCDA and ExtRef below element in document order, the node with most
// children and the first DataSet.
void lastBelow(XmlObject *element, XmlObject *&fcda, XmlObject *&extRef, XmlObject *&ln, int &most,
               XmlObject *&dataSet)
{
    for (XmlObject *child : element->children) {
        if (child->name == QLatin1String("DataSet") && !dataSet)
            dataSet = child;
        if (child->name == QLatin1String("FCDA"))
            fcda = child;
        else if (child->name == QLatin1String("ExtRef"))
            extRef = child;
        else if (child->name.contains(QLatin1String("LN")) && child->children.size() > most) {
            most = child->children.size();
            ln = child;
        }
        lastBelow(child, fcda, extRef, ln, most, dataSet);
    }
}

} // namespace

// The Communication window's first SubNetwork moved down and back: the median of
// one move, each rebuilding every tree item below Communication.
double communicationMove(BenchContext &ctx)
{
    Varnel *window = editorWindow(ctx.file);
    XmlObject *communication = window ? communicationOf(window) : nullptr;
    if (!communication || !communication->treeItem)
        return -1;
    const QtMessageHandler previous = qInstallMessageHandler(&dropMessage);
    closeEditors(window);
    window->slotXmlItemClicked(communication->treeItem);
    auto *editor = currentEditor<sclCommunication>(window);
    FamilyTable *table = editor ? editor->table() : nullptr;
    double ms = -1;
    if (table && table->rowCount() >= 2 && table->item(0, 0)) {
        QElapsedTimer clock;
        emit table->itemClicked(table->item(0, 0));
        clock.start();
        table->downButton()->click();
        const double down = clock.nsecsElapsed() / 1e6;
        emit table->itemClicked(table->item(1, 0));
        clock.restart();
        table->upButton()->click();
        const double up = clock.nsecsElapsed() / 1e6;
        ms = (down + up) / 2;
        int items = 0;
        for (QTreeWidgetItemIterator it(communication->treeItem); *it; ++it)
            ++items;
        ctx.figures.insert(QStringLiteral("items below Communication"), items);
    }
    closeEditors(window);
    window->findChild<QAction *>(QStringLiteral("actionSave"))->setEnabled(false);
    qInstallMessageHandler(previous);
    return ms;
}

// The SubNetwork with the most access points: its window opened and every row clicked.
double subNetworkRows(BenchContext &ctx)
{
    Varnel *window = editorWindow(ctx.file);
    XmlObject *communication = window ? communicationOf(window) : nullptr;
    if (!communication)
        return -1;
    XmlObject *largest = nullptr;
    int most = -1;
    for (XmlObject *subNetwork : communication->children) {
        if (subNetwork->name != QLatin1String("SubNetwork") || !subNetwork->treeItem)
            continue;
        int aps = 0;
        for (const XmlObject *child : subNetwork->children)
            aps += child->name == QLatin1String("ConnectedAP");
        if (aps > most) {
            most = aps;
            largest = subNetwork;
        }
    }
    if (!largest)
        return -1;
    const QtMessageHandler previous = qInstallMessageHandler(&dropMessage);
    closeEditors(window);
    QElapsedTimer clock;
    clock.start();
    window->slotXmlItemClicked(largest->treeItem);
    auto *editor = currentEditor<sclSubNetwork>(window);
    FamilyTable *table = editor ? editor->connectedApTable() : nullptr;
    if (table) {
        for (int row = 0; row < table->rowCount(); ++row)
            emit table->itemClicked(table->item(row, 0));
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    ctx.figures.insert(QStringLiteral("rows clicked"), table ? table->rowCount() : 0);
    closeEditors(window);
    qInstallMessageHandler(previous);
    return table ? ms : -1;
}

// The IED at index n/2: its tree click with the subtree build, tabs 1 to 7 on its
// logical node with most children, one data-set row click, and tree clicks on its
// last FCDA and last ExtRef with the window closed, then open. Returns the sum.
double iedWindow(BenchContext &ctx)
{
    Varnel *window = editorWindow(ctx.file);
    const QList<XmlObject *> roots = window ? window->documentRoots() : QList<XmlObject *>();
    if (roots.isEmpty())
        return -1;
    QList<XmlObject *> ieds;
    for (XmlObject *child : roots.first()->children) {
        if (child->name == QLatin1String("IED"))
            ieds.append(child);
    }
    XmlObject *ied = ieds.isEmpty() ? nullptr : ieds.at(ieds.size() / 2);
    if (!ied || !ied->treeItem)
        return -1;
    const QtMessageHandler previous = qInstallMessageHandler(&dropMessage);
    closeEditors(window);
    // Every repetition builds the subtree, as the first click after open does.
    XmlTreeBuilder::deleteChildItems(ied->treeItem);
    QElapsedTimer clock;
    double total = 0;
    auto part = [&](const QString &name) {
        const double ms = clock.nsecsElapsed() / 1e6;
        addPart(QStringLiteral("ied"), name, ms);
        total += ms;
    };

    clock.start();
    window->slotXmlItemClicked(ied->treeItem);
    part(QStringLiteral("tree click"));
    auto *editor = currentEditor<sclIed>(window);
    XmlObject *fcda = nullptr, *extRef = nullptr, *ln = nullptr, *dataSet = nullptr;
    int most = -1;
    lastBelow(ied, fcda, extRef, ln, most, dataSet);
    bool ok = editor && fcda && extRef && ln && dataSet && fcda->treeItem && extRef->treeItem;
    if (ok) {
        editor->locateElement(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, ln, ln->parent, ln->name);
        QTabWidget *tabs = editor->form()->tabWidget;
        for (int index = 1; index <= 7; ++index) {
            clock.restart();
            emit tabs->tabBarClicked(index);
            tabs->setCurrentIndex(index);
            part(QStringLiteral("tab %1").arg(index));
        }
        // The row click on the first node holding a DataSet, its tab loaded outside the clock.
        XmlObject *holder = dataSet->parent;
        editor->locateElement(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, holder, holder->parent, holder->name);
        tabs->setCurrentIndex(2);
        editor->showTab(2);
        QTableWidget *dataSets = editor->form()->DataSetTableWidget;
        ok = dataSets->rowCount() > 0 && dataSets->item(0, 0);
        if (ok) {
            clock.restart();
            emit dataSets->itemClicked(dataSets->item(0, 0));
            part(QStringLiteral("data-set row"));
        }
        ctx.figures.insert(QStringLiteral("ied node children"), most);
    }
    if (ok) {
        for (const char *state : {"closed", "open"}) {
            if (QLatin1String(state) == QLatin1String("closed"))
                closeEditors(window);
            clock.restart();
            window->slotXmlItemClicked(fcda->treeItem);
            part(QStringLiteral("last FCDA, %1").arg(QLatin1String(state)));
            if (QLatin1String(state) == QLatin1String("closed"))
                closeEditors(window);
            clock.restart();
            window->slotXmlItemClicked(extRef->treeItem);
            part(QStringLiteral("last ExtRef, %1").arg(QLatin1String(state)));
        }
    }
    closeEditors(window);
    qInstallMessageHandler(previous);
    return ok ? total : -1;
}

std::vector<std::pair<QString, double>> partMedians(const QString &measurement)
{
    std::vector<std::pair<QString, double>> medians;
    for (const auto &entry : g_parts.value(measurement))
        medians.push_back({entry.first, median(entry.second)});
    return medians;
}

namespace {

int extRefCount(const XmlObject *ln)
{
    int refs = 0;
    for (const XmlObject *inputs : ln->children) {
        if (inputs->name != QLatin1String("Inputs"))
            continue;
        for (const XmlObject *ref : inputs->children)
            refs += ref->name == QLatin1String("ExtRef");
    }
    return refs;
}

// The LN0 or LN below element with most ExtRefs in its Inputs.
void mostExtRefs(XmlObject *element, XmlObject *&ln, int &most)
{
    for (XmlObject *child : element->children) {
        if (child->name == QLatin1String("LN0") || child->name == QLatin1String("LN")) {
            const int refs = extRefCount(child);
            if (refs > most) {
                most = refs;
                ln = child;
            }
        } else {
            mostExtRefs(child, ln, most);
        }
    }
}

struct Subscriber
{
    XmlObject *ied = nullptr;
    XmlObject *ln = nullptr; // the node whose Inputs hold most ExtRefs
    XmlObject *lastExtRef = nullptr; // its last one
    int refs = 0;
};

// The IED named name, or with an empty name the IED holding the node with most ExtRefs.
Subscriber findSubscriber(const QList<XmlObject *> &roots, const QString &name)
{
    Subscriber found;
    if (roots.isEmpty())
        return found;
    for (XmlObject *ied : roots.first()->children) {
        if (ied->name != QLatin1String("IED") || (!name.isEmpty() && ied->attribute("name") != name))
            continue;
        XmlObject *ln = nullptr;
        int most = found.refs;
        mostExtRefs(ied, ln, most);
        if (ln) {
            found.ied = ied;
            found.ln = ln;
            found.refs = most;
        }
    }
    for (const XmlObject *inputs : found.ln ? found.ln->children : QList<XmlObject *>()) {
        for (XmlObject *ref : inputs->children) {
            if (inputs->name == QLatin1String("Inputs") && ref->name == QLatin1String("ExtRef"))
                found.lastExtRef = ref;
        }
    }
    return found;
}

// The subscriber's Inputs tab loaded in its open IED window, then a tree click on
// its last ExtRef with the window closed; the parts are recorded with suffix.
// Returns the tab load, or a negative value when a step failed.
double measureInputs(Varnel *window, const QString &iedName, const QString &suffix)
{
    const Subscriber subscriber = window ? findSubscriber(window->documentRoots(), iedName) : Subscriber();
    if (!subscriber.lastExtRef || !subscriber.ied->treeItem)
        return -1;
    closeEditors(window);
    window->slotXmlItemClicked(subscriber.ied->treeItem); // builds the IED's subtree on the first round
    auto *editor = currentEditor<sclIed>(window);
    if (!editor || !subscriber.lastExtRef->treeItem)
        return -1;
    editor->locateElement(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          subscriber.ln, subscriber.ln->parent, subscriber.ln->name);
    QTabWidget *tabs = editor->form()->tabWidget;
    tabs->setCurrentIndex(1);
    QElapsedTimer clock;
    clock.start();
    emit tabs->tabBarClicked(5);
    tabs->setCurrentIndex(5);
    const double load = clock.nsecsElapsed() / 1e6;
    bool ok = editor->form()->InputTableWidget->rowCount() == subscriber.refs;

    closeEditors(window);
    clock.restart();
    window->slotXmlItemClicked(subscriber.lastExtRef->treeItem);
    const double click = clock.nsecsElapsed() / 1e6;
    editor = currentEditor<sclIed>(window);
    ok = ok && editor && editor->form()->InputTableWidget->rowCount() == subscriber.refs;
    closeEditors(window);
    if (!ok)
        return -1;
    addPart(QStringLiteral("inputs"), QStringLiteral("Inputs load") + suffix, load);
    addPart(QStringLiteral("inputs"), QStringLiteral("last ExtRef, closed") + suffix, click);
    return load;
}

} // namespace

// The Inputs tab of a subscriber to every other IED: the files generated for it
// with the measured file's IED count and with half of it (made on first use), or
// with --file the file itself and its IED holding the node with most ExtRefs.
double inputsTab(BenchContext &ctx)
{
    static QString full, half;
    const bool generated = ctx.generatedIeds > 0;
    const auto density = ctx.dense ? SclGenerator::Density::Dense : SclGenerator::Density::Sparse;
    if (generated && full.isEmpty()) {
        const QString fullPath = QDir(ctx.scratchDir).filePath(QStringLiteral("inputs-full.scd"));
        const QString halfPath = QDir(ctx.scratchDir).filePath(QStringLiteral("inputs-half.scd"));
        if (!SclGenerator::write(fullPath, ctx.generatedIeds, density, SclGenerator::Inputs::Subscriber)
            || !SclGenerator::write(halfPath, qMax(1, ctx.generatedIeds / 2), density,
                                    SclGenerator::Inputs::Subscriber))
            return -1;
        full = fullPath;
        half = halfPath;
    }
    const QString subscriber = generated ? SclGenerator::subscriberName() : QString();
    const QtMessageHandler previous = qInstallMessageHandler(&dropMessage);
    const double ms = measureInputs(editorWindow(generated ? full : ctx.file), subscriber, QString());
    const bool ok = ms >= 0
                    && (!generated
                        || measureInputs(editorWindow(half), subscriber, QStringLiteral(", half")) >= 0);
    qInstallMessageHandler(previous);
    return ok ? ms : -1;
}
