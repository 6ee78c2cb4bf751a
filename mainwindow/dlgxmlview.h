#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class XmlObject;
namespace Ui { class DlgXmlView; }

// Read-only text of one element with its subtree.
class DlgXmlView : public QDialog
{
    Q_OBJECT
public:
    explicit DlgXmlView(XmlObject *element, QWidget *parent = nullptr);
    ~DlgXmlView() override;

private:
    std::unique_ptr<Ui::DlgXmlView> m_ui;
    XmlObject *m_element = nullptr; // not owned
    QString m_text;
    int m_depth = 0;
};
