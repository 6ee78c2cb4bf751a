#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QWizardPage>

#include <memory>

class QTableWidget;
class TypeChoice;
class XmlObject;
class XmlWizard;
namespace Ui { class XmlWizardDataTypeTemplates; }

// The wizard page on which the user decides, per ICD data type that differs from
// the open document's type of the same key, to ignore it, replace the document's
// type or add it under a prefixed id. Types the document lacks are inserted
// without asking; types it holds with everything the ICD type has are ignored.
class XmlWizardDataTypeTemplates : public QWizardPage
{
    Q_OBJECT
public:
    enum Column { TypeColumn, IdColumn, IgnoreColumn, ReplaceColumn, PrefixColumn, PrefixNameColumn };

    explicit XmlWizardDataTypeTemplates(XmlWizard *wizard);
    ~XmlWizardDataTypeTemplates() override; // frees every record

    void initializePage() override;
    bool validatePage() override;

    // Collects the types of the ICD roots and compares them with the document's
    // type index as it stands; records of an earlier pass are freed first.
    void compareTypes(const QList<XmlObject *> &roots);
    // Applies the ticked operations and prefixes to the records; each pass starts
    // from the ids as collected.
    void applyChoices();
    // The check of Next, without the message box: empty when every row may go on.
    QString checkChoices() const;

    // An ICD child matches a document child of the same tag holding every one of
    // its attributes with the same value (absent reads as empty).
    static bool sameElement(const XmlObject *icdChild, const XmlObject *scdChild);

    QList<TypeChoice *> getNodeTypes() const { return nodeTypes; }
    QList<TypeChoice *> getDoTypes() const { return doTypes; }
    QList<TypeChoice *> getDaTypes() const { return daTypes; }
    QList<TypeChoice *> getEnumTypes() const { return enumTypes; }
    // The record a table row stands for.
    TypeChoice *rowRecord(int row) const { return rowRecords.value(row); }
    QTableWidget *table() const;

private slots:
    void slotHeaderClicked(int section);
    void slotCellChanged(int row, int column);

private:
    void collectTypes(XmlObject *dataTypeTemplates);
    void compareEnumTypes();
    void compareDaTypes();
    void compareDoTypes();
    void compareNodeTypes();
    void compareKind(const QList<TypeChoice *> &records, const QHash<QString, XmlObject *> &scdTypes,
                     bool enumRule);
    void fillRows();
    void askPrefix();
    bool showTypeCompare(int row);
    // The document's type a record is compared with, null when it has none.
    XmlObject *counterpart(const TypeChoice *record) const;
    // Ticks column (2, 3 or 4) of row and unticks the other two.
    void tick(int row, int column);
    bool isTicked(int row, int column) const;
    int tickedColumn(int row) const; // -1 when none
    void deleteRecords();

    std::unique_ptr<Ui::XmlWizardDataTypeTemplates> ui;
    XmlWizard *wizard = nullptr; // not owned; the page's parent
    QList<XmlObject *> icdObjects; // not owned
    int rowCount = 0;
    QList<TypeChoice *> nodeTypes; // owned
    QList<TypeChoice *> doTypes; // owned
    QList<TypeChoice *> daTypes; // owned
    QList<TypeChoice *> enumTypes; // owned
    QVector<TypeChoice *> rowRecords; // row -> its record, in nodeTypes and the others
    // Reference "type" values a prefix pass rewrote, with their values as collected.
    QVector<QPair<XmlObject *, QString>> rewrittenTypes;
};
