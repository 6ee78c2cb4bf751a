#include "varnel.h"
#include "ui_varnel.h"

#include "dlgabout.h"
#include "dlgsetting.h"

#include <common/mwprocess.h>

#include <QAction>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QTabBar>
#include <QTranslator>

namespace {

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

    ui->actionSave->setEnabled(false);
    ui->actionClose->setEnabled(false);
    ui->actionCheckSchema->setEnabled(false);
    ui->actionCheckSemantic->setEnabled(false);
    ui->actionCheckTemplate->setEnabled(false);
    ui->actionImportICD->setEnabled(false);
    ui->xmlTreeComboBox->lineEdit()->setPlaceholderText(tr("Filter ied name or description"));
    ui->dataTemplateComboBox->lineEdit()->setPlaceholderText(tr("Filter types id"));
    ui->checkTextEdit->setLineWrapMode(QTextEdit::NoWrap);
    mdiTabBar = ui->mdiArea->findChild<QTabBar *>();
    ui->mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setAcceptDrops(true);

    ui->tabWidget->setCurrentIndex(0);
    ui->logTableWidget->setColumnWidth(0, 100);
    ui->logTableWidget->setColumnWidth(1, 200);
    if (QTableWidgetItem *header = ui->logTableWidget->horizontalHeaderItem(2))
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->logDockWidget->setWindowTitle(tr("Log Browser"));
    ui->logDockWidget->hide();

    ui->xmlTreeWidget->clear();
    ui->dataTemplateTreeWidget->clear();
    ui->xmlTreeWidget->installEventFilter(this);
    ui->dataTemplateTreeWidget->installEventFilter(this);
    tabifyDockWidget(ui->xmlTreeDockWidget, ui->dataTemplateDockWidget);
    ui->xmlTreeDockWidget->raise();

    progressDialog = new QProgressDialog(this);
    progressDialog->setWindowModality(Qt::WindowModal);
    progressDialog->setModal(true);
    progressDialog->setCancelButton(nullptr);
    progressDialog->setAutoClose(false);
    progressDialog->setAutoReset(false);
    progressDialog->setMinimumDuration(0);
    progressDialog->cancel(); // a fresh QProgressDialog would show itself after its delay

    connectSignals();
    createRecentFileActions();
}

Varnel::~Varnel()
{
    qDeleteAll(roots);
    roots.clear();
}

void Varnel::connectSignals()
{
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

void Varnel::outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (ui->logDockWidget->isHidden())
        ui->logDockWidget->show();

    if (text.contains(tr("Modify record")) || text.contains(QLatin1String("Modify record"))) {
        ui->actionSave->setEnabled(true);
        ui->actionCheckSchema->setEnabled(false);
        ui->actionCheckSemantic->setEnabled(false);
        ui->actionCheckTemplate->setEnabled(false);
    }

    // Repaint while long operations log, but keep the user's clicks and keys out:
    // a Close handled here would free the document the logging operation walks.
    // A message raised from within this processing is not processed again.
    if (routingDepth == 0) {
        ++routingDepth;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --routingDepth;
    }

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
    ui->checkTextEdit->clear();
    QMessageBox::information(this, tr("Message"),
                             tr("Subsequent versions will be open in this function."),
                             QMessageBox::Ok);
}

void Varnel::slotCheckSemantic()
{
    // TODO wire XmlCheck once model/xmlcheck.h exists
}

void Varnel::slotCheckTemplate()
{
    // TODO wire XmlCheck once model/xmlcheck.h exists
}

void Varnel::slotSCLBrowse() { toggle(ui->xmlTreeDockWidget); }
void Varnel::slotDataTypeTemplatesBrowse() { toggle(ui->dataTemplateDockWidget); }
void Varnel::slotLogBrowse() { toggle(ui->logDockWidget); }
void Varnel::slotAttributeBrowse() { toggle(ui->attributeDockWidget); }
void Varnel::slotInstanceBrowse() { toggle(ui->instanceDockWidget); }

