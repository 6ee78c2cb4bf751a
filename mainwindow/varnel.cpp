/*
 * The editor's main window. It holds at most one SCL document in roots, builds the SCL and
 * template trees from it, opens MDI editors for History, Communication, SubNetwork and IED
 * elements, and routes every logged message to either the check browser or the log table. A
 * document is loaded by openFile through fileResolver, which parses it under the progress dialog,
 * then builds the template and logical-node indexes, the trees and the instance type links.
 * slotClose undoes this in a fixed order: views and windows first, then the document, and last the
 * process-wide indexes and NodeKeeper. The Save action's enabled state is the only modified flag;
 * a logged "Modify record" line sets it.
 */
#include "varnel.h"
#include "ui_varnel.h"

#include "dlgabout.h"
#include "dlgemail.h"
#include "dlgsetting.h"
#include "menuloader.h"
#include "startup.h"

#include <editors/attribute.h>
#include <editors/sclcommunication.h>
#include <editors/sclhistory.h>
#include <editors/sclied.h>
#include <editors/sclsubnetwork.h>

#include <common/mwprocess.h>
#include <common/nodekeeper.h>
#include <common/mwstaticclass.h>
#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <model/xmltreebuilder.h>
#include <model/xmltreeitem.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <QSettings>
#include <QTabBar>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

