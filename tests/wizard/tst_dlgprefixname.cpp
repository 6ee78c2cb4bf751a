/*
 * Tests the prefix-name dialog. OK accepts a non-blank entry and trims it. A blank entry shows a
 * warning box and leaves the dialog open. Enter, Cancel and the close button all reject it and
 * leave the prefix empty. The tests that call exec() drive the dialog from a zero-delay
 * single-shot timer, which fires only once exec's event loop is running.
 */
#include <wizard/dlgprefixname.h>

#include "../support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using TestSupport::answerNextMessageBox;

class tst_DlgPrefixName : public QObject
{
    Q_OBJECT

private slots:
    void okTrims();
    void blanksRefused_data();
    void blanksRefused();
    void rejects_data();
    void rejects();
};

void tst_DlgPrefixName::okTrims()
{
    DlgPrefixName dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DlgPrefixName"));
    auto *okBtn = dialog.findChild<QPushButton *>("okBtn");
    auto *cancelbtn = dialog.findChild<QPushButton *>("cancelbtn");
    // Because Cancel is the default button, pressing Enter in the line edit rejects the dialog;
    // the "enter" row of rejects tests this.
    QVERIFY(cancelbtn->isDefault());
    QVERIFY(!okBtn->isDefault());
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QLineEdit *>("lineEdit")->setText("  P F_ ");
        okBtn->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.getPrefix(), QStringLiteral("P F_"));
}

void tst_DlgPrefixName::blanksRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   \t";
}

void tst_DlgPrefixName::blanksRefused()
{
    QFETCH(QString, typed);
    DlgPrefixName dialog;
    dialog.show();
    dialog.findChild<QLineEdit *>("lineEdit")->setText(typed);
    // This is set up before the click, because the click runs the check and opens the modal box
    // right away.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    dialog.findChild<QPushButton *>("okBtn")->click();
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("Please enter the content."));
    QVERIFY(dialog.isVisible());
    // The dialog was never accepted, so its result stays at the initial Rejected.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.getPrefix().isEmpty());
}

void tst_DlgPrefixName::rejects_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the line edit") << "enter";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close button") << "close";
}

void tst_DlgPrefixName::rejects()
{
    QFETCH(QString, how);
    DlgPrefixName dialog;
    QTimer::singleShot(0, &dialog, [&] {
        auto *edit = dialog.findChild<QLineEdit *>("lineEdit");
        edit->setText("PF_");
        if (how == "enter") {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (how == "cancel") {
            dialog.findChild<QPushButton *>("cancelbtn")->click();
        } else {
            dialog.close();
        }
        // Never hang: a dialog still open here failed the test.
        QTimer::singleShot(500, &dialog, [&] { dialog.done(100); });
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(dialog.getPrefix().isEmpty());
}

QTEST_MAIN(tst_DlgPrefixName)
#include "tst_dlgprefixname.moc"
