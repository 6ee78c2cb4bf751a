#pragma once

#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <wizard/xmlwizard.h>
#include <wizard/qipaddressedit.h>
#include <wizard/xmlwizardconnectedaps.h>
#include <wizard/xmlwizardload.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// A main window holding a copy of a fixture and a wizard over it.
struct WizardHarness
{
    std::unique_ptr<Varnel> window;
    std::unique_ptr<XmlWizard> wizard;
    QString chosen; // what the Load page's file dialog answers

    bool open(const QString &scdPath)
    {
        window = std::make_unique<Varnel>();
        if (!window->openFile(scdPath))
            return false;
        wizard = std::make_unique<XmlWizard>();
        wizard->mainWindow = window.get();
        load()->setFileChooser([this] { return chosen; });
        return true;
    }

    XmlWizardLoad *load() const { return qobject_cast<XmlWizardLoad *>(wizard->page(0)); }
    QLineEdit *edit(const char *name) const
    {
        return load()->findChild<QLineEdit *>(QLatin1String(name));
    }
    XmlObject *documentRoot() const { return window->documentRoots().value(0); }

    // Gives the current access point page an input it accepts: net A on the
    // document's first SubNetwork (NetA of the fixtures) with 10.0.0.1, every row
    // on that SubNetwork with its own MAC.
    void completeAccessPointPage()
    {
        auto *page = qobject_cast<XmlWizardConnectedAPS *>(wizard->currentPage());
        if (!page)
            return;
        page->findChild<QIpAddressEdit *>(QStringLiteral("ip1Widget"))->setText("10.0.0.1");
        const QString net = page->findChild<QComboBox *>(QStringLiteral("net1ComboBox"))->currentText();
        auto *table = page->findChild<QTableWidget *>(QStringLiteral("gsTableWidget"));
        for (int row = 0; row < table->rowCount(); ++row) {
            table->item(row, 4)->setText(net);
            table->item(row, 5)->setText(QStringLiteral("01-0C-CD-01-00-%1").arg(row, 2, 10, QLatin1Char('0')));
        }
    }

    // Next until the page whose id the wizard keeps in pageId (dataTypePageId,
    // finishPageId), completing access point pages on the way. False when a page
    // refused or the wizard ran out of pages before reaching it.
    bool nextToPage(int XmlWizard::*pageId)
    {
        while ((*wizard).*pageId == 0 || wizard->currentId() != (*wizard).*pageId) {
            const int before = wizard->currentId();
            if (before < 0)
                return false;
            completeAccessPointPage();
            wizard->next();
            if (wizard->currentId() == before)
                return false; // refused, or no page after it
        }
        return true;
    }
    bool nextToTypesPage() { return nextToPage(&XmlWizard::dataTypePageId); }
    bool nextToFinish() { return nextToPage(&XmlWizard::finishPageId); }

    // Browse answering path, then the typed name (kept when null).
    void choose(const QString &path, const QString &name = QString())
    {
        if (!name.isNull())
            edit("nameLineEdit")->setText(name);
        chosen = path;
        load()->slotBrowse();
    }
};
