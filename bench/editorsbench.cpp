#include "benchmark.h"

#include <editors/familytable.h>
#include <editors/sclcommunication.h>
#include <editors/sclsubnetwork.h>
#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTreeWidgetItemIterator>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// The file open in a window of its own for the editor measurements; opened once,
// outside every clock, and kept open: the moves below restore the document order.
Varnel *editorWindow(const QString &file)
{
    static Varnel *window = nullptr;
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