namespace {

// A message that holds any of these goes to the check browser; every other message goes to the log
// table.
const char *const checkPrefixes[] = {"[Schema check]", "[Semantic check]",
                                     "[DataTypeTemplates check]"};

bool isCheckLine(const QString &text)
{
    for (const char *prefix : checkPrefixes) {
        if (text.contains(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Shows a hidden dock and hides a shown one.
void toggle(QWidget *dock)
{
    dock->setVisible(!dock->isVisible());
}

} // namespace

Varnel::Varnel(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::VarnelClass>())
{
    ui->setupUi(this);

    // With no document open, Save, Close, the checks and ICD import are off; openFile turns them
    // on.
    ui->actionSave->setEnabled(false);
    ui->actionClose->setEnabled(false);
    ui->actionCheckSchema->setEnabled(false);
    ui->actionCheckSemantic->setEnabled(false);
    ui->actionCheckTemplate->setEnabled(false);
    ui->actionImportICD->setEnabled(false);
    ui->xmlTreeComboBox->lineEdit()->setPlaceholderText(tr("Filter ied name or description"));
    ui->dataTemplateComboBox->lineEdit()->setPlaceholderText(tr("Filter types id"));
    ui->checkTextEdit->setLineWrapMode(QTextEdit::NoWrap);
    // The MDI area's own tab bar, found among its children. It may be null, which connectSignals
    // and followEditorWindow both check.
    mdiTabBar = ui->mdiArea->findChild<QTabBar *>();
    ui->mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setAcceptDrops(true);

    ui->tabWidget->setCurrentIndex(0);
    // Level and time get fixed widths; the message column takes the rest, because sclLog stretches
    // the last section.
    ui->logTableWidget->setColumnWidth(0, 100);
    ui->logTableWidget->setColumnWidth(1, 200);
    if (QTableWidgetItem *header = ui->logTableWidget->horizontalHeaderItem(2))
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->logDockWidget->setWindowTitle(tr("Log Browser"));
    ui->logDockWidget->hide();

    ui->xmlTreeWidget->clear();
    ui->dataTemplateTreeWidget->clear();
    // Context menus of both trees are handled in eventFilter, which shows the element's insert
    // menu.
    ui->xmlTreeWidget->installEventFilter(this);
    ui->dataTemplateTreeWidget->installEventFilter(this);
    // Both tree docks share one tabbed area, with the SCL tree in front.
    tabifyDockWidget(ui->xmlTreeDockWidget, ui->dataTemplateDockWidget);
    ui->xmlTreeDockWidget->raise();

    progressDialog = new QProgressDialog(this);
    progressDialog->setWindowModality(Qt::WindowModal);
    progressDialog->setModal(true);
    // No cancel button, and none after a language change either: a dialog left
    // with its default cancel text makes one when it is retranslated.
    progressDialog->setCancelButtonText(QString());
    progressDialog->setAutoClose(false);
    progressDialog->setAutoReset(false);
    progressDialog->setMinimumDuration(0);
    progressDialog->cancel(); // a fresh QProgressDialog would show itself after its delay
    // Under X11, Qt asks the window manager to activate a modal dialog once the
    // dialog is mapped, and takes its own request as the activation. When the work
    // ends sooner, the request comes after the dialog is hidden: the X focus stays
    // on this window while Qt sends every key to the hidden dialog, and no shortcut
    // or typing works until the window is activated anew. So a focus that the
    // hidden dialog gets, at its take-down or later, is handed back here.
    const auto reclaimFromHiddenDialog = [this](QWindow *focus) {
        // Only a focus that lands on the dialog while it is hidden is handed back; while the
        // dialog is shown, the focus belongs to it.
        if (focus && focus == progressDialog->windowHandle() && progressDialog->isHidden())
            reclaimKeyboard();
    };
    // The connection is to qApp, which outlives this window, so it is kept in order to be broken
    // explicitly.
    keyboardReclaim =
        connect(qApp, &QGuiApplication::focusWindowChanged, this, reclaimFromHiddenDialog);

    // Runs after setupUi, so every action and widget it connects already exists. The recent-file
    // actions go into the File menu before Quit.
    connectSignals();
    createRecentFileActions();
}

Varnel::~Varnel()
{
    disconnect(keyboardReclaim); // the dialog goes before this object's connections
    // Messages raised while the widgets go away must not be routed into them.
    if (mainWindow() == this)
        setMainWindow(nullptr);
    // A document still open at destruction is freed here, as slotClose would free it.
    if (!roots.isEmpty()) {
        qDeleteAll(roots);
        roots.clear();
        // The process-wide indexes point into the document just freed.
        XmlSchema::instance()->clearTemplates();
        XmlCheck::instance()->logicalNodeIndex.clear();
    }
    // Released whether or not a document was open.
    NodeKeeper::instance()->release();
}

void Varnel::connectSignals()
{
    // The tab bar's close buttons report a tab index, which slotCloseTab maps to a window.
    if (mdiTabBar)
        connect(mdiTabBar, &QTabBar::tabCloseRequested, this, &Varnel::slotCloseTab);

    connect(ui->actionNew, &QAction::triggered, this, &Varnel::slotNew);
    connect(ui->actionOpen, &QAction::triggered, this, &Varnel::slotOpen);
    connect(ui->actionSave, &QAction::triggered, this, &Varnel::slotSave);
    connect(ui->actionSaveAs, &QAction::triggered, this, &Varnel::slotSaveAs);
    connect(ui->actionClose, &QAction::triggered, this, &Varnel::slotClose);
    connect(ui->actionSCL_Browse, &QAction::triggered, this, &Varnel::slotSCLBrowse);
    connect(ui->actionLog_Browse, &QAction::triggered, this, &Varnel::slotLogBrowse);
    connect(ui->actionAttribute_Browse, &QAction::triggered, this, &Varnel::slotAttributeBrowse);
    connect(ui->actionDataTypeTemplates_Browse, &QAction::triggered, this,
            &Varnel::slotDataTypeTemplatesBrowse);
    connect(ui->actionInstance_Browse, &QAction::triggered, this, &Varnel::slotInstanceBrowse);
    connect(ui->actionImportICD, &QAction::triggered, this, &Varnel::slotImportIcd);
    connect(ui->actionCheckSchema, &QAction::triggered, this, &Varnel::slotCheckSchema);
    connect(ui->actionCheckSemantic, &QAction::triggered, this, &Varnel::slotCheckSemantic);
    connect(ui->actionCheckTemplate, &QAction::triggered, this, &Varnel::slotCheckTemplate);
    connect(ui->actionSetting, &QAction::triggered, this, &Varnel::slotSetting);
    connect(ui->actionFeedBack, &QAction::triggered, this, &Varnel::slotFeedBack);
    connect(ui->actionUpdate, &QAction::triggered, this, &Varnel::slotUpdate);
    connect(ui->actionAbout, &QAction::triggered, this, &Varnel::slotAbout);

    connect(ui->xmlTreeWidget, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { slotXmlItemClicked(item); });
    connect(ui->xmlTreeWidget, &QTreeWidget::itemExpanded, this, &Varnel::slotXmlItemExpanded);
    connect(ui->xmlTreeWidget, &QTreeWidget::itemCollapsed, this, &Varnel::slotXmlItemCollapsed);
    connect(ui->dataTemplateTreeWidget, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { slotDataTemplateItemClicked(item); });
    connect(ui->dataTemplateTreeWidget, &QTreeWidget::itemExpanded, this,
            &Varnel::slotDataTemplateItemExpanded);
    connect(ui->dataTemplateTreeWidget, &QTreeWidget::itemCollapsed, this,
            &Varnel::slotDataTemplateItemCollapsed);
    // Return in the filter box and the search button run the same filter.
    connect(ui->xmlTreeComboBox->lineEdit(), &QLineEdit::returnPressed, this,
            &Varnel::slotIedFiterReturnPressed);
    connect(ui->xmlTreeSearchBtn, &QPushButton::clicked, this, &Varnel::slotIedFiterReturnPressed);
    connect(ui->dataTemplateComboBox->lineEdit(), &QLineEdit::returnPressed, this,
            &Varnel::slotDataTemplateFiterReturnPressed);
    connect(ui->dataTemplateSearchBtn, &QPushButton::clicked, this,
            &Varnel::slotDataTemplateFiterReturnPressed);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &Varnel::slotCurrentChanged);
    connect(ui->instanceTreeWidget, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { slotInstanceItemClicked(item); });
}

// Stored for slotSetting, which passes the translator and the language index to the settings
// dialog.
void Varnel::setTranslator(QTranslator *appTranslator, int languageIndex)
{
    translator = appTranslator;
    language = languageIndex;
}

QMdiArea *Varnel::mdiArea() const { return ui->mdiArea; }
QTreeWidget *Varnel::xmlTreeWidget() const { return ui->xmlTreeWidget; }
QTreeWidget *Varnel::dataTemplateTreeWidget() const { return ui->dataTemplateTreeWidget; }
QTreeWidget *Varnel::instanceTreeWidget() const { return ui->instanceTreeWidget; }
QTableWidget *Varnel::attributeTableWidget() const { return ui->attributeTableWidget; }
attribute *Varnel::attributePanel() const { return ui->attributeTableWidget; }

void Varnel::outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Any message reveals the log dock, even if the user hid it before.
    if (ui->logDockWidget->isHidden())
        ui->logDockWidget->show();

    // Matched both in translated and untranslated form, because the sender may log either.
    if (text.contains(tr("Modify record")) || text.contains(QLatin1String("Modify record"))) {
        // Save stays enabled and the checks stay disabled until a successful saveDocument turns
        // them back on.
        ui->actionSave->setEnabled(true);
        ui->actionCheckSchema->setEnabled(false);
        ui->actionCheckSemantic->setEnabled(false);
        ui->actionCheckTemplate->setEnabled(false);
        // Every removal logs one: no view may go on showing a removed element.
        dropDetachedViews();
    }

    // Repaint while long operations log, but keep the user's clicks and keys out:
    // a Close handled here would free the document the logging operation walks.
    // A message raised from within this processing is not processed again.
    if (routingDepth == 0) {
        ++routingDepth;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --routingDepth;
    }

    // Switching the tab also retitles the dock, through slotCurrentChanged.
    if (isCheckLine(text)) {
        ui->tabWidget->setCurrentIndex(1);
        ui->checkTextEdit->outputMessage(type, context, text);
    } else {
        ui->tabWidget->setCurrentIndex(0);
        ui->logTableWidget->outputMessage(type, context, text);
    }
}

void Varnel::slotCheckSchema()
{
    ui->checkTextEdit->clearReport();
    QMessageBox::information(this, tr("Message"),
                             tr("Subsequent versions will be open in this function."),
                             QMessageBox::Ok);
}

void Varnel::slotCheckSemantic()
{
    ui->checkTextEdit->clearReport();
    // The range is the document's node count from XmlReader::count, and the dialog is handed to
    // semanticValidate.
    showProgress(XmlReader::count(roots), tr("Please wait, Semantic checking ......"));
    // The start and end lines carry the check prefix and go to the check browser. The success or
    // failure line between them has no prefix and goes to the log table.
    qDebug().noquote()
        << tr("[Semantic check]================= SCL Semantic check start =================");
    if (XmlCheck::instance()->semanticValidate(roots, progressDialog))
        qDebug().noquote() << tr("SCL Semantic check successfully!");
    else
        qWarning().noquote() << tr("SCL Semantic check failed!");
    qDebug().noquote()
        << tr("[Semantic check]================= SCL Semantic check end ===================");
    // Shows the queued report now instead of waiting for the timer, before the progress dialog
    // comes down.
    ui->checkTextEdit->showPending();
    takeDownProgress();
}

void Varnel::slotCheckTemplate()
{
    ui->checkTextEdit->clearReport();
    qDebug().noquote() << tr("[DataTypeTemplates check]================= SCL DataTypeTemplates "
                             "check start =================");
    // This check gets no progress dialog and shows none.
    if (XmlCheck::instance()->checkTemplate(roots)) {
        qDebug().noquote() << tr("SCL DataTypeTemplates check successfully!");
    } else {
        // On failure, the template tree is rebuilt and every instance link to a definition the
        // check removed is cleared, before the failure line is logged.
        dropRemovedDefinitions();
        qWarning().noquote() << tr("SCL DataTypeTemplates check failed!");
    }
    qDebug().noquote() << tr("[DataTypeTemplates check]================= SCL DataTypeTemplates "
                             "check end ===================");
    ui->checkTextEdit->showPending();
}

void Varnel::slotSCLBrowse() { toggle(ui->xmlTreeDockWidget); }
void Varnel::slotDataTypeTemplatesBrowse() { toggle(ui->dataTemplateDockWidget); }
void Varnel::slotLogBrowse() { toggle(ui->logDockWidget); }
void Varnel::slotAttributeBrowse() { toggle(ui->attributeDockWidget); }
void Varnel::slotInstanceBrowse() { toggle(ui->instanceDockWidget); }

void Varnel::slotCurrentChanged()
{
    // Index 0 is the log table and index 1 the check browser, matching outputMessage's choice.
    if (ui->tabWidget->currentIndex() == 0)
        ui->logDockWidget->setWindowTitle(tr("Log Browser"));
    else if (ui->tabWidget->currentIndex() == 1)
        ui->logDockWidget->setWindowTitle(tr("Check Browser"));
}

void Varnel::slotImportIcd()
{
    // The component recognises its entries by their translated texts.
    MenuLoader::instance(this)->slotMapped(tr("Import ICD file"));
}

void Varnel::slotSetting()
{
    DlgSetting dialog(this);
    dialog.setTranslator(translator);
    dialog.setLanguage(language);
    if (dialog.exec() == QDialog::Accepted) {
        // Only an accepted dialog changes the stored language index and retranslates the window's
        // own texts.
        language = dialog.chosenLanguage();
        ui->retranslateUi(this);
    }
}

void Varnel::slotFeedBack()
{
    DlgEmail dialog(this);
    dialog.exec();
}

void Varnel::slotUpdate()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString updater = QStringLiteral("Update.exe");
    mwProcess process;
    int pid = 0;
    int parentPid = 0;
    // Nothing is started while a process of the updater's name already runs.
    if (process.isProcessRunning(pid, parentPid, updater))
        return;
    // The updater is looked for beside the application executable.
    process.SystemExec(folder + QLatin1Char('/') + updater, updater, QString(),
                       folder + QLatin1Char('/'));
}

void Varnel::slotAbout()
{
    DlgAbout dialog(this);
    dialog.exec();
}

// Editor windows and tree-click dispatch

bool Varnel::eventFilter(QObject *watched, QEvent *event)
{
    // Editor windows get this filter in addEditorWindow, so their show and hide events keep their
    // tabs in step.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Show) {
        // Not once it is being destroyed: then it is no QMdiSubWindow any more.
        if (auto *window = qobject_cast<QMdiSubWindow *>(watched))
            followEditorWindow(window);
        return QMainWindow::eventFilter(watched, event);
    }
    // Apart from window show and hide, only context menus of the two trees are handled; every
    // other event passes through unchanged.
    if (event->type() != QEvent::ContextMenu
        || (watched != ui->xmlTreeWidget && watched != ui->dataTemplateTreeWidget))
        return QMainWindow::eventFilter(watched, event);

