#pragma once

#include "familytable.h"

// The Logic Node tab of the IED window: the LN0 and LN children of the chosen
// LDevice. An LN0 gets a "prefix" column beside the LN's, and its "inst" is
// neither marked nor guarded as required. The owner's form holds LnUpBtn,
// LnDownBtn and LnDeleteBtn.
class sclLogicNode : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclLogicNode(QWidget *parent = nullptr);

    // The family's schema fill, adding an empty "prefix" to an LN0.
    static bool fillSchemaAttributes(XmlObject *element);

public slots:
    void slotUpBtn() override;
    void slotDownBtn() override;
    void slotDeleteBtn() override;

signals:
    // After an Up, Down or Delete that changed the device's nodes; not after a
    // Cancel or a move that found no place.
    void nodesChanged();
};
