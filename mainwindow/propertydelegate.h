#pragma once

#include <QItemDelegate>

// Editor of a value cell of the property dialog, chosen from the cell's roles
// (type name, attribute name, element tag): reference combos of the document's
// template ids, fixed and enumerated choice lists, pattern- and number-validated
// line edits, else a plain line edit.
class PropertyDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit PropertyDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Each returns a new editor or null when it has none for its arguments.
    QWidget *createReferenceEditor(QWidget *parent, const QString &tag, const QString &name) const;
    QWidget *createTypedEditor(QWidget *parent, const QString &typeName) const;
    QWidget *createSimpleTypeEditor(QWidget *parent, const QString &typeName) const;
    QWidget *createPatternEditor(QWidget *parent, const QString &typeName) const;
    QWidget *createBuiltinTypeEditor(QWidget *parent, const QString &typeName) const;
};