    // The event reaches the tree after its viewport ignored it, in the tree's coordinates.
    auto *tree = static_cast<QTreeWidget *>(watched);
    auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    const QPoint viewportPos = tree->viewport()->mapFrom(tree, menuEvent->pos());
    if (QTreeWidgetItem *item = tree->itemAt(viewportPos)) {
        // The item is handled first as a left click, so the attribute panel and any editor show it
        // before the menu opens.
        slotXmlItemClicked(item);
        auto *xmlItem = dynamic_cast<XmlTreeItem *>(item);
        if (xmlItem && xmlItem->object) {
            // The menu depends on the element's tag, and MenuLoader may offer none.
            if (QMenu *menu = MenuLoader::instance(this)->createMenu(xmlItem->object->name, xmlItem))
                menu->popup(menuEvent->globalPos());
        }
    }
    // popup does not block, so the event goes on to the base class after the menu opens.
    return QMainWindow::eventFilter(watched, event);
}

void Varnel::closeWindowByTitle(const QString &title)
{
    QMdiArea *area = ui->mdiArea;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // Every window with that title is closed, not only the first one.
    for (QMdiSubWindow *sub : windows) {
        if (sub->windowTitle() == title) {
            area->removeSubWindow(sub);
            delete sub; // takes its editor widget along
        }
    }
}

namespace {

// Shown on the empty MDI area once its last window is gone.
const QString backgroundPicture = QStringLiteral("border-image: url(:/Varnel/background);");

// Null for an item that is not an XmlTreeItem or has no element.
XmlObject *boundElement(QTreeWidgetItem *item)
{
    auto *bound = dynamic_cast<XmlTreeItem *>(item);
    return bound ? bound->object : nullptr;
}

// Whether item or an item below it is bound to a node outside the document. Below
// an item the nodes mirror the items, so a child's node needs only to be among its
// parent's children; any other node is looked up from the roots.
bool showsDetached(QTreeWidgetItem *item, const XmlObject *parentNode,
                   const QList<XmlObject *> &roots)
{
    // An item bound to no node is only walked through; its children then get a null parentNode and
    // are looked up from the roots.
    const XmlObject *node = boundElement(item);
    if (node) {
        // A DOI item under its LN's item, for example, only has to be among the LN's children; a
        // top-level item, or one whose node has another parent, is searched for from the roots.
        const bool inside = parentNode && node->parent == parentNode
                                ? parentNode->children.contains(const_cast<XmlObject *>(node))
                                : NodeKeeper::isInDocument(node, roots);
        if (!inside)
            return true;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        if (showsDetached(item->child(i), node, roots))
            return true;
    }
    return false;
}

// Editor windows are found by these titles, so an element with another tag never matches an open
// window. Two SubNetworks or IEDs with the same name map to the same title.
QString editorTitle(const XmlObject *element)
{
    if (element->name == QLatin1String("History") || element->name == QLatin1String("Communication"))
        return element->name;
    if (element->name == QLatin1String("SubNetwork") || element->name == QLatin1String("IED"))
        return element->name + QLatin1String(" - ") + element->attribute(QStringLiteral("name"));
    return QString();
}

} // namespace

void Varnel::slotXmlItemClicked(QTreeWidgetItem *item)
{
    XmlObject *element = boundElement(item);
    if (!element)
        return;
    // The attribute panel follows every click, whatever the tag.
    ui->attributeTableWidget->setXmlObject(element, this);
    // Tags that are shown inside their IED's editor rather than in an editor of their own.
    static const QStringList belowIed = {"LDevice", "LN0", "LN", "DataSet", "Inputs",
                                         "ReportControl", "GSEControl", "SampledValueControl",
                                         "LogControl", "FCDA", "ExtRef"};
    const QString &tag = element->name;
    if (tag == QLatin1String("History")) {
        // An open editor for the element is brought forward; only when there is none is a new one
        // made.
        if (!activateEditorWindow(element, nullptr))
            openHistoryEditor(element);
    } else if (tag == QLatin1String("Communication")) {
        if (!activateEditorWindow(element, nullptr))
            openCommunicationEditor(element);
    } else if (tag == QLatin1String("SubNetwork")) {
        if (!activateEditorWindow(element, nullptr))
            openSubNetworkEditor(element);
    } else if (tag == QLatin1String("IED")) {
        if (!activateEditorWindow(element, nullptr)) {
            // An IED item that was never expanded gets its subtree here; once it has children, it
            // is not built again.
            if (item->childCount() == 0) {
                buildIedSubtree(element->children, item);
                item->setExpanded(true);
            }
            openIedEditor(element, nullptr);
        }
    } else if (belowIed.contains(tag)) {
        // Clicking an FCDA, for example, opens or activates its IED's editor and locates the FCDA
        // there.
        showInIedEditor(element);
    }
}

void Varnel::slotDataTemplateItemClicked(QTreeWidgetItem *item)
{
    if (XmlObject *element = boundElement(item))
        ui->attributeTableWidget->setXmlObject(element, this);
}

void Varnel::slotInstanceItemClicked(QTreeWidgetItem *item)
{
    // Its items are no tree-item links, so no removal deletes them: one may still
    // be bound to a node that left the document unannounced.
    XmlObject *element = boundElement(item);
    // A click on an item whose node has left the document does nothing.
    if (element && NodeKeeper::isInDocument(element, roots))
        ui->attributeTableWidget->setXmlObject(element, this);
}

