/*
 * Resolves the names in SCL references (FCDA, ExtRef, intAddr) to DOI and SDI nodes by walking
 * down from an IED: logical device by inst, logical node by prefix, lnClass and inst, then data
 * object by name. Index memoises each level in hashes filled on first request, so a table
 * resolving many references scans each IED, device and node list once. Within each indexed level
 * the first match in document order wins, because later duplicates are never inserted.
 */
#include "datareference.h"

#include <model/xmlobject.h>

#include <QStringList>

namespace DataReference {

namespace {

const QString tagIed = QStringLiteral("IED");
const QString tagLDevice = QStringLiteral("LDevice");
const QString tagDoi = QStringLiteral("DOI");
const QString keyName = QStringLiteral("name");
const QString keyInst = QStringLiteral("inst");
const QString keyPrefix = QStringLiteral("prefix");
const QString keyLnClass = QStringLiteral("lnClass");

// The node that reference's ldInst, lnClass, lnInst and prefix name within ied.
XmlObject *findNamedLogicalNode(const XmlObject *ied, const XmlObject *reference, Index &index)
{
    const XmlObject *ld = index.logicalDevice(ied, reference->attribute(QStringLiteral("ldInst")));
    if (!ld)
        return nullptr;
    return index.logicalNode(ld, reference->attribute(keyLnClass),
                             reference->attribute(QStringLiteral("lnInst")),
                             reference->attribute(keyPrefix));
}

void collectLogicalDevices(const XmlObject *element, QList<XmlObject *> *devices)
{
    // Recursion stops at an LDevice, so an LDevice nested inside another is never collected.
    for (XmlObject *child : element->children) {
        if (child->name == tagLDevice)
            devices->append(child);
        else
            collectLogicalDevices(child, devices);
    }
}

} // namespace

bool Index::NodeKey::operator==(const NodeKey &other) const
{
    return prefix == other.prefix && lnClass == other.lnClass && inst == other.inst;
}

uint qHash(const Index::NodeKey &key, uint seed)
{
    return qHash(key.inst, qHash(key.lnClass, qHash(key.prefix, seed)));
}

XmlObject *Index::ied(const XmlObject *root, const QString &name)
{
    // The IED table is rebuilt only when a different root is asked for; the same root again reuses
    // it, even if its children changed since.
    if (root != m_root) {
        m_ieds.clear();
        m_root = root;
        for (XmlObject *child : root->children) {
            if (child->name == tagIed) {
                const QString childName = child->attribute(keyName);
                if (!m_ieds.contains(childName))
                    m_ieds.insert(childName, child);
            }
        }
    }
    return m_ieds.value(name);
}

XmlObject *Index::logicalDevice(const XmlObject *ied, const QString &inst)
{
    auto found = m_devices.find(ied);
    if (found == m_devices.end()) {
        QHash<QString, XmlObject *> devices;
        for (XmlObject *ld : logicalDevices(ied)) {
            const QString ldInst = ld->attribute(keyInst);
            if (!devices.contains(ldInst))
                devices.insert(ldInst, ld);
        }
        // The device table is cached even when empty, so an IED without devices is scanned once.
        found = m_devices.insert(ied, devices);
    }
    return found->value(inst);
}

const Index::Nodes &Index::nodesOf(const XmlObject *ld)
{
    auto found = m_nodes.find(ld);
    if (found != m_nodes.end())
        return *found;
    Nodes nodes;
    for (XmlObject *child : ld->children) {
        const bool ln0 = child->name == QLatin1String("LN0");
        if (!ln0 && child->name != QLatin1String("LN"))
            continue;
        const NodeKey key{child->attribute(keyPrefix), child->attribute(keyLnClass), child->attribute(keyInst)};
        QHash<NodeKey, XmlObject *> &byKey = ln0 ? nodes.ln0 : nodes.ln;
        if (!byKey.contains(key))
            byKey.insert(key, child);
        // Example: prefix "", lnClass PTRC, inst 1 gives PTRC1; an LN0 with lnClass LLN0 and
        // prefix and inst "" gives LLN0.
        const QString name = key.prefix + key.lnClass + key.inst;
        // One name map serves both tags: the first LN0 or LN with a given name keeps it.
        if (!nodes.byName.contains(name))
            nodes.byName.insert(name, child);
    }
    // Returns a reference into m_nodes, valid until the hash next changes, so callers use it
    // before another nodesOf.
    return *m_nodes.insert(ld, nodes);
}

XmlObject *Index::logicalNode(const XmlObject *ld, const QString &lnClass, const QString &lnInst,
                              const QString &prefix)
{
    const Nodes &nodes = nodesOf(ld);
    const NodeKey key{prefix, lnClass, lnInst};
    // The LN0 table is tried first, so an LN0 and an LN with equal keys resolve to the LN0.
    if (XmlObject *ln0 = nodes.ln0.value(key))
        return ln0;
    return nodes.ln.value(key);
}

XmlObject *Index::logicalNodeByName(const XmlObject *ld, const QString &lnName)
{
    return nodesOf(ld).byName.value(lnName);
}

void Index::clear()
{
    m_root = nullptr;
    m_ieds.clear();
    m_devices.clear();
    m_nodes.clear();
}

XmlObject *selfOrAncestor(XmlObject *node, const QString &tag)
{
    while (node && node->name != tag)
        node = node->parent;
    return node;
}

XmlObject *findReferencedDataObject(XmlObject *fcda, Index *index)
{
    const XmlObject *ied = selfOrAncestor(fcda, tagIed);
    if (!ied)
        return nullptr;
    Index own;
    const XmlObject *ln = findNamedLogicalNode(ied, fcda, index ? *index : own);
    if (!ln)
        return nullptr;
    // split always yields at least one part, so first() is defined even for an empty doName;
    // "Op.general" gives DOI Op, then SDI general, while "Op" alone returns the DOI.
    const QStringList parts = fcda->attribute(QStringLiteral("doName")).split(QLatin1Char('.'));
    XmlObject *doi = ln->findDescendantByAttribute(tagDoi, keyName, parts.first());
    if (!doi || parts.size() < 2)
        return doi;
    return doi->findDescendantByAttribute(QStringLiteral("SDI"), keyName, parts.at(1));
}

XmlObject *findInternalDataObject(XmlObject *start, const QString &intAddr, Index *index)
{
    if (intAddr.isEmpty())
        return nullptr;
    // For "LD0/PTRC1.Op.general": parts LD0 and PTRC1.Op.general, pieces PTRC1, Op and general;
    // only the first two pieces are used.
    const QStringList parts = intAddr.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return nullptr;
    const QStringList pieces = parts.at(1).split(QLatin1Char('.'));
    if (pieces.size() < 2)
        return nullptr;
    const XmlObject *ied = selfOrAncestor(start, tagIed);
    if (!ied)
        return nullptr;
    Index own;
    Index &lookup = index ? *index : own;
    const XmlObject *ld = lookup.logicalDevice(ied, parts.first());
    if (!ld)
        return nullptr;
    const XmlObject *ln = lookup.logicalNodeByName(ld, pieces.first());
    if (!ln)
        return nullptr;
    return ln->findDescendantByAttribute(tagDoi, keyName, pieces.at(1));
}

XmlObject *findExternalDataObject(XmlObject *extRef, QString *iedDesc, Index *index)
{
    // The source IED is looked up among the children of the document's SCL root, not only within
    // the ExtRef's own IED.
    const XmlObject *root = selfOrAncestor(extRef, QStringLiteral("SCL"));
    if (!root)
        return nullptr;
    Index own;
    Index &lookup = index ? *index : own;
    const XmlObject *ied = lookup.ied(root, extRef->attribute(QStringLiteral("iedName")));
    if (!ied)
        return nullptr;
    // Set before the node lookup, so the desc arrives even when a later step fails.
    if (iedDesc)
        *iedDesc = ied->attribute(QStringLiteral("desc"));
    const XmlObject *ln = findNamedLogicalNode(ied, extRef, lookup);
    if (!ln)
        return nullptr;
    // Unlike an FCDA, the whole doName is matched against DOI names, with no SDI step.
    return ln->findDescendantByAttribute(tagDoi, keyName, extRef->attribute(QStringLiteral("doName")));
}

XmlObject *findDuDai(const XmlObject *dataObject)
{
    return dataObject->findDescendantByAttribute(QStringLiteral("DAI"), keyName, QStringLiteral("dU"));
}

QList<XmlObject *> logicalDevices(const XmlObject *element)
{
    QList<XmlObject *> devices;
    collectLogicalDevices(element, &devices);
    return devices;
}

} // namespace DataReference
