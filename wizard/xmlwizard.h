#pragma once

#include <QList>
#include <QPointer>
#include <QWizard>

#include <memory>

class EditorHost;
class TypeChoice; // the record of one ICD data type, made by XmlWizardDataTypeTemplates
class XmlObject;
class XmlWizardConnectedAPS;
namespace Ui { class XmlWizard; }

// The "Import ICD file" wizard over the main window's open document.
//
// Pages: 0 Load, 1 Check, then (made by the Check page whenever another file was
// parsed) one XmlWizardConnectedAPS per access point with control blocks, the
// data type templates page and the Finish page; a page added gets the id one
// above the highest id held, so the dynamic pages always start at 2. Removed
// pages are hidden, not destroyed: they stay children of the wizard.
//
// Ownership: the wizard owns every ICD parse it was handed (setIcdObjects) and
// the pending ConnectedAP list of every access point page it made, removed pages
// included. A parse stays alive as long as the wizard, since pages made from it
// point into it. releaseImport() frees all of them once and empties the lists;
// Cancel and the close button run it, the destructor runs it for what is left.
// The merge on Finish first takes out of these lists and trees whatever it moves
// into the document, then calls releaseImport() for the rest.
// The TypeChoice records belong to the data type templates page; the wizard
// holds their pointers only.
class XmlWizard : public QWizard
{
    Q_OBJECT
public:
    explicit XmlWizard(QWidget *parent = nullptr);
    ~XmlWizard() override;

    // Roots of the latest parse.
    QList<XmlObject *> getIcdObjects() const { return icdObjects; }
    // The IED that an import takes from a parse: the first root's first IED in
    // document order, or null.
    static XmlObject *importedIed(const QList<XmlObject *> &roots);
    // Makes roots the latest parse and takes ownership of them; earlier parses
    // stay owned and alive. Keeps the name the imported IED was read with.
    void setIcdObjects(const QList<XmlObject *> &roots);
    // Gives the latest parse's IED the name and description typed on the Load page.
    void nameImportedIed(const QString &name, const QString &desc);
    // The imported IED's name as the latest parse read it; empty without an IED.
    QString parsedIedName() const { return parsedName; }
    // The references inside the imported IED to the name it was read with (iedName
    // attributes, IEDName texts), which the merge turns to the typed name; 0 when
    // the name was kept.
    int ownReferenceCount() const;

    void setNodeTypes(const QList<TypeChoice *> &records) { nodeTypes = records; }
    void setDoTypes(const QList<TypeChoice *> &records) { doTypes = records; }
    void setDaTypes(const QList<TypeChoice *> &records) { daTypes = records; }
    void setEnumTypes(const QList<TypeChoice *> &records) { enumTypes = records; }
    QList<TypeChoice *> getNodeTypes() const { return nodeTypes; }
    QList<TypeChoice *> getDoTypes() const { return doTypes; }
    QList<TypeChoice *> getDaTypes() const { return daTypes; }
    QList<TypeChoice *> getEnumTypes() const { return enumTypes; }

    // Adds an access point page at the end; its pending list becomes the wizard's.
    // Returns the page id, also appended to connectedApPageIds.
    int addAccessPointPage(XmlObject *accessPoint);
    // The current access point page of that id, or null.
    XmlWizardConnectedAPS *accessPointPage(int id) const;
    // Frees every parse and every pending ConnectedAP element the wizard owns,
    // lists emptied; a second call frees nothing.
    void releaseImport();
    // Indexes the open document's types anew in the schema model, so that the
    // comparison and the merge see the document as it is now.
    void reindexDocumentTypes();
    // What Finish does to the document before the trees are rebuilt: ConnectedAPs,
    // types and the IED merged, type indexes and type links brought up to date.
    void merge();

    bool icdFileChanged = false; // set by the Load page when another file was parsed
    QList<int> connectedApPageIds; // ids of the current access point pages, in order
    int dataTypePageId = 0; // 0: none
    int finishPageId = 0; // 0: none
    EditorHost *mainWindow = nullptr; // not owned; set by the creator before exec

public slots:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The merge on Finish, in this order: ConnectedAPs, types, the IED.
    void addConnectAps();
    void addDataTypeTemplates();
    void addNodeTypes(XmlObject *templates);
    void addDoTypes(XmlObject *templates);
    void addDaTypes(XmlObject *templates);
    void addEnumTypes(XmlObject *templates);
    void mergeTypes(XmlObject *templates, const QList<TypeChoice *> &records, int kind);
    // Points every LN and LN0 below elements whose lnType and lnClass name a
    // prefixed LNodeType record at the record's new id.
    void alterIed(const QList<XmlObject *> &elements);
    XmlObject *addIed(); // the IED merged, or null
    bool renamesOwnReferences(const XmlObject *ied) const;
    XmlObject *documentRoot() const;

    std::unique_ptr<Ui::XmlWizard> ui;
    QList<XmlObject *> icdObjects; // the latest parse; also in parsedRoots
    QList<XmlObject *> parsedRoots; // owned: the roots of every parse
    QString parsedName; // the imported IED's name in the latest parse, before naming
    QList<QPointer<XmlWizardConnectedAPS>> accessPointPages; // every one made; Qt children
    bool replacedTypes = false; // set by a merge that replaced a document type
    QList<TypeChoice *> nodeTypes; // not owned
    QList<TypeChoice *> doTypes;
    QList<TypeChoice *> daTypes;
    QList<TypeChoice *> enumTypes;
};