void Varnel::slotCloseTab(int index)
{
    QMdiArea *area = ui->mdiArea;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // The tab index is taken as an index into the creation-order list; one outside that list is
    // ignored.
    if (index < 0 || index >= windows.size())
        return;
    QMdiSubWindow *window = windows.at(index);
    area->removeSubWindow(window);
    delete window->widget();
    delete window;
    // With no window left, the background picture returns.
    if (area->subWindowList().isEmpty())
        area->setStyleSheet(backgroundPicture);
}

bool Varnel::activateEditorWindow(XmlObject *element, QMdiSubWindow **found)
{
    if (found)
        *found = nullptr;
    QMdiArea *area = ui->mdiArea;
    // Cleared on every call: each caller shows or opens a window right after.
    area->setStyleSheet(QString());
    const QString title = element ? editorTitle(element) : QString();
    // An element without an editor title never has a window, so the caller opens a new one.
    if (title.isEmpty())
        return false;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        if (window->windowTitle() == title) {
            // Closing through the MDI area (Ctrl+F4) only hid it, and the
            // editor inside it, which showing the window does not show again.
            QWidget *editor = window->widget();
            if (window->isHidden() || (editor && editor->isHidden())) {
                if (editor)
                    editor->show();
                // Shown maximized, as addEditorWindow shows new windows.
                window->showMaximized();
            }
            area->setActiveSubWindow(window);
            if (found)
                *found = window;
            return true;
        }
    }
    return false;
}

QMdiSubWindow *Varnel::addEditorWindow(QWidget *editor, const QString &title, const QString &icon)
{
    // From here the window owns the editor; closing through slotCloseTab or slotClose deletes
    // both.
    auto *window = new QMdiSubWindow;
    window->setWidget(editor);
    ui->mdiArea->addSubWindow(window);
    window->setWindowTitle(title);
    window->setWindowIcon(QIcon(icon));
    window->installEventFilter(this); // its tab follows it when the area hides it
    window->showMaximized();
    return window;
}

void Varnel::followEditorWindow(QMdiSubWindow *window)
{
    // Closed through the MDI area (its close shortcut, Ctrl+W or Ctrl+F4, or its
    // menu) a window is only hidden and keeps its tab, which stayed selected over
    // the content of another window or over nothing. Its tab is hidden with it, so
    // that the tab bar selects a shown window, and comes back with it.
    QMdiArea *area = ui->mdiArea;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // The window's creation-order index is used as its tab index, as slotCloseTab also does.
    const int index = windows.indexOf(window);
    if (!mdiTabBar || index < 0 || index >= mdiTabBar->count())
        return; // being removed from the area
    mdiTabBar->setTabVisible(index, !window->isHidden());
    // With no tab left to show, the bar would still paint a scrap of the current one.
    bool anyShown = false;
    // Stops at the first visible tab.
    for (int tab = 0; tab < mdiTabBar->count() && !anyShown; ++tab)
        anyShown = mdiTabBar->isTabVisible(tab);
    mdiTabBar->setVisible(anyShown);
}

void Varnel::openHistoryEditor(XmlObject *element)
{
    auto *editor = new sclHistory;
    // Each editor gets its element before loadRows fills its rows.
    editor->setXmlObject(element);
    editor->loadRows();
    addEditorWindow(editor, editorTitle(element), QStringLiteral(":/Varnel/header"));
}

void Varnel::openCommunicationEditor(XmlObject *element)
{
    auto *editor = new sclCommunication;
    editor->setContext(element, this);
    editor->loadRows();
    addEditorWindow(editor, editorTitle(element),
                    QStringLiteral(":/Varnel/communication"));
}

void Varnel::openSubNetworkEditor(XmlObject *element)
{
    auto *editor = new sclSubNetwork;
    editor->setXmlObject(element);
    editor->loadRows();
    addEditorWindow(editor, editorTitle(element), QStringLiteral(":/Varnel/subnetwork"));
}

void Varnel::openIedEditor(XmlObject *ied, QMdiSubWindow **opened)
{
    auto *editor = new sclIed;
    editor->setContext(ied, this);
    // sclIed gets the IED again for loadRows, after setContext.
    editor->loadRows(ied);
    QMdiSubWindow *window =
        addEditorWindow(editor, editorTitle(ied), QStringLiteral(":/Varnel/ied"));
    if (opened)
        *opened = window;
}

// Walks up from element, the element itself included, and fills each slot with a node of that tag.
// A higher match of the same tag overwrites a lower one. Any tag containing "LN", such as LN or
// LN0, fills ln. For an element outside any IED, ied stays null.
IedPath Varnel::iedPath(XmlObject *element)
{
    IedPath path;
    for (XmlObject *node = element; node; node = node->parent) {
        const QString &tag = node->name;
        if (tag == QLatin1String("FCDA"))
            path.fcda = node;
        else if (tag == QLatin1String("ExtRef"))
            path.extRef = node;
        else if (tag == QLatin1String("ReportControl"))
            path.reportControl = node;
        else if (tag == QLatin1String("GSEControl"))
            path.gseControl = node;
        else if (tag == QLatin1String("SampledValueControl"))
            path.smvControl = node;
        else if (tag == QLatin1String("LogControl"))
            path.logControl = node;
        else if (tag == QLatin1String("DataSet"))
            path.dataSet = node;
        else if (tag == QLatin1String("Inputs"))
            path.inputs = node;
        else if (tag.contains(QLatin1String("LN")))
            path.ln = node;
        else if (tag == QLatin1String("LDevice"))
            path.ld = node;
        else if (tag == QLatin1String("IED")) {
            path.ied = node;
            // Stops at the IED, so nothing above it is examined.
            break;
        }
    }
    return path;
}

void Varnel::showInIedEditor(XmlObject *element)
{
    const IedPath path = iedPath(element);
    // Elements outside any IED are not shown in an editor.
    if (!path.ied)
        return;
    QMdiSubWindow *window = nullptr;
    // window is set either by the activation or by the new editor.
    if (!activateEditorWindow(path.ied, &window))
        openIedEditor(path.ied, &window);
    auto *editor = window ? qobject_cast<sclIed *>(window->widget()) : nullptr;
    // Nothing is located if the window holds no sclIed.
    if (!editor)
        return;
    // element->name tells the editor which of the path's slots is the target.
    editor->locateElement(path.fcda, path.extRef, path.reportControl, path.gseControl,
                          path.smvControl, path.logControl, path.dataSet, path.inputs, path.ln,
                          path.ld, element->name);
}

// Document life cycle and trees

