#pragma once

#include <QItemDelegate>
#include <QStringList>

class XmlObject;

// A SubNetwork cell: a combo of an empty entry and the named SubNetworks of the
// Communication at or above node, read from the document each time it opens.
class SubNetworkDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    SubNetworkDelegate(QObject *parent, XmlObject *node);

    void setNode(XmlObject *element) { node = element; }

    // The names, in document order, of the named SubNetworks of the Communication
    // at or above node; empty when there is none.
    static QStringList subNetworkNames(const XmlObject *node);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    XmlObject *node = nullptr; // not owned: the document's Communication, or null
};
