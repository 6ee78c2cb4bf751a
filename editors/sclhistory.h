#pragma once

#include <QWidget>

#include <memory>

class FamilyTable;
class XmlObject;
namespace Ui { class sclHistory; }

// The "History" window: one row per Hitem of the document's History element.
class sclHistory : public QWidget
{
    Q_OBJECT
public:
    explicit sclHistory(QWidget *parent = nullptr);
    ~sclHistory() override;

    void setXmlObject(XmlObject *element) { this->element = element; }
    void loadRows();
    FamilyTable *table() const;

private:
    std::unique_ptr<Ui::sclHistory> ui;
    XmlObject *element = nullptr; // not owned: the History element
};