namespace {

// The built-in empty document that New loads. It is neither announced nor added to the recent
// files.
const QString templatePath = QStringLiteral(":/Xml/init");
const QString recentFilesKey = QStringLiteral("recentFileList");

// The save and quit questions: only their two buttons answer; Escape and the
// window's close button leave the question open.
class ButtonsOnlyMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Escape is swallowed instead of rejecting the box.
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

bool askOkCancel(QWidget *parent, const QString &title, const QString &text)
{
    ButtonsOnlyMessageBox box(QMessageBox::Question, title, text,
                              QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // Anything but a click on Ok counts as no, including Cancel and a box closed without a click.
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

// A view tells whether it has an editor of its own open (not a cell widget), and
// commits and closes one, only to its subclasses: this reaches those for any view.
struct ViewEditing : QAbstractItemView
{
    // Member pointers named through this subclass reach the protected state, commitData and
    // closeEditor members, and are then applied to any view.
    static QWidget *openEditor(QAbstractItemView *view)
    {
        if ((view->*(&ViewEditing::state))() != EditingState)
            return nullptr;
        // The editor took the focus when it opened; moving the focus elsewhere closes it.
        QWidget *editor = view->focusWidget();
        // Walks up from the focused widget to the viewport's direct child, which is the editor
        // even when a widget inside it has the focus.
        while (editor && editor->parentWidget() != view->viewport())
            editor = editor->parentWidget();
        // Null when the focus is not within the viewport.
        return editor;
    }

    // As Return does. The commit runs the cell's change, whose boxes may close the
    // editor, or the view, meanwhile.
    static void commitAndClose(const QPointer<QAbstractItemView> &view, QWidget *editor)
    {
        // Guarded pointers tell afterwards whether the commit deleted the editor or the view.
        const QPointer<QWidget> open(editor);
        (view->*(&ViewEditing::commitData))(editor);
        // The close is skipped when the commit already closed or replaced the editor.
        if (view && open && openEditor(view) == open)
            (view->*(&ViewEditing::closeEditor))(open, QAbstractItemDelegate::SubmitModelCache);
    }
};

XmlTreeItem *boundItem(QTreeWidgetItem *item)
{
    return dynamic_cast<XmlTreeItem *>(item);
}

void clearTree(QTreeWidget *tree)
{
    // Each top-level item's links go through XmlTreeBuilder before clear() deletes the items.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        XmlTreeBuilder::clearItemLinks(tree->topLevelItem(i));
    tree->clear();
}

// New items are built detached and inserted once, so the view lays out once per
// insertion instead of once per item.
XmlTreeItem *newDetachedItem(XmlObject *element)
{
    // Made without a parent; element->treeItem points back to the new item.
    auto *item = new XmlTreeItem(static_cast<QTreeWidgetItem *>(nullptr), element);
    element->treeItem = item;
    return item;
}

void insertItems(QTreeWidget *tree, QTreeWidgetItem *parentItem,
                 const QList<QTreeWidgetItem *> &items)
{
    if (items.isEmpty())
        return;
    if (parentItem) {
        parentItem->addChildren(items);
        return;
    }
    tree->addTopLevelItems(items);
    for (QTreeWidgetItem *item : items)
        item->setExpanded(true); // top-level items open, as XmlTreeItem's own tree constructor does
}

// Type definitions by id, taken from XmlSchema; lnodeTypes is keyed by "id/lnClass".
struct TypeTables
{
    QHash<QString, XmlObject *> lnodeTypes;
    QHash<QString, XmlObject *> doTypes;
    QHash<QString, XmlObject *> daTypes;
    QHash<QString, XmlObject *> enumTypes;
};

// The definition child (DO, SDO, DA, BDA) that an instance element names, in the
// child index of its parent's type.
XmlObject *typeChild(const XmlObject *element)
{
    // Null when the parent has no linked type, for example a DOI whose LN matched no LNodeType.
    if (!element->parent || !element->parent->typeLink)
        return nullptr;
    // index maps the names of the type's children to the children themselves.
    return element->parent->typeLink->index.value(element->attribute(QStringLiteral("name")));
}

void linkTypes(XmlObject *element, const TypeTables &tables)
{
    const QString &tag = element->name;
    // An LN with lnType "T1" and lnClass "X" looks up "T1/X"; with no match, typeLink is left as
    // it was.
    if (tag == QLatin1String("LN") || tag == QLatin1String("LN0")) {
        const QString key = element->attribute(QStringLiteral("lnType")) + QLatin1Char('/')
                            + element->attribute(QStringLiteral("lnClass"));
        if (XmlObject *type = tables.lnodeTypes.value(key))
            element->typeLink = type;
    } else if (tag == QLatin1String("DOI")) {
        // A DOI's DO definition names a DOType in its type attribute.
        if (const XmlObject *child = typeChild(element)) {
            if (XmlObject *type = tables.doTypes.value(child->attribute(QStringLiteral("type"))))
                element->typeLink = type;
        }
    } else if (tag == QLatin1String("SDI")) {
        if (const XmlObject *child = typeChild(element)) {
            const QString typeId = child->attribute(QStringLiteral("type"));
            XmlObject *type = nullptr;
            // An SDI under an SDO links a DOType. Under a DA or BDA, only a Struct one links a
            // DAType; any other bType leaves the link as it was.
            if (child->name == QLatin1String("SDO"))
                type = tables.doTypes.value(typeId);
            else if ((child->name == QLatin1String("DA") || child->name == QLatin1String("BDA"))
                     && child->attribute(QStringLiteral("bType")) == QLatin1String("Struct"))
                type = tables.daTypes.value(typeId);
            if (type)
                element->typeLink = type;
        }
    } else if (tag == QLatin1String("DAI")) {
        if (const XmlObject *child = typeChild(element)) {
            // Only a DAI whose definition is Enum gets a link, to its EnumType.
            if (child->attribute(QStringLiteral("bType")) == QLatin1String("Enum")) {
                if (XmlObject *type = tables.enumTypes.value(child->attribute(QStringLiteral("type"))))
                    element->typeLink = type;
            }
        }
    }
    // A parent is linked before its children, because typeChild looks through the parent's link.
    for (XmlObject *child : element->children)
        linkTypes(child, tables);
}

// Clears every type link below element that points at one of the definitions;
// a Val shown under an element whose link is cleared shows its own text again.
void clearTypeLinksTo(XmlObject *element, const QSet<const XmlObject *> &definitions)
{
    if (element->typeLink && definitions.contains(element->typeLink)) {
        element->typeLink = nullptr;
        for (XmlObject *child : qAsConst(element->children)) {
            if (child->treeItem)
                child->treeItem->refresh();
        }
    }
    // The whole subtree is visited, whether the element was linked or not.
    for (XmlObject *child : qAsConst(element->children))
        clearTypeLinksTo(child, definitions);
}

} // namespace

// Saving disables Save and a "Modify record" line enables it, so its state serves as the modified
// flag.
bool Varnel::isModified() const
{
    return ui->actionSave->isEnabled();
}

void Varnel::settleCellEditors()
{
    // The attribute panel, plus every view inside the MDI windows.
    QList<QPointer<QAbstractItemView>> views{ui->attributeTableWidget};
    const QList<QAbstractItemView *> windowViews = ui->mdiArea->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : windowViews)
        views.append(view);
    for (const QPointer<QAbstractItemView> &view : qAsConst(views)) {
        if (!view)
            continue; // gone with a window that an earlier commit closed
        if (QWidget *editor = ViewEditing::openEditor(view))
            ViewEditing::commitAndClose(view, editor);
    }
}

void Varnel::showProgress(int maximum, const QString &label)
{
    progressDialog->setRange(0, maximum);
    progressDialog->setLabelText(label);
    // Reset to 0, so a dialog left at its end by an earlier run starts afresh.
    progressDialog->setValue(0);
    // Appears at once, because the minimum duration is 0.
    progressDialog->show();
}

void Varnel::takeDownProgress()
{
    // cancel hides the dialog; with autoClose and autoReset off, nothing else does.
    progressDialog->cancel();
    // Activated by Qt alone while it showed, it keeps the focus: the window
    // manager, too late to activate it, has nothing to move away from it.
    QWindow *focus = QGuiApplication::focusWindow();
    if (focus && focus == progressDialog->windowHandle())
        reclaimKeyboard();
}

void Varnel::reclaimKeyboard()
{
    // Qt counts a window whose transient child has the focus as active and would
    // ask for nothing; for this request the hidden dialog is nobody's child.
    QWindow *dialog = progressDialog->windowHandle();
    // The owner is restored right after, so the dialog stays modal to this window the next time it
    // shows.
    QWindow *owner = dialog->transientParent();
    dialog->setTransientParent(nullptr);
    activateWindow();
    dialog->setTransientParent(owner);
}

void Varnel::setFileChooser(FileChooser chooser)
{
    // Replaces the file dialogs for every chooseFile call; an empty chooser brings them back.
    fileChooser = std::move(chooser);
}

QString Varnel::chooseFile(FileDialog dialog)
{
    // A set chooser answers every kind of dialog.
    if (fileChooser)
        return fileChooser(dialog);
    const QString saveFilter = tr("SCD files(*.scd);;CID files(*.cid);;ICD files(*.icd);;"
                                  "XML files(*.xml);;All files(*.*)");
    switch (dialog) {
    case FileDialog::Open:
        return QFileDialog::getOpenFileName(
            this, tr("Open File"), QString(),
            tr("SCL files(*.scd *.cid *.icd);;SCD files(*.scd);;CID files(*.cid);;"
               "ICD files(*.icd);;XML files(*.xml);;All files(*.*)"));
    case FileDialog::New:
        return QFileDialog::getSaveFileName(this, tr("New File"), QString(), saveFilter);
    case FileDialog::SaveAs:
        return QFileDialog::getSaveFileName(this, tr("Save File"), QString(), saveFilter);
    }
    // Reached only for a value outside the three handled cases.
    return QString();
}

void Varnel::createRecentFileActions()
{
    // Each slot gets a hidden action placed before Quit; updateRecentFileActions fills in the text
    // and shows it.
    for (QAction *&action : recentFileActions) {
        action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &Varnel::slotOpenRecentFile);
        ui->menuFile->insertAction(ui->actionQuit, action);
    }
    recentSeparator = new QAction(this);
    recentSeparator->setSeparator(true);
    ui->menuFile->insertAction(ui->actionQuit, recentSeparator);
    // Shows the stored list right away.
    updateRecentFileActions();
}

