#pragma once

#include <QString>
#include <QTextCursor>
#include <QWizardPage>

#include <memory>

class QTextEdit;
class TypeChoice;
class XmlWizard;
namespace Ui { class XmlWizardFinish; }

// Last page of the import wizard: a read-only summary of what Finish will merge,
// one line per ConnectedAP and per ICD data type, coloured by operation.
class XmlWizardFinish : public QWizardPage
{
    Q_OBJECT
public:
    enum Level { Heading = 1, Line = 2, EmptyLine = 3 };

    explicit XmlWizardFinish(XmlWizard *wizard);
    ~XmlWizardFinish() override;

    void initializePage() override;
    bool validatePage() override { return true; }

    // Appends one summary line: a heading, a line in one of black, red, green,
    // blue or yellow (any other colour writes no text), or an empty line. The text
    // is shown as it is, never taken for markup.
    void appendLine(int level, const QString &text, Qt::GlobalColor color = Qt::black);

    QTextEdit *textEdit() const;

private:
    void showLoad();
    void showAccessPoints();
    void showDataTypeTemplates();
    void showNodeTypes();
    void showDoTypes();
    void showDaTypes();
    void showEnumTypes();
    void showTypes(const QList<TypeChoice *> &records, const QString &label);
    void showTypeChoice(const TypeChoice *record, QString line);

    std::unique_ptr<Ui::XmlWizardFinish> ui;
    XmlWizard *wizard = nullptr; // not owned; the page's parent
    QTextCursor end; // where the summary grows while it is written
};
