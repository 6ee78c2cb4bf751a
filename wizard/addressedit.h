#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class AddressEditItem;
class QHBoxLayout;

// An address as a row of short fields joined by a separator label. The edit
// emits its signals from setText only: typing into a field emits nothing of the
// edit, so callers read text() when they need the value.
class AddressEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    // The field texts joined by the separator, empty fields included.
    QString text() const;
    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool on);

    int itemCount() const { return items.size(); }
    AddressEditItem *item(int index) const { return items.value(index); }

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text);

public slots:
    // Fills the fields from a text of exactly itemCount() separated parts (empty
    // parts kept) and emits both signals; any other text is ignored.
    void setText(const QString &text);
    void clear();

private slots:
    void ipChanged(const QString &);
    void ipEdited(const QString &);

protected:
    AddressEdit(QChar separator, QWidget *parent);
    // Takes the fields (children of this edit), links them in order and lays them
    // out with a separator label between each two.
    void addItems(const QList<AddressEditItem *> &fields);
    QHBoxLayout *itemLayout = nullptr; // owned by this widget

private:
    QList<AddressEditItem *> items; // Qt children
    QChar separator;
    bool readOnly = false;
};
