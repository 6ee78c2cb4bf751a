/*
 * Hosts the Communication window's table of SubNetwork rows. The constructor gives the form's
 * FamilyTable its spec and makes this widget its owner. setContext stores the element and the
 * host, and loadRows hands the element to the table before each reload. A Delete calls
 * closeSubNetworkWindows through afterDelete to drop the windows that show the removed SubNetwork.
 */
#include "sclcommunication.h"
#include "ui_sclcommunication.h"

#include "familytable.h"
#include "sclsubnetwork.h"

#include <common/editorhost.h>
#include <model/xmlobject.h>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclCommunication", "Message"),
    QT_TRANSLATE_NOOP("sclCommunication", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclCommunication", "Varnel"),
    QT_TRANSLATE_NOOP("sclCommunication", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclCommunication", "Ok"),
    QT_TRANSLATE_NOOP("sclCommunication", "Cancel"),
};
} // namespace

sclCommunication::sclCommunication(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::sclCommunication>())
{
    ui->setupUi(this);
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclCommunication"};
    spec.rowTag = QStringLiteral("SubNetwork");
    spec.recordTag = QStringLiteral("SubNetwork");
    spec.recordKeys = QStringList{"name", "type"};
    // The removed SubNetwork is passed in, so its name still gives the title of the window to
    // close.
    spec.afterDelete = [this](XmlObject *removed) { closeSubNetworkWindows(removed); };
    ui->tableWidget->setSpec(std::move(spec));
    ui->tableWidget->owner = this;
}

sclCommunication::~sclCommunication()
{
    ui->tableWidget->clear();
}

void sclCommunication::setContext(XmlObject *element, EditorHost *mainWindow)
{
    this->element = element;
    this->mainWindow = mainWindow;
}

FamilyTable *sclCommunication::table() const
{
    return ui->tableWidget;
}

void sclCommunication::loadRows()
{
    ui->tableWidget->element = element;
    ui->tableWidget->loadRows();
}

void sclCommunication::closeSubNetworkWindows(XmlObject *subNetwork)
{
    // Without a host set through setContext, no window is closed.
    if (!mainWindow)
        return;
    mainWindow->closeWindowByTitle(QStringLiteral("SubNetwork - ")
                                   + subNetwork->attribute(QStringLiteral("name")));
    QMdiArea *area = mainWindow->mdiArea();
    if (!area)
        return;
    // The list is a copy, so removing and deleting sub-windows inside the loop does not disturb
    // the iteration.
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : windows) {
        auto *editor = qobject_cast<sclSubNetwork *>(sub->widget());
        // Matching by bound node also catches a window whose title still shows an older name.
        if (editor && editor->xmlObject() == subNetwork) {
            area->removeSubWindow(sub);
            delete sub;
        }
    }
}
