#include "dlgxmlview.h"
#include "ui_dlgxmlview.h"

#include <model/xmlobject.h>
#include <wizard/dlgcomparexml.h>

DlgXmlView::DlgXmlView(XmlObject *element, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DlgXmlView>()), m_element(element)
{
    m_ui->setupUi(this);
    m_ui->textEdit->setReadOnly(true);
    m_ui->textEdit->setLineWrapMode(QTextEdit::NoWrap);
    if (m_element)
        DlgCompareXml::xmlToText(m_text, m_element, m_depth);
    // Plain text: a tag such as <P> must not be taken for markup.
    m_ui->textEdit->setPlainText(m_text);
}

DlgXmlView::~DlgXmlView() = default;
