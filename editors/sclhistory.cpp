/*
 * Hosts the History window. The constructor gives the form's FamilyTable a Hitem spec with six
 * logged keys and makes this widget its owner. loadRows passes the History element set by
 * setXmlObject to the table before reloading it.
 */
#include "sclhistory.h"
#include "ui_sclhistory.h"

#include "familytable.h"

namespace {
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclHistory", "Message"),
    QT_TRANSLATE_NOOP("sclHistory", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclHistory", "Varnel"),
    QT_TRANSLATE_NOOP("sclHistory", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclHistory", "Ok"),
    QT_TRANSLATE_NOOP("sclHistory", "Cancel"),
};
} // namespace

sclHistory::sclHistory(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::sclHistory>())
{
    ui->setupUi(this);
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclHistory"};
    spec.rowTag = QStringLiteral("Hitem");
    spec.recordTag = QStringLiteral("Hitem");
    spec.recordKeys = QStringList{"who", "when", "what", "why", "version", "revision"};
    ui->tableWidget->setSpec(std::move(spec));
    // No button names are set, so Up, Down and Delete are found by the default names among this
    // widget's children.
    ui->tableWidget->owner = this;
}

sclHistory::~sclHistory()
{
    ui->tableWidget->clear();
}

FamilyTable *sclHistory::table() const
{
    return ui->tableWidget;
}

void sclHistory::loadRows()
{
    ui->tableWidget->element = element;
    ui->tableWidget->loadRows();
}
