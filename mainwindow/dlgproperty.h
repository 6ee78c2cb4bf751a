#pragma once

#include "propertyrecord.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <memory>

class QTableWidget;
class XmlObject;
class XsUnique;
namespace Ui { class DlgProperty; }

// Modal dialog that collects the attributes of an element about to be inserted.
// values() and text() are meaningful once the dialog was accepted.
class DlgProperty : public QDialog
{
    Q_OBJECT
public:
    // Stored under Qt::UserRole in the value cell of a required attribute.
    static constexpr int RequiredMark = 18;
    // Further roles of every value cell built from a record.
    static constexpr int TypeRole = Qt::UserRole + 1; // XSD type name
    static constexpr int NameRole = Qt::UserRole + 2; // attribute name
    static constexpr int TagRole = Qt::UserRole + 3; // tag of the element being created

    DlgProperty(XmlObject *parentNode, const PropertyRecords &records, const QString &tag,
                QWidget *parent = nullptr);
    ~DlgProperty() override;

    QMap<QString, QString> values() const { return m_values; } // name -> value, empty ones included
    QString text() const { return m_text; } // the "value" row: the element's text

    // The schema's uniqueness constraint that the new element would break among
    // its future siblings of the same tag, or null.
    XsUnique *findUniqueViolation() const;

public slots:
    void slotOk();
    void slotAdd();
    void slotDelete();

private:
    void fillRecords();

    std::unique_ptr<Ui::DlgProperty> m_ui;
    QTableWidget *m_table = nullptr; // the form's table
    PropertyRecords m_records;
    QMap<QString, QString> m_values;
    QString m_text;
    XmlObject *m_parentNode = nullptr; // not owned: the future parent in the document
    QString m_tag;
};