void Varnel::slotCurrentChanged()
{
    if (ui->tabWidget->currentIndex() == 0)
        ui->logDockWidget->setWindowTitle(tr("Log Browser"));
    else if (ui->tabWidget->currentIndex() == 1)
        ui->logDockWidget->setWindowTitle(tr("Check Browser"));
}

void Varnel::slotImportIcd()
{
    // TODO MenuLoader::instance(this)->slotMapped(tr("Import ICD file"))
}

void Varnel::slotSetting()
{
    DlgSetting dialog(this);
    dialog.setTranslator(translator);
    dialog.setLanguage(language);
    if (dialog.exec() == QDialog::Accepted) {
        language = dialog.chosenLanguage();
        ui->retranslateUi(this);
    }
}

void Varnel::slotFeedBack()
{
    // TODO DlgEmail
}

void Varnel::slotUpdate()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString updater = QStringLiteral("Update.exe");
    mwProcess process;
    int pid = 0;
    int parentPid = 0;
    if (process.isProcessRunning(pid, parentPid, updater))
        return;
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
    return QMainWindow::eventFilter(watched, event);
}

void Varnel::slotXmlItemClicked(QTreeWidgetItem *) {}
void Varnel::slotDataTemplateItemClicked(QTreeWidgetItem *) {}
void Varnel::slotInstanceItemClicked(QTreeWidgetItem *) {}
void Varnel::slotCloseTab(int) {}
bool Varnel::activateEditorWindow(XmlObject *, QMdiSubWindow **found)
{
    if (found)
        *found = nullptr;
    return false;
}
void Varnel::openHistoryEditor(XmlObject *) {}
void Varnel::openCommunicationEditor(XmlObject *) {}
void Varnel::openSubNetworkEditor(XmlObject *) {}
void Varnel::openIedEditor(XmlObject *, QMdiSubWindow **opened)
{
    if (opened)
        *opened = nullptr;
}
void Varnel::showInIedEditor(XmlObject *) {}

// Document life cycle and trees

void Varnel::createRecentFileActions() {}
bool Varnel::openFile(const QString &) { return false; }
bool Varnel::fileResolver(const QString &) { return false; }
void Varnel::setCurrentFile(const QString &) {}
void Varnel::updateRecentFileActions() {}
void Varnel::refreshSclTree() {}
void Varnel::refreshTemplateTree() {}
void Varnel::buildSclTree(const QList<XmlObject *> &, QTreeWidgetItem *, QStringList *) {}
void Varnel::buildIedSubtree(const QList<XmlObject *> &, QTreeWidgetItem *) {}
void Varnel::buildTemplateTree(const QList<XmlObject *> &, QTreeWidgetItem *, QStringList *) {}
void Varnel::linkInstanceTypes(const QList<XmlObject *> &) {}
void Varnel::slotNew() {}
void Varnel::slotOpen() {}
bool Varnel::slotSave() { return false; }
void Varnel::slotSaveAs() {}
void Varnel::slotClose() {}
void Varnel::slotOpenRecentFile() {}
void Varnel::slotXmlItemExpanded(QTreeWidgetItem *) {}
void Varnel::slotXmlItemCollapsed(QTreeWidgetItem *) {}
void Varnel::slotDataTemplateItemExpanded(QTreeWidgetItem *) {}
void Varnel::slotDataTemplateItemCollapsed(QTreeWidgetItem *) {}
void Varnel::slotIedFiterReturnPressed() {}
void Varnel::slotDataTemplateFiterReturnPressed() {}
void Varnel::closeEvent(QCloseEvent *event) { event->accept(); }
void Varnel::dragEnterEvent(QDragEnterEvent *event) { QMainWindow::dragEnterEvent(event); }
void Varnel::dropEvent(QDropEvent *event) { QMainWindow::dropEvent(event); }