bool Varnel::openFile(const QString &path)
{
    // An empty path, such as a cancelled dialog, opens nothing and logs nothing.
    if (path.isEmpty())
        return false;
    if (!CMwStaticClass::fileExists(path)) {
        qWarning().noquote() << tr("File %1 no exist.").arg(path);
        return false;
    }
    // fileResolver refuses while a document is open, so callers close first.
    if (!fileResolver(path))
        return false;
    // slotNew gives the template its chosen name afterwards.
    if (path != templatePath) {
        qDebug().noquote() << tr("Open file %1 succeed.").arg(path);
        setCurrentFile(path);
    }
    // After New, this is the template path until slotNew replaces it with the chosen name.
    currentFile = path;
    setWindowTitle(tr("Varnel") + QLatin1String(" - ") + path);

    // New and Open stay disabled while a document is open; slotClose turns them back on.
    ui->actionNew->setEnabled(false);
    ui->actionOpen->setEnabled(false);
    ui->actionClose->setEnabled(true);
    ui->actionImportICD->setEnabled(true);
    ui->actionCheckSchema->setEnabled(true);
    ui->actionCheckSemantic->setEnabled(true);
    ui->actionCheckTemplate->setEnabled(true);
    return true;
}

bool Varnel::fileResolver(const QString &path)
{
    if (!roots.isEmpty()) {
        // Trees, editors and indexes point into the open document.
        qWarning().noquote() << "a document is open; close it before reading" << path;
        return false;
    }
    // The range is the line count plus one: a 500-line file gives a range of 0 to 501.
    showProgress(CMwStaticClass::countLines(path) + 1, tr("Please wait, SCL file parsing ......"));

    roots = XmlReader::load(path, progressDialog);
    // An empty result means the parse failed; no tree or index has been touched yet.
    if (roots.isEmpty()) {
        qCritical().noquote() << tr("Open file %1 failed.").arg(path);
        takeDownProgress();
        return false;
    }

    // Only here are children of DataTypeTemplates that are no type definition
    // reported; later rebuilds (checks, import) are silent.
    XmlSchema::instance()->rebuildTemplateIndex(roots, XmlSchema::UnhandledTypes::Report);
    // Logical nodes are indexed only for IEDs directly under an SCL root.
    for (XmlObject *root : qAsConst(roots)) {
        if (root->name != QLatin1String("SCL"))
            continue;
        for (XmlObject *child : qAsConst(root->children)) {
            if (child->name == QLatin1String("IED"))
                XmlCheck::instance()->indexLogicalNodes(child);
        }
    }

    refreshSclTree();
    refreshTemplateTree();
    // Type links use the template hashes rebuilt above, so they come after the index rebuild.
    linkInstanceTypes(roots);
    takeDownProgress();
    return true;
}

void Varnel::setCurrentFile(const QString &path)
{
    QSettings settings;
    // Moves the path to the front and drops its older entry, then trims the list to
    // MaxRecentFiles. For example, A, B, C becomes B, A, C when B is opened.
    QStringList files = settings.value(recentFilesKey).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    settings.setValue(recentFilesKey, files);
    updateRecentFileActions();
}

