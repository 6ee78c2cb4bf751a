#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QTableWidget;
class QTableWidgetItem;
class QWidget;
class XmlObject;

// Steps that every element table shares: set-up, schema fill, required rules,
// header, value and choice cells, and the edit road of a value cell.
class TableSupport
{
public:
    using RequiredRule = std::function<bool(XmlObject *element, const QString &key)>;

    // Where a table's boxes come from: their translation context. Its change lines
    // carry the source place of the code that logs them.
    struct Site
    {
        const char *context;
    };

    static QColor requiredColor() { return QColor(255, 253, 176); }

    // Whole-row single selection, no keyboard focus, light-blue selection, rows of 20
    // pixels, no header highlight, alternating rows. Editing starts only by the
    // double-click handler (editCellAt), so a cell without item opens no editor.
    static void initTable(QTableWidget *table);

    // Whether the schema declares key with use "required" for the element's type.
    static bool isRequiredAttribute(XmlObject *element, const QString &key);
    // The address tables' rule: every key of a P or Val, else the schema rule.
    static bool isRequiredAddressAttribute(XmlObject *element, const QString &key);
    // Gives the element every attribute its schema type declares (empty where absent);
    // false, and nothing added, when the schema has no type for its tag.
    static bool fillSchemaAttributes(XmlObject *element);

    // Column of key, appended with a "Times" 10 bold header when new.
    static int ensureColumn(QTableWidget *table, int &columnCount, QMap<QString, int> &columnMap,
                            const QString &key);
    // Value cell bound to element at (row, column): text and tool tip as stored,
    // centred, editable, yellow when required.
    static void setValueCell(QTableWidget *table, int row, int column, const QString &value,
                             XmlObject *element, bool required);
    // Choice cell bound to (element, key); current entry by trimmed exact match; its
    // write-back is connected only after that, so building it writes nothing.
    static void setChoiceCell(QTableWidget *table, int row, int column, XmlObject *element,
                              const QString &key, const QStringList &choices);
    // The "name" of every DataSet among element's siblings, in document order.
    static QStringList dataSetNames(const XmlObject *element);

    // Records the trimmed text as the old value and opens the cell's editor.
    static void startEdit(QTableWidget *table, QTableWidgetItem *item, QString &oldValue);
    // The edit road of a value cell: unchanged after trimming or unbound does nothing;
    // a required value emptied is refused with a box and the old text restored;
    // otherwise writes key ("value": the text too), refreshes the tree label, logs the
    // change line and takes the new value as old value. True when written.
    // write, when given, stores the value in place of the attribute key.
    using Writer = std::function<void(XmlObject *element, const QString &key, const QString &value)>;
    static bool editCell(QTableWidget *table, QTableWidgetItem *item, const QString &key,
                         QString &oldValue, const RequiredRule &required, const Site &site,
                         const Writer &write = Writer());

    // The delete question in context's translation, parent the table; true for Ok.
    static bool confirmDelete(QWidget *parent, const char *context);

    // No rows, no cells; columns and headers stay.
    static void emptyTable(QTableWidget *table);
};
