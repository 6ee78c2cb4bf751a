#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

#include <common/editorhost.h>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QCompleter;
class QMdiArea;
class QMdiSubWindow;
class QProgressDialog;
class QTabBar;
class QTableWidget;
class QTranslator;
class QTreeWidget;
class QTreeWidgetItem;
class XmlObject;
class XmlTreeItem;
class attribute;
namespace Ui { class VarnelClass; }

// What the walk from an element up to its IED met, each slot null when not met.
struct IedPath
{
    XmlObject *fcda = nullptr;
    XmlObject *extRef = nullptr;
    XmlObject *reportControl = nullptr;
    XmlObject *gseControl = nullptr;
    XmlObject *smvControl = nullptr;
    XmlObject *logControl = nullptr;
    XmlObject *dataSet = nullptr;
    XmlObject *inputs = nullptr;
    XmlObject *ln = nullptr; // a tag containing "LN": LN or LN0
    XmlObject *ld = nullptr;
    XmlObject *ied = nullptr; // null: no IED above the element
};

// The editor's one main window. Every log message of the process reaches
// outputMessage through the message handler installed at start-up. Editors and
// the wizard reach it as their EditorHost.
class Varnel : public QMainWindow, public EditorHost
{
    Q_OBJECT
public:
    static constexpr int MaxRecentFiles = 9;

    explicit Varnel(QWidget *parent = nullptr);
    ~Varnel() override; // frees the progress dialog and the document

    // Routes one log message to the log or check browser; a change line marks
    // the document modified.
    void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

    // Set by start-up; the translator stays owned by the caller.
    void setTranslator(QTranslator *appTranslator, int languageIndex);
    int languageIndex() const { return language; }

    // The form, for code that includes the generated ui_varnel.h.
    Ui::VarnelClass *form() const { return ui.get(); }
    QMdiArea *mdiArea() const override;
    QTreeWidget *xmlTreeWidget() const;
    QTreeWidget *dataTemplateTreeWidget() const;
    QTreeWidget *instanceTreeWidget() const override;
    QTableWidget *attributeTableWidget() const;
    attribute *attributePanel() const;
    QProgressDialog *progress() const { return progressDialog; }

    // Document life cycle and trees
    QList<XmlObject *> documentRoots() const override { return roots; }
    QString documentPath() const { return currentFile; }
    bool openFile(const QString &path);
    bool fileResolver(const QString &path);
    void setCurrentFile(const QString &path);
    void updateRecentFileActions();
    void refreshSclTree() override;
    void refreshTemplateTree() override;
    void insertChildNode(XmlTreeItem *item, const QString &tag) override;
    void createTreeItems(XmlObject *parent, XmlObject *node) override;
    // After a template check that removed definitions: the template tree is
    // built anew from the document, and no element keeps a type link to a
    // removed definition, so no item or menu reaches a node outside the document.
    void dropRemovedDefinitions();
    void buildSclTree(const QList<XmlObject *> &elements, QTreeWidgetItem *parentItem,
                      QStringList *iedWords);
    void buildIedSubtree(const QList<XmlObject *> &elements, QTreeWidgetItem *parentItem);
    void buildTemplateTree(const QList<XmlObject *> &elements, QTreeWidgetItem *parentItem,
                           QStringList *typeWords);
    void linkInstanceTypes(const QList<XmlObject *> &elements) override;