void Varnel::updateRecentFileActions()
{
    const QStringList files = QSettings().value(recentFilesKey).toStringList();
    // Stored paths beyond MaxRecentFiles are not shown.
    const int shown = qMin(files.size(), int(MaxRecentFiles));
    for (int i = 0; i < MaxRecentFiles; ++i) {
        QAction *action = recentFileActions[i];
        if (!action)
            continue;
        if (i < shown) {
            // "&&" shows a path's own ampersand instead of making it a mnemonic.
            const QString shown = QString(files.at(i)).replace(QLatin1Char('&'), QLatin1String("&&"));
            // The first path "a&b.scd", for example, reads "&1 a&&b.scd", where 1 is the mnemonic.
            action->setText(tr("&%1 %2").arg(i + 1).arg(shown));
            // The data keeps the unescaped path for slotOpenRecentFile.
            action->setData(files.at(i));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    if (recentSeparator)
        recentSeparator->setVisible(shown > 0);
}

void Varnel::refreshSclTree()
{
    QTreeWidget *tree = ui->xmlTreeWidget;
    // Updates are off while the tree is rebuilt, so the tree paints once at the end.
    tree->setUpdatesEnabled(false);
    clearTree(tree);
    QStringList iedWords;
    buildSclTree(roots, nullptr, &iedWords);
    // The filter box completes IED names and non-blank descriptions, collected while the tree was
    // built.
    replaceCompleter(&iedCompleter, ui->xmlTreeComboBox, iedWords);
    tree->resizeColumnToContents(0);
    tree->setUpdatesEnabled(true);
}

void Varnel::insertChildNode(XmlTreeItem *item, const QString &tag)
{
    if (!item)
        return;
    // Goes through MenuLoader as its menu would, with item set as the current item.
    MenuLoader *menu = MenuLoader::instance(this);
    menu->currentItem = item;
    menu->onInsertNode(tag);
}

void Varnel::createTreeItems(XmlObject *parent, XmlObject *node)
{
    MenuLoader::instance(this)->createTreeItems(parent, node);
}

void Varnel::refreshTemplateTree()
{
    QTreeWidget *tree = ui->dataTemplateTreeWidget;
    tree->setUpdatesEnabled(false);
    clearTree(tree);
    QStringList typeWords;
    // Template elements are looked for among the first root's children only.
    if (!roots.isEmpty())
        buildTemplateTree(roots.first()->children, nullptr, &typeWords);
    replaceCompleter(&typeCompleter, ui->dataTemplateComboBox, typeWords);
    tree->resizeColumnToContents(0);
    tree->setUpdatesEnabled(true);
}

void Varnel::dropRemovedDefinitions()
{
    // Rebuilt first, so no item shows a removed definition; then every link to one is cleared.
    refreshTemplateTree();
    const QSet<const XmlObject *> removed = XmlCheck::instance()->removedDefinitions();
    for (XmlObject *root : qAsConst(roots))
        clearTypeLinksTo(root, removed);
}

void Varnel::dropDetachedViews()
{
    ui->attributeTableWidget->dropDetached();
    QTreeWidget *instance = ui->instanceTreeWidget;
    for (int i = 0; i < instance->topLevelItemCount(); ++i) {
        // If any item shows a removed node, the whole instance tree is cleared, not just that
        // item.
        if (showsDetached(instance->topLevelItem(i), nullptr, roots)) {
            clearTree(instance);
            return;
        }
    }
}

void Varnel::replaceCompleter(QCompleter **completer, QComboBox *box, const QStringList &words)
{
    // The old completer is deleted before the new one is set; on the first call this deletes null.
    delete *completer;
    *completer = new QCompleter(words, this);
    (*completer)->setCaseSensitivity(Qt::CaseInsensitive);
    box->lineEdit()->setCompleter(*completer);
}

void Varnel::buildSclTree(const QList<XmlObject *> &elements, QTreeWidgetItem *parentItem,
                          QStringList *iedWords)
{
    QList<QTreeWidgetItem *> items;
    for (XmlObject *element : elements) {
        // Type definitions go to the template tree instead.
        if (element->name == QLatin1String("DataTypeTemplates"))
            continue;
        XmlTreeItem *item = newDetachedItem(element);
        items.append(item);
        if (element->name != QLatin1String("IED")) {
            buildSclTree(element->children, item, iedWords);
            continue;
        }
        // The IED's subtree is built when the IED is first opened; the indicator
        // lets the user expand it before that.
        if (!element->children.isEmpty())
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        if (iedWords) {
            iedWords->append(element->attribute(QStringLiteral("name")));
            const QString desc = element->attribute(QStringLiteral("desc"));
            // A description made only of spaces is not offered for completion.
            if (!QString(desc).remove(QLatin1Char(' ')).isEmpty())
                iedWords->append(desc);
        }
    }
    // Top-level items come out expanded through insertItems.
    insertItems(ui->xmlTreeWidget, parentItem, items);
}

void Varnel::buildIedSubtree(const QList<XmlObject *> &elements, QTreeWidgetItem *parentItem)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(elements.size());
    // XmlTreeBuilder makes each child's item; the items are inserted in one go.
    for (XmlObject *element : elements)
        items.append(XmlTreeBuilder::buildItem(element));
    insertItems(ui->xmlTreeWidget, parentItem, items);
}

void Varnel::buildTemplateTree(const QList<XmlObject *> &elements, QTreeWidgetItem *parentItem,
                               QStringList *typeWords)
{
    // Skipped at any depth, so a Private under a type definition is not shown either.
    static const QStringList skipped = {"Header", "Substation", "Communication", "IED", "Private"};
    static const QStringList typeTags = {"LNodeType", "DOType", "DAType", "EnumType"};
    QList<QTreeWidgetItem *> items;
    for (XmlObject *element : elements) {
        if (skipped.contains(element->name))
            continue;
        XmlTreeItem *item = newDetachedItem(element);
        items.append(item);
        // The ids of the four definition kinds feed the filter's completer.
        if (typeWords && typeTags.contains(element->name))
            typeWords->append(element->attribute(QStringLiteral("id")));
        buildTemplateTree(element->children, item, typeWords);
    }
    insertItems(ui->dataTemplateTreeWidget, parentItem, items);
}

void Varnel::linkInstanceTypes(const QList<XmlObject *> &elements)
{
    const XmlSchema *schema = XmlSchema::instance();
    const TypeTables tables{schema->lnodeTypeHash(), schema->doTypeHash(), schema->daTypeHash(),
                            schema->enumTypeHash()};
    for (XmlObject *element : elements)
        linkTypes(element, tables);
}

void Varnel::slotNew()
{
    if (!roots.isEmpty())
        return; // New is disabled while a document is open
    const QString name = chooseFile(FileDialog::New);
    if (name.isEmpty())
        return;
    // The built-in template becomes the document, through the same path as any file.
    if (!openFile(templatePath)) {
        qDebug().noquote() << tr("New file %1 failed.").arg(name);
        return;
    }
    // The first Hitem found in the template gets the current time in its when attribute.
    if (XmlObject *hitem = roots.first()->findDescendant(QStringLiteral("Hitem"))) {
        hitem->attributes[QStringLiteral("when")] =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz"));
    }
    // Saved under the chosen name; on success, saveDocument clears the modified state.
    currentFile = name;
    if (slotSave()) {
        qDebug().noquote() << tr("New file %1 succeed.").arg(name);
        return;
    }
    // Not on disk yet: keep it marked unsaved under the chosen name, so that
    // Close and Quit ask before dropping it.
    setWindowTitle(tr("Varnel") + QLatin1String(" - ") + name);
    ui->actionSave->setEnabled(true);
}

void Varnel::slotOpen()
{
    const QString path = chooseFile(FileDialog::Open);
    if (path.isEmpty())
        return;
    if (!openFile(path))
        qWarning().noquote() << tr("Open file %1 failed.").arg(path);
}

bool Varnel::slotSave()
{
    return saveDocument(currentFile);
}

bool Varnel::saveDocument(const QString &path)
{
    // Fails when there is no path or no document, without touching the progress dialog.
    if (path.isEmpty() || roots.isEmpty())
        return false;
    showProgress(XmlReader::count(roots), tr("Please wait, SCL file saving ......"));
    const bool written = XmlReader::save(path, roots, progressDialog);
    takeDownProgress();
    if (!written)
        return false; // the writer's critical line is the report; the document stays as it was

    // Only a written file clears the modified state, turns the checks back on and updates the
    // recent files.
    currentFile = path;
    qDebug().noquote() << tr("Save file %1 succeed.").arg(path);
    ui->actionSave->setEnabled(false);
    ui->actionCheckSchema->setEnabled(true);
    ui->actionCheckSemantic->setEnabled(true);
    ui->actionCheckTemplate->setEnabled(true);
    setCurrentFile(path);
    setWindowTitle(tr("Varnel") + QLatin1String(" - ") + path);
    return true;
}

void Varnel::slotSaveAs()
{
    // Save As needs a document with a path.
    if (currentFile.isEmpty())
        return;
    const QString name = chooseFile(FileDialog::SaveAs);
    if (name.isEmpty())
        return;
    saveDocument(name); // the document keeps its old path when this write fails
}

void Varnel::slotClose()
{
    if (roots.isEmpty())
        return;
    // Open cell editors commit first, so their changes count toward the save question.
    settleCellEditors();
    // Cancel closes without saving; Ok saves, and only a failed save keeps the document.
    if (isModified()
        && askOkCancel(this, tr("Varnel"), tr("Content has changed, whether to need to save ?"))
        && !slotSave()) {
        return; // the save failed: keep the document rather than lose the changes
    }

    // Trees first, because their items point into the document freed below.
    clearTree(ui->xmlTreeWidget);
    clearTree(ui->dataTemplateTreeWidget);
    clearTree(ui->instanceTreeWidget);
    ui->attributeTableWidget->setXmlObject(nullptr, this);

    QMdiArea *area = ui->mdiArea;
    // Always takes the first window, because deleting windows changes the list.
    while (!area->subWindowList(QMdiArea::CreationOrder).isEmpty()) {
        QMdiSubWindow *window = area->subWindowList(QMdiArea::CreationOrder).first();
        area->removeSubWindow(window);
        delete window->widget();
        delete window;
    }
    area->setStyleSheet(backgroundPicture);

    qDeleteAll(roots);
    roots.clear();
    // The indexes are cleared after the document, as in the destructor.
    XmlSchema::instance()->clearTemplates();
    XmlCheck::instance()->logicalNodeIndex.clear();
    XmlCheck::instance()->releaseRemoved(); // no tree shows the removed definitions any more
    NodeKeeper::instance()->release(); // no window, tree or index refers to removed nodes now

    qDebug().noquote() << tr("Close file %1 succeed.").arg(currentFile);
    currentFile.clear();
    setWindowTitle(tr("Varnel"));

    ui->actionNew->setEnabled(true);
    ui->actionOpen->setEnabled(true);
    ui->actionSave->setEnabled(false);
    ui->actionClose->setEnabled(false);
    ui->actionImportICD->setEnabled(false);
    ui->actionCheckSchema->setEnabled(false);
    ui->actionCheckSemantic->setEnabled(false);
    ui->actionCheckTemplate->setEnabled(false);

    // The next document's trees build new completers.
    delete iedCompleter;
    iedCompleter = nullptr;
    delete typeCompleter;
    typeCompleter = nullptr;
    for (QComboBox *box : {ui->xmlTreeComboBox, ui->dataTemplateComboBox}) {
        box->clear();
        box->clearEditText();
    }
}

void Varnel::slotOpenRecentFile()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) {
        qWarning().noquote() << tr("recent file action get failed.");
        return;
    }
    const QString path = action->data().toString();
    // Closing may ask whether to save.
    slotClose();
    if (!roots.isEmpty())
        return; // the close kept the document (its save failed)
    // When the open fails, the path is dropped from the stored list.
    if (openFile(path))
        return;
    QSettings settings;
    QStringList files = settings.value(recentFilesKey).toStringList();
    files.removeOne(path);
    settings.setValue(recentFilesKey, files);
    updateRecentFileActions();
    qWarning().noquote() << tr("Open file %1 failed.").arg(path);
}

