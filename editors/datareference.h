#pragma once

#include <QHash>
#include <QList>
#include <QString>

class XmlObject;

// Lookups from the IED editor's tables into the instance data of the document:
// the data object an FCDA or ExtRef names, the dU value beside it, the logical
// devices of an IED. Matching is exact and case-sensitive; an absent attribute
// compares equal to an empty value. Nothing is added to any node.
namespace DataReference {

// The IEDs, logical devices and logical nodes that references name, by their names,
// for the references of one table load: the IEDs of an SCL root from its children,
// where the schema puts every IED; the logical devices of an IED from
// logicalDevices(); the LN0 and LN children of a logical device. Each level is
// filled on first use and kept until clear(): it does not see later changes to the
// document, so it lives no longer than one load.
class Index
{
public:
    // The first IED child of root named name; null when none.
    XmlObject *ied(const XmlObject *root, const QString &name);
    // The first logical device of ied whose inst is inst; null when none.
    XmlObject *logicalDevice(const XmlObject *ied, const QString &inst);
    // The first LN0 child of ld with these lnClass, inst and prefix; when there is
    // none, the first LN child with them; null when none.
    XmlObject *logicalNode(const XmlObject *ld, const QString &lnClass, const QString &lnInst,
                           const QString &prefix);
    // The first LN0 or LN child of ld whose prefix, lnClass and inst joined give
    // lnName (so LLN0 names the LN0); null when none.
    XmlObject *logicalNodeByName(const XmlObject *ld, const QString &lnName);

    void clear();

private:
    struct NodeKey
    {
        QString prefix;
        QString lnClass;
        QString inst;
        bool operator==(const NodeKey &other) const;
    };
    friend uint qHash(const NodeKey &key, uint seed);

    struct Nodes
    {
        QHash<NodeKey, XmlObject *> ln0;
        QHash<NodeKey, XmlObject *> ln;
        QHash<QString, XmlObject *> byName;
    };

    const Nodes &nodesOf(const XmlObject *ld);

    const XmlObject *m_root = nullptr; // the root m_ieds was filled from; not owned
    QHash<QString, XmlObject *> m_ieds;
    QHash<const XmlObject *, QHash<QString, XmlObject *>> m_devices; // by IED, then inst
    QHash<const XmlObject *, Nodes> m_nodes;                         // by logical device
};

// node itself when it carries tag, else its nearest ancestor that does; null when none.
XmlObject *selfOrAncestor(XmlObject *node, const QString &tag);

// The lookups below resolve through index when one is given (a table load passes
// its own, so that each IED, device and node is found once), else through an index
// of their own.

// The DOI, or the SDI of a doName "DO.SDI" (parts after the second are not used),
// that an FCDA names within its own IED; null when any step finds nothing.
XmlObject *findReferencedDataObject(XmlObject *fcda, Index *index = nullptr);

// The DOI that an intAddr such as "LD0/PTRC1.Op.general" names in the IED of
// start: logical device LD0, the LN0 or LN whose prefix, lnClass and inst joined
// give PTRC1 (so LLN0 names the LN0), data object Op. Null for an intAddr without
// "/" or without "." after it.
XmlObject *findInternalDataObject(XmlObject *start, const QString &intAddr, Index *index = nullptr);

// The DOI of the source IED that an ExtRef names (iedName, ldInst, lnClass,
// lnInst, prefix, the whole doName); *iedDesc gets that IED's desc when the IED
// is found. Null when any step finds nothing.
XmlObject *findExternalDataObject(XmlObject *extRef, QString *iedDesc, Index *index = nullptr);

// The first DAI named "dU" below dataObject, pre-order; null when none.
XmlObject *findDuDai(const XmlObject *dataObject);

// The LDevice elements below element, depth first in document order, without
// looking inside an LDevice: through access points and servers for an IED.
QList<XmlObject *> logicalDevices(const XmlObject *element);

} // namespace DataReference