    // The file dialogs of Open, New and Save as go through a chooser that returns
    // the chosen path, empty when cancelled; tests replace the default dialogs.
    enum class FileDialog { Open, New, SaveAs };
    using FileChooser = std::function<QString(FileDialog dialog)>;
    void setFileChooser(FileChooser chooser);

private:
    QString chooseFile(FileDialog dialog);
    // Writes the document to path; on success path becomes the document's path.
    bool saveDocument(const QString &path);
    bool isModified() const; // the document counts as modified while Save is enabled
    // Commits a value typed into an open cell editor of the attribute panel or of an
    // editor window and closes the editor, as Return does, so that the save question
    // that follows sees the edit. Run before every road that asks it.
    void settleCellEditors();
    // The progress dialog of open, save and the semantic check, shown from 0 to
    // maximum with label and taken down again; the keyboard it held comes back.
    void showProgress(int maximum, const QString &label);
    void takeDownProgress();
    // Activates this window while Qt gives the focus to the hidden progress dialog.
    void reclaimKeyboard();
    // Empties the attribute panel and the Instance tree when something they show
    // has left the document; run for every change line.
    void dropDetachedViews();
    void replaceCompleter(QCompleter **completer, QComboBox *box, const QStringList &words);
    FileChooser fileChooser; // empty: the QFileDialog statics

public:
    // Editor windows and tree-click dispatch
    void closeWindowByTitle(const QString &title) override;
    bool activateEditorWindow(XmlObject *element, QMdiSubWindow **found);
    void openHistoryEditor(XmlObject *element);
    void openCommunicationEditor(XmlObject *element);
    void openSubNetworkEditor(XmlObject *element);
    void openIedEditor(XmlObject *ied, QMdiSubWindow **opened);
    void showInIedEditor(XmlObject *element);
    // Walks from element (itself first) up through its parents to the IED.
    static IedPath iedPath(XmlObject *element);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

public slots:
    void slotNew();
    void slotOpen();
    bool slotSave(); // true when the file was written
    void slotSaveAs();
    void slotClose();
    void slotCloseTab(int index);
    void slotImportIcd();
    void slotSetting();
    void slotFeedBack();
    void slotUpdate();
    void slotAbout();
    void slotCheckSchema();
    void slotCheckSemantic();
    void slotCheckTemplate();
    void slotSCLBrowse();
    void slotDataTypeTemplatesBrowse();
    void slotLogBrowse();
    void slotAttributeBrowse();
    void slotInstanceBrowse();
    void slotXmlItemClicked(QTreeWidgetItem *item) override;
    void slotXmlItemExpanded(QTreeWidgetItem *item);
    void slotXmlItemCollapsed(QTreeWidgetItem *item);
    void slotDataTemplateItemClicked(QTreeWidgetItem *item);
    void slotDataTemplateItemExpanded(QTreeWidgetItem *item);
    void slotDataTemplateItemCollapsed(QTreeWidgetItem *item);
    void slotIedFiterReturnPressed();
    void slotDataTemplateFiterReturnPressed();
    void slotCurrentChanged();
    void slotOpenRecentFile();
    void slotInstanceItemClicked(QTreeWidgetItem *item);
    // Asked to end from outside (SIGTERM, as the updater does before it replaces
    // this program): like Quit, the save question when modified, but no quit
    // question. True when the window closed.
    bool slotTerminate();

private:
    // Adds a maximised window holding editor to the MDI area.
    QMdiSubWindow *addEditorWindow(QWidget *editor, const QString &title, const QString &icon);
    // A window's tab shown while the window is, hidden while the window is.
    void followEditorWindow(QMdiSubWindow *window);
    void connectSignals();
    void createRecentFileActions();

    std::unique_ptr<Ui::VarnelClass> ui;
    QTabBar *mdiTabBar = nullptr; // owned by the MDI area
    QList<XmlObject *> roots; // owned: the open document
    QString currentFile;
    QProgressDialog *progressDialog = nullptr; // owned (Qt child)
    QMetaObject::Connection keyboardReclaim; // hands a focus the hidden dialog got back
    QCompleter *iedCompleter = nullptr; // owned (Qt child), null until the trees are built
    QCompleter *typeCompleter = nullptr;
    QTranslator *translator = nullptr; // not owned: installed by start-up
    int language = 0;
    QAction *recentSeparator = nullptr;
    std::array<QAction *, MaxRecentFiles> recentFileActions{};
    int routingDepth = 0; // outputMessage re-entered from within its own event processing
    bool terminating = false; // closeEvent skips the quit question
};