void Varnel::slotXmlItemExpanded(QTreeWidgetItem *item)
{
    // An IED expanded before it was ever clicked gets its subtree here, built only once.
    XmlTreeItem *bound = boundItem(item);
    if (bound && bound->object && bound->object->name == QLatin1String("IED")
        && item->childCount() == 0) {
        buildIedSubtree(bound->object->children, item);
    }
    // The name column widens to fit the items just opened.
    ui->xmlTreeWidget->resizeColumnToContents(0);
}

void Varnel::slotXmlItemCollapsed(QTreeWidgetItem *)
{
    ui->xmlTreeWidget->resizeColumnToContents(0);
}

void Varnel::slotDataTemplateItemExpanded(QTreeWidgetItem *)
{
    ui->dataTemplateTreeWidget->resizeColumnToContents(0);
}

void Varnel::slotDataTemplateItemCollapsed(QTreeWidgetItem *)
{
    ui->dataTemplateTreeWidget->resizeColumnToContents(0);
}

void Varnel::slotIedFiterReturnPressed()
{
    const QString text = ui->xmlTreeComboBox->lineEdit()->text().trimmed();
    if (text.isEmpty())
        return;
    QTreeWidget *tree = ui->xmlTreeWidget;
    // Each match opens an editor; the tree is looked up afresh for every child in
    // case a click handler rebuilt it.
    for (int i = 0; tree->topLevelItem(0) && i < tree->topLevelItem(0)->childCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(0)->child(i);
        XmlTreeItem *bound = boundItem(item);
        if (!bound || !bound->object || bound->object->name != QLatin1String("IED"))
            continue;
        const XmlObject *ied = bound->object;
        // Matches a name or description that contains the text, case-sensitively: "P1" matches
        // both "P1L1" and "XP1".
        if (!ied->attribute(QStringLiteral("name")).contains(text)
            && !ied->attribute(QStringLiteral("desc")).contains(text)) {
            continue;
        }
        // Each match collapses the tree, so only the last match stays expanded.
        tree->collapseAll();
        // The emitted signal runs the same handler as a mouse click, which opens the IED's editor.
        emit tree->itemClicked(item, 0);
        tree->scrollToItem(item);
        item->setExpanded(true);
    }
}

void Varnel::slotDataTemplateFiterReturnPressed()
{
    const QString text = ui->dataTemplateComboBox->lineEdit()->text().trimmed();
    if (text.isEmpty())
        return;
    QTreeWidget *tree = ui->dataTemplateTreeWidget;
    // Only children of the first top-level item are searched.
    for (int i = 0; tree->topLevelItem(0) && i < tree->topLevelItem(0)->childCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(0)->child(i);
        XmlTreeItem *bound = boundItem(item);
        // The id must equal the text exactly.
        if (!bound || !bound->object || bound->object->attribute(QStringLiteral("id")) != text)
            continue;
        tree->collapseAll();
        emit tree->itemClicked(item, 0);
        tree->scrollToItem(item);
        item->setExpanded(true);
    }
}

void Varnel::closeEvent(QCloseEvent *event)
{
    // Open cell editors commit first, as in slotClose.
    settleCellEditors();
    // A change line without a document enables Save too; then there is nothing to keep.
    if (isModified()
        && askOkCancel(this, tr("Varnel"), tr("Content has changed, whether to need to save ?"))
        && !slotSave() && !roots.isEmpty()) {
        event->ignore(); // the save failed: stay open with the document
        return;
    }
    // While slotTerminate runs, the quit question is skipped.
    if (terminating || askOkCancel(this, tr("Varnel"), tr("Do you want to quit the application ?")))
        event->accept();
    else
        event->ignore();
}

bool Varnel::slotTerminate()
{
    if (terminating)
        return false; // a second signal while the save question is open
    terminating = true;
    // close() runs closeEvent, which sees terminating set.
    const bool closed = close();
    terminating = false;
    return closed;
}

void Varnel::dragEnterEvent(QDragEnterEvent *event)
{
    // While dragging, any URL list is accepted; the file itself is checked on drop.
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void Varnel::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        qWarning().noquote() << tr("Not found drag and drop file.");
        return;
    }
    if (urls.size() > 1) {
        qWarning().noquote() << tr("Drag and drop file number can not be more than 1.");
        return;
    }
    static const QStringList extensions = {".scd", ".SCD", ".icd", ".ICD",
                                           ".cid", ".CID", ".xml", ".XML"};
    const QString path = urls.first().toLocalFile();
    // The last four characters must match one listed case exactly, so "a.Scd" is refused.
    if (!extensions.contains(path.right(4))) {
        qWarning().noquote() << tr("Please drag and drop the SCL file.");
        return;
    }
    event->acceptProposedAction();
    // The open document is closed first, which may ask whether to save.
    slotClose();
    if (!roots.isEmpty())
        return; // the close kept the document (its save failed)
    openFile(path);
}
