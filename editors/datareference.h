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

// node itself when it carries tag, else its nearest ancestor that does; null when none.
XmlObject *selfOrAncestor(XmlObject *node, const QString &tag);

// The first LN0 below ld (pre-order) with these lnClass, inst and prefix; when
// there is none, the first LN with them.
XmlObject *findLogicalNode(const XmlObject *ld, const QString &lnClass, const QString &lnInst,
                           const QString &prefix);

// The DOI, or the SDI of a doName "DO.SDI" (parts after the second are not used),
// that an FCDA names within its own IED; null when any step finds nothing.
XmlObject *findReferencedDataObject(XmlObject *fcda);

// The DOI that an intAddr such as "LD0/PTRC1.Op.general" names in the IED of
// start: logical device LD0, the node whose prefix, lnClass and inst joined give
// PTRC1 (whatever its tag, so LLN0 names the LN0), data object Op. Null for an
// intAddr without "/" or without "." after it.
XmlObject *findInternalDataObject(XmlObject *start, const QString &intAddr);

// Source IEDs by name within one document, filled on first use: a table load
// finds each source IED once, not once per row.
using IedCache = QHash<QString, XmlObject *>;

// The DOI of the source IED that an ExtRef names (iedName, ldInst, lnClass,
// lnInst, prefix, the whole doName); *iedDesc gets that IED's desc when the IED
// is found. Null when any step finds nothing.
XmlObject *findExternalDataObject(XmlObject *extRef, QString *iedDesc, IedCache *cache = nullptr);

// The first DAI named "dU" below dataObject, pre-order; null when none.
XmlObject *findDuDai(const XmlObject *dataObject);

// The LDevice elements below element, depth first in document order, without
// looking inside an LDevice: through access points and servers for an IED.
QList<XmlObject *> logicalDevices(const XmlObject *element);

} // namespace DataReference
