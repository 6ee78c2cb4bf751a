#pragma once

#include <QList>
#include <QString>
#include <QWizardPage>

#include <functional>
#include <memory>

class QProgressDialog;
class XmlObject;
class XmlWizard;
namespace Ui { class XmlWizardLoad; }

// Page 0: the imported IED's name and description, and the ICD file. Next
// refuses a blank or taken name, parses the file and stamps its first IED.
class XmlWizardLoad : public QWizardPage
{
    Q_OBJECT
public:
    explicit XmlWizardLoad(XmlWizard *wizard);
    ~XmlWizardLoad() override;

    bool validatePage() override;
    // Parses path behind the progress dialog into icdObjects; false when that
    // gave no element.
    bool loadFile(const QString &path);

    // Browse asks the chooser for a path, empty when cancelled; tests replace
    // the default open-file dialog.
    using FileChooser = std::function<QString()>;
    void setFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }

public slots:
    void slotBrowse();

private:
    std::unique_ptr<Ui::XmlWizardLoad> ui;
    XmlWizard *wizard = nullptr; // not owned: the parent
    QString iedName; // trimmed, as Next last took it
    QString fileName;
    QString lastFileName; // path of the last successful parse
    QList<XmlObject *> icdObjects; // handed to the wizard, which owns them
    QList<XmlObject *> scdObjects; // the open document's roots; not owned
    std::unique_ptr<QProgressDialog> progressDialog; // parentless, modal
    FileChooser fileChooser; // empty: QFileDialog
};
