#pragma once

#include <QItemDelegate>

// A MAC-Address cell edited in a QMacAddressEdit. A cell without "-" opens as
// six "00" groups; missing groups of a shorter text open as "00" as well.
class MacAddressDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit MacAddressDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
