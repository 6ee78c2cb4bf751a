/*
 * Checks an SCL document tree made of XmlObject nodes in two ways. The semantic check reports
 * repeated addresses, IED names, data set names and FCDAs, references from ConnectedAP, LN, FCDA,
 * ExtRef, DOI, SDI and DAI elements that resolve to nothing, and service max values below 10. The
 * template check deletes the LNodeType, DOType, DAType and EnumType definitions that nothing uses.
 * semanticValidate rebuilds the XmlSchema template index, copies it into flat lookup hashes and
 * indexes IEDs, access points, logical devices and logical nodes in one pass, then walks every
 * root and hands SubNetwork, IED and LDevice subtrees to their rule walkers. Findings go out
 * through qWarning and qDebug; removed definitions are kept until releaseRemoved.
 */
#include "xmlcheck.h"

#include "xmlobject.h"
#include "xmlschema.h"

#include <QDebug>
#include <QObject>
#include <QProgressDialog>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Attribute names read by many rules, built once so each lookup reuses the same string instead of
// building a literal on every call.
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");
const QString kId = QStringLiteral("id");
const QString kInst = QStringLiteral("inst");
const QString kDesc = QStringLiteral("desc");
const QString kLnClass = QStringLiteral("lnClass");
const QString kLnType = QStringLiteral("lnType");
const QString kPrefix = QStringLiteral("prefix");
const QString kFc = QStringLiteral("fc");

// Internal compound keys; U+0000 cannot occur in an XML attribute value.
QString key(const QString &a, const QString &b)
{
    // The separator keeps parts apart: ("ab","c") and ("a","bc") give different keys, where plain
    // concatenation would give "abc" for both.
    return a + QChar(0) + b;
}

QString key(const QString &a, const QString &b, const QString &c)
{
    // The three-part form keys logical nodes by lnClass, inst and prefix, and template children by
    // id, name and a third part such as fc.
    return a + QChar(0) + b + QChar(0) + c;
}

// The element `steps` parents up; none once the walk passes the root, so a
// context value of an element at an unusual depth reads as empty.
const XmlObject *up(const XmlObject *element, int steps)
{
    // Example: for P → Address → ConnectedAP, up(P, 2) returns the ConnectedAP. Zero steps returns
    // element itself, and a null element stays null.
    while (element && steps-- > 0)
        element = element->parent;
    return element;
}

QString attr(const XmlObject *element, const QString &name)
{
    // A null element gives a null QString, which .arg prints as nothing, so the context fields of
    // missing ancestors show blank in a message.
    return element ? element->attribute(name) : QString();
}

XmlObject *nearestAncestor(XmlObject *element, const QString &tag)
{
    // Starts at the parent, so the element itself never matches even when its own tag equals tag;
    // the closest match going up wins.
    for (XmlObject *p = element ? element->parent : nullptr; p; p = p->parent) {
        if (p->name == tag)
            return p;
    }
    return nullptr;
}

void logWarning(const QString &text)
{
    // noquote keeps the text free of the quotes and escapes QDebug adds to a QString. The
    // process's message handler passes the line on to the main window's outputMessage.
    qWarning().noquote() << text;
}

void logDebug(const QString &text)
{
    // The debug level carries the per-element progress lines and the modification records of the
    // template check.
    qDebug().noquote() << text;
}

} // namespace

XmlCheck *XmlCheck::instance()
{
    // A function-local static is built on first use and lives until the program exits, so state
    // such as m_removed persists from one call to the next.
    static XmlCheck checker;
    return &checker;
}

XmlCheck::XmlCheck() = default;

XmlCheck::~XmlCheck() = default;

// Recursive over the whole subtree. The key joins lnType and lnClass with a slash, e.g. lnType
// "T1" and lnClass "MMXU" give "T1/MMXU"; later only the presence of a key is read, by
// isLNodeTypeUsed.
void XmlCheck::indexLogicalNodes(XmlObject *element)
{
    if (!element)
        return;
    // LN0 counts as a logical node here, just as LN does.
    if (element->name == QLatin1String("LN") || element->name == QLatin1String("LN0"))
        logicalNodeIndex.insert(element->attribute(kLnType) + QLatin1Char('/')
                                    + element->attribute(kLnClass),
                                element);
    for (XmlObject *child : qAsConst(element->children))
        indexLogicalNodes(child);
}

// ---------------------------------------------------------------------------
// Semantic check: driver, SubNetwork and IED rules

bool XmlCheck::semanticValidate(const QList<XmlObject *> &roots, QProgressDialog *progress)
{
    // Per-run state: the result flag, the progress counter, the three address maps that detect
    // repeats across the whole run, and the marker of the subtree last reported.
    semanticOk = true;
    this->roots = roots;
    progressCount = 0;
    ipAddresses.clear();
    macAddresses.clear();
    appIds.clear();
    lastReported = nullptr;

    // Drops the document indexes of any earlier run before this run fills them again, so no entry
    // from an earlier document is read.
    clearRunCaches();
    // The index describes the document as opened; after edits, pastes or an
    // import it would resolve deleted types and miss added ones.
    XmlSchema::instance()->rebuildTemplateIndex(roots);
    // Must come after rebuildTemplateIndex, since the lookups are copied from the schema's lists
    // and hashes.
    prepareTemplateLookups();
    // indexDocument reads element->name without a null check, hence the check here;
    // semanticObjectValidate handles null itself.
    for (XmlObject *root : roots) {
        if (root)
            indexDocument(root);
    }

    // A modal progress dialog processes events on every new value; 200 steps
    // show the same bar at a fraction of the cost. An empty range (busy
    // indicator) only needs the window kept alive.
    m_progressStep = 1;
    // Worked numbers: a range of 0 to 10000 gives a step of 50, about 200 updates; a range of 150
    // gives 150/200 = 0, raised to 1, an update per node; a range of 0 or less gives an update
    // every 4096 nodes.
    if (progress) {
        const int range = progress->maximum() - progress->minimum();
        m_progressStep = range > 0 ? std::max(1, range / 200) : 4096;
    }

    for (XmlObject *root : roots)
        semanticObjectValidate(root, progress);
    // A final update, so the bar ends at the exact count when that count is not a multiple of the
    // step.
    if (progress && progress->value() != progressCount)
        progress->setValue(progressCount);

    // Clears the document indexes and the SDI cache again, so no pointer into the document is kept
    // between runs.
    clearRunCaches();
    return semanticOk;
}

// Pre-order walk over every node. After a SubNetwork, IED or LDevice starts its own walk of its
// subtree, this walk still goes on into the children, so an LDevice inside an IED gets the IED
// rules from the IED's walk and its own LDevice rules when reached here. Every result is true;
// findings travel through semanticOk.
bool XmlCheck::semanticObjectValidate(XmlObject *element, QProgressDialog *progress)
{
    if (!element)
        return true;
    const QString &tag = element->name;
    if (tag == QLatin1String("SubNetwork")) {
        logDebug(QObject::tr("[Semantic check]Check SubNetwork name = %1 type = %2 ......")
                     .arg(element->attribute(kName), element->attribute(kType)));
        semanticSubNetworkValidate(element);
    } else if (tag == QLatin1String("IED")) {
        logDebug(QObject::tr("[Semantic check]Check IED name = %1 desc = %2 ......")
                     .arg(element->attribute(kName), element->attribute(kDesc)));
        semanticIEDValidate(element);
    } else if (tag == QLatin1String("LDevice")) {
        // Cleared per LDevice, so a repeated DataSet name is only reported between DataSets of the
        // same logical device.
        dataSetNames.clear();
        semanticLDeviceValidate(element);
    }
    // One step per node visited, including the nodes of subtrees already walked by a rule walker.
    advanceProgress(progress);
    for (XmlObject *child : qAsConst(element->children))
        semanticObjectValidate(child, progress);
    return true;
}

void XmlCheck::advanceProgress(QProgressDialog *progress)
{
    // The counter advances even without a dialog, so the final setValue in semanticValidate stays
    // right.
    ++progressCount;
    // m_progressStep is at least 1 after semanticValidate, so the modulo is always defined.
    if (progress && progressCount % m_progressStep == 0)
        progress->setValue(progressCount);
}

// Recursive over the SubNetwork subtree. A ConnectedAP is checked for its references, and a P
// element for a repeated value chosen by its type attribute; P types other than IP, MAC-Address
// and APPID are not checked.
void XmlCheck::semanticSubNetworkValidate(XmlObject *element)
{
    if (!element)
        return;
    QString detail;
    const QString &tag = element->name;
    // The callee fills detail only on failure; the message here wraps it.
    if (tag == QLatin1String("ConnectedAP")) {
        if (!semanticConnectedAP(element, detail)) {
            semanticOk = false;
            logWarning(QObject::tr("[Semantic check]|--Error: %1.").arg(detail));
        }
    } else if (tag == QLatin1String("P")) {
        const QString type = element->attribute(kType);
        // P, Address, ConnectedAP (IP) or P, Address, GSE/SMV, ConnectedAP, SubNetwork.
        if (type == QLatin1String("IP")) {
            if (!semanticAddressIP(element, detail)) {
                semanticOk = false;
                // For an IP address, two steps up is the ConnectedAP and three is the SubNetwork.
                const XmlObject *ap = up(element, 2);
                logWarning(QObject::tr("[Semantic check]|--Error: %1(SubNetwork name = %2, "
                                       "ConnectedAP iedName = %3 apName = %4) the same.")
                               .arg(detail, attr(up(element, 3), kName),
                                    attr(ap, QStringLiteral("iedName")),
                                    attr(ap, QStringLiteral("apName"))));
            }
        } else if (type == QLatin1String("MAC-Address")) {
            if (!semanticAddressMAC(element, detail)) {
                semanticOk = false;
                // A MAC address sits one level deeper, under GSE: two steps up is the GSE block
                // with cbName and ldInst, three the ConnectedAP, four the SubNetwork.
                const XmlObject *ap = up(element, 3);
                const XmlObject *cb = up(element, 2);
                logWarning(QObject::tr("[Semantic check]|--Error: %1(SubNetwork name = %2, "
                                       "ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, "
                                       "ldInst = %6) the same.")
                               .arg(detail, attr(up(element, 4), kName),
                                    attr(ap, QStringLiteral("iedName")),
                                    attr(ap, QStringLiteral("apName")),
                                    attr(cb, QStringLiteral("cbName")),
                                    attr(cb, QStringLiteral("ldInst"))));
            }
        } else if (type == QLatin1String("APPID")) {
            // Kept in their own map, so an APPID is only compared with other APPIDs, never with a
            // MAC address of the same text.
            if (!semanticAddressAPPID(element, detail)) {
                semanticOk = false;
                const XmlObject *ap = up(element, 3);
                const XmlObject *cb = up(element, 2);
                logWarning(QObject::tr("[Semantic check]|--Error: %1(SubNetwork name = %2, "
                                       "ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, "
                                       "ldInst = %6) the same.")
                               .arg(detail, attr(up(element, 4), kName),
                                    attr(ap, QStringLiteral("iedName")),
                                    attr(ap, QStringLiteral("apName")),
                                    attr(cb, QStringLiteral("cbName")),
                                    attr(cb, QStringLiteral("ldInst"))));
            }
        }
    }
    // Children of every node are walked, so P elements at any depth below the SubNetwork are
    // checked.
    for (XmlObject *child : qAsConst(element->children))
        semanticSubNetworkValidate(child);
}

// Searches the SCL roots in order for an IED named iedName, stopping at the first root whose index
// has one (the first IED of that name in that SCL), then requires that IED to own an AccessPoint
// named apName. With no roots the ConnectedAP is accepted; roots not tagged SCL are skipped.
bool XmlCheck::semanticConnectedAP(XmlObject *connectedAP, QString &detail)
{
    if (!connectedAP || roots.isEmpty())
        return true;
    const QString iedName = connectedAP->attribute(QStringLiteral("iedName"));
    XmlObject *ied = nullptr;
    for (XmlObject *root : qAsConst(roots)) {
        if (root && root->name == QLatin1String("SCL")) {
            ied = iedByName(root, iedName);
            if (ied)
                break;
        }
    }
    if (!ied) {
        detail = QObject::tr("ConnectedAP iedName = %1 is an invalid IED for reference!")
                     .arg(iedName);
        return false;
    }
    const QString apName = connectedAP->attribute(QStringLiteral("apName"));
    // value() yields an empty index for an IED that was never indexed, so its access point lookup
    // fails instead of reading a missing entry.
    if (!m_iedIndexes.value(ied).accessPoints.contains(apName)) {
        detail = QObject::tr("ConnectedAP apName = %1 in %2 is an invalid accessPoint for "
                             "reference!")
                     .arg(apName, iedName);
        return false;
    }
    return true;
}

bool XmlCheck::semanticAddressIP(XmlObject *p, QString &detail)
{
    if (!p)
        return true;
    // The text as stored: addresses that differ by surrounding blanks differ.
    const XmlObject *first = ipAddresses.value(p->text);
    // value() returns null for a text not yet seen.
    if (!first) {
        ipAddresses.insert(p->text, p);
        return true;
    }
    // Context of the first occurrence, read at the same depths as the caller reads the current
    // one.
    const XmlObject *ap = up(first, 2);
    detail = QObject::tr("Address IP = %1 repetition! (SubNetwork name = %2, ConnectedAP "
                         "iedName = %3, apName = %4) and ")
                 .arg(p->text, attr(up(first, 3), kName), attr(ap, QStringLiteral("iedName")),
                      attr(ap, QStringLiteral("apName")));
    return false;
}

// The map is cleared only in semanticValidate, so repeats are found across all SubNetworks of the
// run, not only within one.
bool XmlCheck::semanticAddressMAC(XmlObject *p, QString &detail)
{
    if (!p)
        return true;
    const XmlObject *first = macAddresses.value(p->text);
    if (!first) {
        macAddresses.insert(p->text, p);
        return true;
    }
    // Context of the first occurrence: two steps up is its GSE block, three its ConnectedAP, four
    // its SubNetwork.
    const XmlObject *ap = up(first, 3);
    const XmlObject *cb = up(first, 2);
    detail = QObject::tr("Address MAC-Address = %1 repetition! (SubNetwork name = %2, "
                         "ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) "
                         "and ")
                 .arg(p->text, attr(up(first, 4), kName), attr(ap, QStringLiteral("iedName")),
                      attr(ap, QStringLiteral("apName")), attr(cb, QStringLiteral("cbName")),
                      attr(cb, QStringLiteral("ldInst")));
    return false;
}

// Same scheme as the IP and MAC rules, keyed by the APPID text.
bool XmlCheck::semanticAddressAPPID(XmlObject *p, QString &detail)
{
    if (!p)
        return true;
    const XmlObject *first = appIds.value(p->text);
    if (!first) {
        appIds.insert(p->text, p);
        return true;
    }
    // Context of the first occurrence at the same depths as the MAC rule, under its SMV block.
    const XmlObject *ap = up(first, 3);
    const XmlObject *cb = up(first, 2);
    detail = QObject::tr("Address APPID = %1 repetition! (SubNetwork name = %2, ConnectedAP "
                         "iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) and ")
                 .arg(p->text, attr(up(first, 4), kName), attr(ap, QStringLiteral("iedName")),
                      attr(ap, QStringLiteral("apName")), attr(cb, QStringLiteral("cbName")),
                      attr(cb, QStringLiteral("ldInst")));
    return false;
}

// Recursive over the IED subtree: the IED itself is checked for a repeated name among its
// siblings, and its service capability elements for their max attribute.
void XmlCheck::semanticIEDValidate(XmlObject *element)
{
    if (!element)
        return;
    const QString &tag = element->name;
    if (tag == QLatin1String("IED")) {
        QString detail;
        if (!semanticIEDName(element, detail)) {
            semanticOk = false;
            logWarning(QObject::tr("[Semantic check]|--Warn : %1.").arg(detail));
        }
    } else if (tag == QLatin1String("ConfDataSet") || tag == QLatin1String("DynDataSet")
               || tag == QLatin1String("ConfReportControl") || tag == QLatin1String("GOOSE")
               || tag == QLatin1String("RptEnabled")) {
        // These five service elements each need a numeric max of at least 10.
        checkMax(element);
    }
    for (XmlObject *child : qAsConst(element->children))
        semanticIEDValidate(child);
}

void XmlCheck::checkMax(XmlObject *element)
{
    bool numeric = false;
    // Base 10 conversion: a missing attribute or text such as "12a" sets numeric false. Examples:
    // "5" and "-3" warn, "10" passes.
    const int max = element->attribute(QStringLiteral("max")).toInt(&numeric, 10);
    if (!numeric) {
        semanticOk = false;
        logWarning(QObject::tr("[Semantic check]|--Warn : %1 max no exist or non-numeric.")
                       .arg(element->name));
        return;
    }
    if (max >= 10)
        return;
    semanticOk = false;
    // RptEnabled sits below a ReportControl, so its message adds the report's context; the other
    // elements name only their tag.
    if (element->name == QLatin1String("RptEnabled")) {
        // RptEnabled, ReportControl, LN, LDevice, Server, AccessPoint.
        const XmlObject *report = up(element, 1);
        const XmlObject *ln = up(element, 2);
        logWarning(QObject::tr("[Semantic check]|--Warn : %1 max Value less than 10 (AccessPoint "
                               "name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, "
                               "ReportControl name = %6 confRev = %7 rptID = %8).")
                       .arg(element->name, attr(up(element, 5), kName),
                            attr(up(element, 3), kInst), attr(ln, kLnClass), attr(ln, kLnType),
                            attr(report, kName), attr(report, QStringLiteral("confRev")),
                            attr(report, QStringLiteral("rptID"))));
    } else {
        logWarning(QObject::tr("[Semantic check]|--Warn : %1 max Value less than 10.")
                       .arg(element->name));
    }
}

// Reported as a warning but still clears the run's result in the caller. The name appears twice in
// the message, since both IEDs share it.
bool XmlCheck::semanticIEDName(XmlObject *ied, QString &detail)
{
    const XmlObject *other = otherIedNamed(ied);
    if (!other)
        return true;
    const QString name = ied->attribute(kName);
    detail = QObject::tr("IED name = %1 repetition! (IED name = %2, desc = %3) and (IED name = "
                         "%4, desc = %5) the same")
                 .arg(name, name, ied->attribute(kDesc), other->attribute(kName),
                      other->attribute(kDesc));
    return false;
}

// The grouping by name is built on the first query for a given parent and reused for every sibling
// IED, so each parent's children are scanned once per run. Example: IEDs A1, B, A2 under one SCL:
// A1 gets A2, A2 gets A1, and B gets null.
XmlObject *XmlCheck::otherIedNamed(XmlObject *ied)
{
    if (!ied || !ied->parent)
        return nullptr;
    XmlObject *parent = ied->parent;
    auto it = m_siblingIeds.find(parent);
    if (it == m_siblingIeds.end()) {
        // The first two IEDs of each name are enough to find "the first other one".
        QHash<QString, QList<XmlObject *>> byName;
        // Children that are not IEDs are skipped, so only IED siblings are compared.
        for (XmlObject *child : qAsConst(parent->children)) {
            if (child->name != QLatin1String("IED"))
                continue;
            QList<XmlObject *> &list = byName[child->attribute(kName)];
            // With three IEDs named A, only the first two are kept: the third then gets the first,
            // and the first gets the second.
            if (list.size() < 2)
                list.append(child);
        }
        it = m_siblingIeds.insert(parent, byName);
    }
    const QList<XmlObject *> list = it->value(ied->attribute(kName));
    for (XmlObject *candidate : list) {
        if (candidate != ied)
            return candidate;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Semantic check: logical devices

void XmlCheck::semanticLDeviceValidate(XmlObject *element)
{
    if (!element)
        return;
    bool below = false;
    // Walks up from the element itself, so the reported element and all nodes below it are
    // skipped; a null lastReported skips the loop.
    for (const XmlObject *p = element; p && lastReported; p = p->parent) {
        if (p == lastReported) {
            below = true;
            break;
        }
    }
    if (!below) {
        const QString &tag = element->name;
        QString detail;
        // An LN finding leaves detail unset; the message is composed here from the LN's own
        // attributes.
        if (tag == QLatin1String("LN0") || tag == QLatin1String("LN")) {
            if (!semanticLnType(element, detail)) {
                semanticOk = false;
                logWarning(QObject::tr("[Semantic check]|--Error: %1 lnClass = %2,lnType = %3 "
                                       "inst = %4 is an invalid %5 for reference! (AccessPoint "
                                       "name = %6, LDevice inst = %7)")
                               .arg(tag, element->attribute(kLnClass),
                                    element->attribute(kLnType), element->attribute(kInst), tag,
                                    attr(up(element, 3), kName), attr(up(element, 1), kInst)));
                lastReported = element;
            }
        } else if (tag == QLatin1String("DataSet")) {
            // detail holds the first DataSet of that name; the message appends the current one's
            // context after it.
            if (!semanticDataSet(element, detail)) {
                semanticOk = false;
                const XmlObject *ln = up(element, 1);
                logWarning(QObject::tr("[Semantic check]|--Warn : %1 (AccessPoint name = %2, "
                                       "LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = "
                                       "%6, desc = %7) the same.")
                               .arg(detail, attr(up(element, 4), kName),
                                    attr(up(element, 2), kInst), attr(ln, kLnClass),
                                    attr(ln, kLnType), attr(ln, kInst),
                                    element->attribute(kDesc)));
            }
        } else if (tag == QLatin1String("FCDA") || tag == QLatin1String("ExtRef")) {
            // Both rules share one message, the whole context being already in detail.
            const bool ok = tag == QLatin1String("FCDA") ? semanticFCDA(element, detail)
                                                         : semanticExtRef(element, detail);
            if (!ok) {
                semanticOk = false;
                logWarning(QObject::tr("[Semantic check]|--Error: %1.").arg(detail));
            }
        } else if (tag == QLatin1String("DOI")) {
            if (!semanticDOI(element, detail)) {
                semanticOk = false;
                const XmlObject *ln = up(element, 1);
                logWarning(QObject::tr("[Semantic check]|--Error: %1 (AccessPoint name = %2, "
                                       "LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = "
                                       "%6) %7.")
                               .arg(tag, attr(up(element, 4), kName),
                                    attr(up(element, 2), kInst), attr(ln, kLnClass),
                                    attr(ln, kLnType), attr(ln, kInst), detail));
                lastReported = element;
            }
        } else if (tag == QLatin1String("SDI") || tag == QLatin1String("DAI")) {
            QString path;
            // The path text is composed only for a finding.
            if (!resolveSdi(element, nullptr) && !semanticSDI(element, detail, path)) {
                semanticOk = false;
                // Context of the DOI above; none above (not schema-valid) gives empty values.
                const XmlObject *doi = nearestAncestor(element, QStringLiteral("DOI"));
                const XmlObject *ln = up(doi, 1);
                logWarning(QObject::tr("[Semantic check]|--Error: %1 (AccessPoint name = %2, "
                                       "LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = "
                                       "%6, %7) %8.")
                               .arg(tag, attr(up(doi, 4), kName), attr(up(doi, 2), kInst),
                                    attr(ln, kLnClass), attr(ln, kLnType), attr(ln, kInst), path,
                                    detail));
                lastReported = element;
            }
        }
    }
    for (XmlObject *child : qAsConst(element->children))
        semanticLDeviceValidate(child);
}

// Valid when an LNodeType exists whose id equals the LN's lnType and whose lnClass equals the LN's
// lnClass.
bool XmlCheck::semanticLnType(XmlObject *ln, QString &detail)
{
    Q_UNUSED(detail)
    return ln && m_lnodeTypeKeys.contains(key(ln->attribute(kLnType), ln->attribute(kLnClass)));
}

// Two rules: a repeated FCDA within this DataSet, then a DataSet name repeated within the current
// LDevice. The FCDA key joins its attributes, e.g. ldInst "LD0", prefix empty, lnClass "GGIO",
// lnInst "1", fc "ST", doName "Ind", daName "stVal" give "LD0/GGIO1/ST/Ind/stVal".
bool XmlCheck::semanticDataSet(XmlObject *dataSet, QString &detail)
{
    if (!dataSet)
        return true;
    // DataSet, LN, LDevice, Server, AccessPoint.
    const XmlObject *ln = up(dataSet, 1);
    const QString apName = attr(up(dataSet, 4), kName);
    const QString ldInst = attr(up(dataSet, 2), kInst);
    const QString dataSetName = dataSet->attribute(kName);

    // Cleared per DataSet, so the same FCDA in two DataSets is not reported.
    fcdaKeys.clear();
    for (XmlObject *fcda : qAsConst(dataSet->children)) {
        if (fcda->name != QLatin1String("FCDA"))
            continue;
        const QString fcdaKey = fcda->attribute(QStringLiteral("ldInst")) + QLatin1Char('/')
                                + fcda->attribute(kPrefix) + fcda->attribute(kLnClass)
                                + fcda->attribute(QStringLiteral("lnInst")) + QLatin1Char('/')
                                + fcda->attribute(kFc) + QLatin1Char('/')
                                + fcda->attribute(QStringLiteral("doName")) + QLatin1Char('/')
                                + fcda->attribute(QStringLiteral("daName"));
        if (fcdaKeys.contains(fcdaKey)) {
            // The one finding that leaves the run's result as it is.
            logWarning(QObject::tr("[Semantic check]|--Warn : FCDA %1 repetition! (AccessPoint "
                                   "name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 "
                                   "inst = %6, DataSet = %7).")
                           .arg(fcdaKey, apName, ldInst, attr(ln, kLnClass), attr(ln, kLnType),
                                attr(ln, kInst), dataSetName));
        } else {
            fcdaKeys.insert(fcdaKey, fcda);
        }
    }

    // Only after the FCDA scan, so repeated FCDAs are reported even in a DataSet whose name is a
    // repeat.
    const XmlObject *first = dataSetNames.value(dataSetName);
    if (!first) {
        dataSetNames.insert(dataSetName, dataSet);
        return true;
    }
    const XmlObject *firstLn = up(first, 1);
    detail = QObject::tr("DataSet name = %1 repetition! (AccessPoint name = %2, LDevice inst = "
                         "%3, LN lnClass = %4 lnType = %5, desc = %6) and ")
                 .arg(dataSetName, attr(up(first, 4), kName), attr(up(first, 2), kInst),
                      attr(firstLn, kLnClass), attr(firstLn, kLnType), first->attribute(kDesc));
    return false;
}

// An FCDA must name, by ldInst, an LDevice of its own IED (the first with that inst), a logical
// node in it by lnClass, lnInst and prefix, then a DO path and a DA path through the templates. An
// FCDA outside any IED is accepted.
bool XmlCheck::semanticFCDA(XmlObject *fcda, QString &detail)
{
    XmlObject *ied = nearestAncestor(fcda, QStringLiteral("IED"));
    if (!ied)
        return true;
    // FCDA, DataSet, LN, LDevice, Server, AccessPoint.
    const XmlObject *ownLn = up(fcda, 2);
    const QString apName = attr(up(fcda, 5), kName);
    const QString ldInstHere = attr(up(fcda, 3), kInst);
    const QString lnClassHere = attr(ownLn, kLnClass);
    const QString lnTypeHere = attr(ownLn, kLnType);
    const QString dataSetName = attr(up(fcda, 1), kName);

    const QString ldInst = fcda->attribute(QStringLiteral("ldInst"));
    // value() yields an empty index for an IED without entries, so the lookup returns null and the
    // FCDA fails.
    XmlObject *ldevice = m_iedIndexes.value(ied).ldevices.value(ldInst);
    if (!ldevice) {
        detail = QObject::tr("FCDA's ldInst = %1 invalid reference! (AccessPoint name = %2, "
                             "LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)")
                     .arg(ldInst, apName, ldInstHere, lnClassHere, lnTypeHere, dataSetName);
        return false;
    }
    const QString lnClass = fcda->attribute(kLnClass);
    const QString lnInst = fcda->attribute(QStringLiteral("lnInst"));
    const QString prefix = fcda->attribute(kPrefix);
    XmlObject *ln = findLogicalNode(ldevice, lnClass, lnInst, prefix);
    if (!ln) {
        detail = QObject::tr("FCDA's lnClass = %1,lnInst = %2,prefix = %3 invalid reference! "
                             "(AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType "
                             "= %7, DataSet name = %8)")
                     .arg(lnClass, lnInst, prefix, apName, ldInstHere, lnClassHere, lnTypeHere,
                          dataSetName);
        return false;
    }
    QString doType;
    QString text;
    bool ok = true;
    // Each path is checked only when its attribute is set; the daName check is reached only after
    // the doName check, if any, has passed, and uses the DO type it found.
    if (!fcda->attribute(QStringLiteral("doName")).isEmpty())
        ok = semanticFcdaDoName(fcda, ln, doType, text);
    if (ok && !fcda->attribute(QStringLiteral("daName")).isEmpty())
        ok = semanticFcdaDaName(fcda, doType, text);
    if (ok)
        return true;
    // text holds the message of the path check that failed; the FCDA's own context is added here.
    detail = QObject::tr("%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = "
                         "%5, DataSet name = %6)")
                 .arg(text, apName, ldInstHere, lnClassHere, lnTypeHere, dataSetName);
    return false;
}

// Unlike an FCDA, an ExtRef may point into any IED of its SCL, named by iedName; the remaining
// steps are the same. An ExtRef outside any SCL is accepted.
bool XmlCheck::semanticExtRef(XmlObject *extRef, QString &detail)
{
    XmlObject *scl = nearestAncestor(extRef, QStringLiteral("SCL"));
    if (!scl)
        return true;
    // ExtRef, Inputs, LN, LDevice, Server, AccessPoint.
    const XmlObject *ownLn = up(extRef, 2);
    const QString apName = attr(up(extRef, 5), kName);
    const QString ldInstHere = attr(up(extRef, 3), kInst);
    const QString lnClassHere = attr(ownLn, kLnClass);
    const QString lnTypeHere = attr(ownLn, kLnType);

    const QString iedName = extRef->attribute(QStringLiteral("iedName"));
    // The first IED of that name in this SCL, as indexDocument keeps it.
    XmlObject *ied = iedByName(scl, iedName);
    if (!ied) {
        detail = QObject::tr("ExtRef's iedName = %1 invalid reference! (AccessPoint name = %2, "
                             "LDevice inst = %3, LN lnClass = %4 lnType = %5)")
                     .arg(iedName, apName, ldInstHere, lnClassHere, lnTypeHere);
        return false;
    }
    const QString ldInst = extRef->attribute(QStringLiteral("ldInst"));
    XmlObject *ldevice = m_iedIndexes.value(ied).ldevices.value(ldInst);
    if (!ldevice) {
        detail = QObject::tr("ExtRef's ldInst = %1 invalid reference! (AccessPoint name = %2, "
                             "LDevice inst = %3, LN lnClass = %4 lnType = %5)")
                     .arg(ldInst, apName, ldInstHere, lnClassHere, lnTypeHere);
        return false;
    }
    const QString lnClass = extRef->attribute(kLnClass);
    const QString lnInst = extRef->attribute(QStringLiteral("lnInst"));
    const QString prefix = extRef->attribute(kPrefix);
    XmlObject *ln = findLogicalNode(ldevice, lnClass, lnInst, prefix);
    if (!ln) {
        detail = QObject::tr("ExtRef's lnClass = %1,lnInst = %2,prefix = %3 invalid reference! "
                             "(AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType "
                             "= %7)")
                     .arg(lnClass, lnInst, prefix, apName, ldInstHere, lnClassHere, lnTypeHere);
        return false;
    }
    QString doType;
    QString text;
    bool ok = true;
    if (!extRef->attribute(QStringLiteral("doName")).isEmpty())
        ok = semanticExtRefDoName(extRef, ln, doType, text);
    if (ok && !extRef->attribute(QStringLiteral("daName")).isEmpty())
        ok = semanticExtRefDaName(extRef, doType, text);
    if (ok)
        return true;
    detail = QObject::tr("%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = "
                         "%5)")
                 .arg(text, apName, ldInstHere, lnClassHere, lnTypeHere);
    return false;
}

bool XmlCheck::semanticFcdaDoName(XmlObject *fcda, XmlObject *ln, QString &doType,
                                  QString &detail)
{
    // false marks an FCDA, for the wording of the message only.
    return resolveDoName(fcda, ln, doType, detail, false);
}

bool XmlCheck::semanticExtRefDoName(XmlObject *extRef, XmlObject *ln, QString &doType,
                                    QString &detail)
{
    // true marks an ExtRef, for the wording of the message only.
    return resolveDoName(extRef, ln, doType, detail, true);
}

bool XmlCheck::semanticFcdaDaName(XmlObject *fcda, const QString &doType, QString &detail)
{
    return resolveDaName(fcda, doType, detail, false);
}

bool XmlCheck::semanticExtRefDaName(XmlObject *extRef, const QString &doType, QString &detail)
{
    return resolveDaName(extRef, doType, detail, true);
}

// Example: doName "A.phsA" on an LN of type T with class MMXU. "A" must be a child of LNodeType
// (T, MMXU); its type, a DOType id, becomes the current type. "phsA" must then be a child of that
// DOType with a non-empty type, which replaces it. doType receives the final type for the daName
// check. split always returns at least one part, so parts.first() is defined.
bool XmlCheck::resolveDoName(XmlObject *element, XmlObject *ln, QString &doType, QString &detail,
                             bool isExtRef)
{
    if (!element || !ln)
        return false;
    const QString doName = element->attribute(QStringLiteral("doName"));
    // "Pos..x" has an empty middle part; a trailing full stop adds an empty last one.
    const QStringList parts = doName.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    QString type = m_lnodeTypeChild.value(
        key(ln->attribute(kLnType), ln->attribute(kLnClass), parts.first()));
    if (type.isEmpty()) {
        detail = isExtRef ? QObject::tr("ExtRef's doName = %1 invalid reference!").arg(doName)
                          : QObject::tr("FCDA's doName = %1 invalid reference!").arg(doName);
        return false;
    }
    // Each further part steps one DOType deeper; a miss names the failing part in detail.
    for (int i = 1; i < parts.size(); ++i) {
        if (!findDoTypeChild(parts.at(i), type)) {
            detail = isExtRef
                         ? QObject::tr("ExtRef's doName = %1's SDO = %2 invalid reference!")
                               .arg(doName, parts.at(i))
                         : QObject::tr("FCDA's doName = %1's SDO = %2 invalid reference!")
                               .arg(doName, parts.at(i));
            return false;
        }
    }
    doType = type;
    return true;
}

// Example: an FCDA with daName "mag.f", fc "MX" and DO type D. "mag" is looked up under key(D,
// "mag", "MX"); with one part, existence alone is enough. With more parts the first must carry a
// non-empty type, a DAType id, and "f" must then be a child of that DAType. An ExtRef skips the fc
// part of the key.
bool XmlCheck::resolveDaName(XmlObject *element, const QString &doType, QString &detail,
                             bool isExtRef)
{
    if (!element)
        return false;
    const QString daName = element->attribute(QStringLiteral("daName"));
    const QString fc = element->attribute(kFc);
    const QStringList parts = daName.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // An ExtRef names its attribute without a functional constraint.
    const QHash<QString, QString> &daOfDo = isExtRef ? m_doTypeChild : m_doTypeChildByFc;
    // The key has the same shape as the map chosen on the line above it: two parts for ExtRef,
    // three with fc for FCDA.
    const QString daKey = isExtRef ? key(doType, parts.first()) : key(doType, parts.first(), fc);
    const auto found = daOfDo.constFind(daKey);
    if (parts.size() == 1) {
        if (found != daOfDo.constEnd())
            return true;
        detail = isExtRef ? QObject::tr("ExtRef's daName = %1 invalid reference!").arg(daName)
                          : QObject::tr("FCDA's daName = %1 invalid reference!").arg(daName);
        return false;
    }
    // With more parts to follow, the first DA must have a type to step into.
    QString type = found != daOfDo.constEnd() ? found.value() : QString();
    if (type.isEmpty()) {
        detail = isExtRef ? QObject::tr("ExtRef's daName = %1's DA name = %2 fc = %3 type = %4 "
                                        "invalid reference!")
                                .arg(daName, parts.first(), fc, doType)
                          : QObject::tr("FCDA's daName = %1's DA name = %2 fc = %3 type = %4 "
                                        "invalid reference!")
                                .arg(daName, parts.first(), fc, doType);
        return false;
    }
    // findDaTypeChild replaces type at each step, so each part is looked up in the DAType reached
    // by the part before it.
    for (int i = 1; i < parts.size(); ++i) {
        if (!findDaTypeChild(parts.at(i), type)) {
            detail = isExtRef
                         ? QObject::tr("ExtRef's daName = %1's BDA = %2 invalid reference!")
                               .arg(daName, parts.at(i))
                         : QObject::tr("FCDA's daName = %1's BDA = %2 invalid reference!")
                               .arg(daName, parts.at(i));
            return false;
        }
    }
    return true;
}

// type goes in as the current DOType id and, on success, comes out as the child's type; a child
// with an empty type counts as missing here.
bool XmlCheck::findDoTypeChild(const QString &name, QString &type) const
{
    const auto it = m_doTypeChild.constFind(key(type, name));
    if (it == m_doTypeChild.constEnd() || it.value().isEmpty())
        return false;
    type = it.value();
    return true;
}

// type goes in as the current DAType id and comes out as the child's type.
bool XmlCheck::findDaTypeChild(const QString &name, QString &type) const
{
    const auto it = m_daTypeChild.constFind(key(type, name));
    if (it == m_daTypeChild.constEnd())
        return false;
    type = it.value(); // may be empty: a basic type ends the path
    return true;
}

// The DOI's name must be a key in the child index of the LNodeType its parent LN refers to, found
// under "lnType/lnClass". A DOI with no parent reads empty attributes, and its lookup finds
// nothing.
bool XmlCheck::semanticDOI(XmlObject *doi, QString &detail)
{
    if (!doi)
        return true;
    const XmlObject *ln = doi->parent;
    const XmlObject *lnodeType = m_lnodeTypeHash.value(attr(ln, kLnType) + QLatin1Char('/')
                                                       + attr(ln, kLnClass));
    if (lnodeType && lnodeType->index.contains(doi->attribute(kName)))
        return true;
    detail = QObject::tr("DOI name = %1 invalid reference.").arg(doi->attribute(kName));
    return false;
}

// path receives the DOI and SDI names that resolved above the element, for the message.
bool XmlCheck::semanticSDI(XmlObject *element, QString &detail, QString &path)
{
    if (!element || resolveSdi(element, &path))
        return true;
    detail = QObject::tr("%1 name = %2 invalid reference")
                 .arg(element->name, element->attribute(kName));
    return false;
}

// Resolves the chain from the top down. The DOI sets the current type to its DO's type; each SDI
// or DAI is then tried as a child of the DOType bearing the current type, and next as a child of
// the DAType bearing the type as it stands after that first try, so a chain may step through SDOs
// and then through BDAs. Success means the element itself was found in either.
bool XmlCheck::resolveSdi(const XmlObject *element, QString *path)
{
    // Up to 16 levels are held without a heap allocation; deeper chains still work.
    QVarLengthArray<const XmlObject *, 16> chain; // element first, its DOI (or the root) last
    // Stops at the first DOI above the element; without one the chain runs to the root.
    for (const XmlObject *p = element; p; p = p->parent) {
        chain.append(p);
        if (p != element && p->name == QLatin1String("DOI"))
            break;
    }
    QString type;
    bool found = false;
    for (int i = chain.size() - 1; i >= 0; --i) {
        const XmlObject *node = chain.at(i);
        const bool self = i == 0;
        if (!self && node->name == QLatin1String("DOI")) {
            // The SDIs and DAIs of one DOI come one after another in the walk.
            if (node != m_sdiDoi) {
                const XmlObject *ln = node->parent;
                const XmlObject *lnodeType = m_lnodeTypeHash.value(
                    attr(ln, kLnType) + QLatin1Char('/') + attr(ln, kLnClass));
                const XmlObject *child =
                    lnodeType ? lnodeType->index.value(node->attribute(kName)) : nullptr;
                m_sdiDoi = node;
                m_sdiDoiFound = child;
                m_sdiDoiType = child ? child->attribute(kType) : QString();
            }
            // When the DOI is not in its template, type stays empty, and the lookups below it find
            // nothing.
            if (m_sdiDoiFound) {
                type = m_sdiDoiType;
                if (path)
                    *path += QObject::tr("DOI name = %1 ").arg(node->attribute(kName));
            }
        } else if (node->name == QLatin1String("SDI") || node->name == QLatin1String("DAI")) {
            const QString name = node->attribute(kName);
            // A miss in both lookups keeps the current type, so the next name is looked up in the
            // same type.
            const XmlObject *doType = m_doTypeHash.value(type);
            const XmlObject *child = doType ? doType->index.value(name) : nullptr;
            if (child) {
                type = child->attribute(kType);
                // The element found as a DOType child is remembered; the DAType try below may
                // still return true first.
                if (self)
                    found = true;
                else if (path)
                    *path += QObject::tr("%1 name = %2 ").arg(node->name, name);
            }
            const XmlObject *daType = m_daTypeHash.value(type);
            child = daType ? daType->index.value(name) : nullptr;
            if (child) {
                type = child->attribute(kType);
                if (self)
                    return true;
                if (path)
                    *path += QObject::tr("%1 name = %2 ").arg(node->name, name);
            }
        }
    }
    // Only the element itself counts: resolved intermediates alone give false.
    return found;
}

// ---------------------------------------------------------------------------
// Lookups built once per run

void XmlCheck::prepareTemplateLookups()
{
    // Flattens the template children into hashes keyed with key(), so each reference check in the
    // rules is a single hash lookup instead of a search through definitions.
    XmlSchema *schema = XmlSchema::instance();
    m_lnodeTypeKeys.clear();
    m_lnodeTypeChild.clear();
    m_doTypeChild.clear();
    m_doTypeChildByFc.clear();
    m_daTypeChild.clear();
    // List order is document order, so later children overwrite: the last match wins.
    const QList<XmlObject *> lnodeTypes = schema->lnodeTypes();
    for (const XmlObject *lnodeType : lnodeTypes) {
        const QString id = lnodeType->attribute(kId);
        const QString lnClass = lnodeType->attribute(kLnClass);
        // Keyed by id and lnClass together, so two LNodeTypes with the same id but different
        // lnClass are both known.
        m_lnodeTypeKeys.insert(key(id, lnClass));
        for (const XmlObject *child : lnodeType->children)
            m_lnodeTypeChild.insert(key(id, lnClass, child->attribute(kName)),
                                    child->attribute(kType));
    }
    const QList<XmlObject *> doTypes = schema->doTypes();
    for (const XmlObject *doType : doTypes) {
        const QString id = doType->attribute(kId);
        for (const XmlObject *child : doType->children) {
            const QString name = child->attribute(kName);
            const QString type = child->attribute(kType);
            // Every DOType child goes into both maps: the plain one serves SDO steps and ExtRef
            // attributes, the fc one serves FCDA attributes, with an empty fc for children that
            // have none.
            m_doTypeChild.insert(key(id, name), type);
            m_doTypeChildByFc.insert(key(id, name, child->attribute(kFc)), type);
        }
    }
    const QList<XmlObject *> daTypes = schema->daTypes();
    for (const XmlObject *daType : daTypes) {
        const QString id = daType->attribute(kId);
        for (const XmlObject *child : daType->children)
            m_daTypeChild.insert(key(id, child->attribute(kName)), child->attribute(kType));
    }
    // The DOI and SDI rules read each definition's child index through these hashes.
    m_lnodeTypeHash = schema->lnodeTypeHash();
    m_doTypeHash = schema->doTypeHash();
    m_daTypeHash = schema->daTypeHash();
}

// Only caches that hold document elements are cleared; the template lookups are rebuilt by
// prepareTemplateLookups instead.
void XmlCheck::clearRunCaches()
{
    m_iedsByName.clear();
    m_iedIndexes.clear();
    m_ldeviceIndexes.clear();
    m_siblingIeds.clear();
    m_sdiDoi = nullptr;
}

void XmlCheck::indexDocument(XmlObject *element)
{
    // One pre-order pass; the first element of a key wins, as a descendant
    // search from the enclosing SCL, IED or LDevice would find it. The stacks
    // hold the enclosing elements of each kind (one deep in schema-valid files).
    const QString &tag = element->name;
    // Records which stack got a push, so exactly that one is popped once the children are done.
    int pushed = 0;
    if (tag == QLatin1String("IED")) {
        const QString name = element->attribute(kName);
        // Entered in every enclosing SCL, not only the nearest.
        for (XmlObject *scl : m_sclStack) {
            QHash<QString, XmlObject *> &ieds = m_iedsByName[scl];
            if (!ieds.contains(name))
                ieds.insert(name, element);
        }
        m_iedStack.push_back(element);
        pushed = 1;
    } else if (tag == QLatin1String("AccessPoint")) {
        const QString name = element->attribute(kName);
        for (XmlObject *ied : m_iedStack) {
            QHash<QString, XmlObject *> &aps = m_iedIndexes[ied].accessPoints;
            if (!aps.contains(name))
                aps.insert(name, element);
        }
    } else if (tag == QLatin1String("LDevice")) {
        const QString inst = element->attribute(kInst);
        for (XmlObject *ied : m_iedStack) {
            QHash<QString, XmlObject *> &lds = m_iedIndexes[ied].ldevices;
            if (!lds.contains(inst))
                lds.insert(inst, element);
        }
        m_ldeviceStack.push_back(element);
        pushed = 2;
    } else if (tag == QLatin1String("LN0") || tag == QLatin1String("LN")) {
        // "LN0" has three characters and "LN" two, so the size tells them apart.
        const bool isLn0 = tag.size() == 3;
        // Same order of parts as findLogicalNode builds, so lookups match.
        const QString lnKey = key(element->attribute(kLnClass), element->attribute(kInst),
                                  element->attribute(kPrefix));
        for (XmlObject *ldevice : m_ldeviceStack) {
            LDeviceIndex &index = m_ldeviceIndexes[ldevice];
            QHash<QString, XmlObject *> &target = isLn0 ? index.ln0 : index.ln;
            if (!target.contains(lnKey))
                target.insert(lnKey, element);
        }
    } else if (tag == QLatin1String("SCL")) {
        m_sclStack.push_back(element);
        pushed = 3;
    }
    // The children are indexed while this element is still on its stack, so they register with it.
    for (XmlObject *child : qAsConst(element->children))
        indexDocument(child);
    if (pushed == 1)
        m_iedStack.pop_back();
    else if (pushed == 2)
        m_ldeviceStack.pop_back();
    else if (pushed == 3)
        m_sclStack.pop_back();
}

XmlObject *XmlCheck::iedByName(XmlObject *scl, const QString &name) const
{
    // An SCL without entries yields an empty hash, so the result is null.
    return m_iedsByName.value(scl).value(name);
}

XmlObject *XmlCheck::findLogicalNode(XmlObject *ldevice, const QString &lnClass,
                                     const QString &lnInst, const QString &prefix) const
{
    const auto it = m_ldeviceIndexes.constFind(ldevice);
    if (it == m_ldeviceIndexes.constEnd())
        return nullptr;
    const QString lnKey = key(lnClass, lnInst, prefix);
    // An LN0 is preferred over an LN with the same key.
    if (XmlObject *ln0 = it->ln0.value(lnKey))
        return ln0;
    return it->ln.value(lnKey);
}

// ---------------------------------------------------------------------------
// DataTypeTemplates check

bool XmlCheck::checkTemplate(QList<XmlObject *> &roots)
{
    templateOk = true;
    // The index describes the document as opened; after edits, pastes or an
    // import it would resolve deleted types and miss added ones.
    XmlSchema::instance()->rebuildTemplateIndex(roots);
    // Built only from IEDs directly under SCL roots; an LNodeType counts as used when some LN or
    // LN0 there refers to its id and lnClass.
    logicalNodeIndex.clear();
    for (XmlObject *root : qAsConst(roots)) {
        if (!root || root->name != QLatin1String("SCL"))
            continue;
        for (XmlObject *child : qAsConst(root->children)) {
            if (child->name == QLatin1String("IED"))
                indexLogicalNodes(child);
        }
    }

    XmlSchema *schema = XmlSchema::instance();
    // For each definition of one kind: kept when used; otherwise reported, dropped from the schema
    // index, and detached from the document.
    const auto removeUnused = [this](const QString &kind, const QList<XmlObject *> &definitions,
                                     bool (XmlCheck::*isUsed)(XmlObject *),
                                     void (XmlSchema::*removeFromIndex)(XmlObject *)) {
        logWarning(QObject::tr("[DataTypeTemplates check]Check %1 ......").arg(kind));
        for (XmlObject *definition : definitions) {
            if ((this->*isUsed)(definition))
                continue;
            templateOk = false;
            logWarning(QObject::tr("[DataTypeTemplates check]%1 id = %2 unused, this %1 will be "
                                   "deleted.")
                           .arg(kind, definition->attribute(kId)));
            (XmlSchema::instance()->*removeFromIndex)(definition);
            // Dropped from the schema index on the line before, so the usage sets of the next
            // kinds are computed without it.
            removeFromDocument(definition);
        }
    };

    // Each kind's usage is decided over the definitions left by the kinds
    // before it, so whole unused chains go in one run.
    removeUnused(QStringLiteral("LNodeType"), schema->lnodeTypes(), &XmlCheck::isLNodeTypeUsed,
                 &XmlSchema::removeLNodeType);
    // Computed once, after the LNodeTypes were removed, so a DOType reached only from removed
    // LNodeTypes goes as well. m_usageReady makes isDOTypeUsed read this set instead of
    // recomputing it per definition.
    m_usedDoTypeIds = usedDoTypeIds();
    m_usageReady = true;
    removeUnused(QStringLiteral("DOType"), schema->doTypes(), &XmlCheck::isDOTypeUsed,
                 &XmlSchema::removeDOType);
    // Computed after the DOTypes were removed, for the same reason.
    m_usedDaTypeIds = usedDaTypeIds();
    removeUnused(QStringLiteral("DAType"), schema->daTypes(), &XmlCheck::isDATypeUsed,
                 &XmlSchema::removeDAType);
    // Computed after the DATypes were removed, so enum references in removed definitions no longer
    // count.
    m_usedEnumTypeIds = usedEnumTypeIds();
    removeUnused(QStringLiteral("EnumType"), schema->enumTypes(), &XmlCheck::isEnumTypeUsed,
                 &XmlSchema::removeEnumType);
    // Reset, so isDOTypeUsed and its siblings recompute from the schema when called outside a
    // template check.
    m_usageReady = false;
    return templateOk;
}

bool XmlCheck::isLNodeTypeUsed(XmlObject *lnodeType)
{
    // Same "id/lnClass" form as indexLogicalNodes writes.
    return lnodeType
           && logicalNodeIndex.contains(lnodeType->attribute(kId) + QLatin1Char('/')
                                        + lnodeType->attribute(kLnClass));
}

bool XmlCheck::isDOTypeUsed(XmlObject *doType)
{
    if (!doType)
        return false;
    const QString id = doType->attribute(kId);
    return m_usageReady ? m_usedDoTypeIds.contains(id) : usedDoTypeIds().contains(id);
}

bool XmlCheck::isDATypeUsed(XmlObject *daType)
{
    if (!daType)
        return false;
    const QString id = daType->attribute(kId);
    return m_usageReady ? m_usedDaTypeIds.contains(id) : usedDaTypeIds().contains(id);
}

bool XmlCheck::isEnumTypeUsed(XmlObject *enumType)
{
    if (!enumType)
        return false;
    const QString id = enumType->attribute(kId);
    return m_usageReady ? m_usedEnumTypeIds.contains(id) : usedEnumTypeIds().contains(id);
}

namespace {

// Ids reachable from the keys in `reached` through the child indexes of the
// definitions bearing them. A definition counts as used when its id is
// reached; definitions that only refer to each other reach nothing.
QSet<QString> closeOver(QSet<QString> reached, const QList<XmlObject *> &definitions)
{
    // A multi-hash, since several definitions may share an id; each of them contributes its index
    // keys.
    QMultiHash<QString, const XmlObject *> byId;
    for (const XmlObject *definition : definitions)
        byId.insert(definition->attribute(kId), definition);
    // Example: reached {A}; definitions with id A whose index has keys B and C add both, then
    // definitions with id B are followed. Each key is added to reached as it is queued, so it is
    // queued once and cycles end.
    QList<QString> pending = reached.values();
    while (!pending.isEmpty()) {
        const QString id = pending.takeLast();
        for (auto it = byId.constFind(id); it != byId.constEnd() && it.key() == id; ++it) {
            for (auto k = it.value()->index.keyBegin(); k != it.value()->index.keyEnd(); ++k) {
                if (!reached.contains(*k)) {
                    reached.insert(*k);
                    pending.append(*k);
                }
            }
        }
    }
    return reached;
}

QSet<QString> indexKeys(const QList<XmlObject *> &definitions)
{
    // The union of the index keys of every definition, the starting set for closeOver.
    QSet<QString> keys;
    for (const XmlObject *definition : definitions) {
        for (auto k = definition->index.keyBegin(); k != definition->index.keyEnd(); ++k)
            keys.insert(*k);
    }
    return keys;
}

} // namespace

QSet<QString> XmlCheck::usedDoTypeIds() const
{
    XmlSchema *schema = XmlSchema::instance();
    // DOType ids reached from the LNodeTypes' index keys, then through the DOTypes' own indexes
    // for nested ones.
    return closeOver(indexKeys(schema->lnodeTypes()), schema->doTypes());
}

QSet<QString> XmlCheck::usedDaTypeIds() const
{
    XmlSchema *schema = XmlSchema::instance();
    // DAType ids reached from the DOTypes' index keys, then through the DATypes' own indexes for
    // nested ones.
    return closeOver(indexKeys(schema->doTypes()), schema->daTypes());
}

// An EnumType counts as used when a child of any DOType or DAType with bType "Enum" names its id
// in its type attribute.
QSet<QString> XmlCheck::usedEnumTypeIds() const
{
    XmlSchema *schema = XmlSchema::instance();
    QSet<QString> ids;
    const QList<XmlObject *> owners = schema->doTypes() + schema->daTypes();
    for (const XmlObject *owner : owners) {
        for (const XmlObject *child : owner->children) {
            if (child->attribute(QStringLiteral("bType")) == QLatin1String("Enum"))
                ids.insert(child->attribute(kType));
        }
    }
    return ids;
}

// Detaches element from its parent and hands it to m_removed, so the node is still reachable
// through removedDefinitions until releaseRemoved.
bool XmlCheck::removeFromDocument(XmlObject *element)
{
    const QString tag = element ? element->name : QString();
    const QString id = attr(element, kId);
    XmlObject *parent = element ? element->parent : nullptr;
    // Fails for a null element, one without parent, or one missing from its parent's children; a
    // failure is only logged and leaves templateOk as it is. removeOne takes the first occurrence.
    if (!parent || !parent->children.removeOne(element)) {
        logDebug(QStringLiteral("%1 = %2 delete failed.").arg(tag, id));
        return false;
    }
    // Cleared, so upward walks from the removed node stop at it.
    element->parent = nullptr;
    m_removed.emplace_back(element);
    logDebug(QStringLiteral("Modify record: %1 = %2 deleted successfully.").arg(tag, id));
    return true;
}

void XmlCheck::releaseRemoved()
{
    // After this, removedDefinitions returns an empty set.
    m_removed.clear();
}

QSet<const XmlObject *> XmlCheck::removedDefinitions() const
{
    // A set, so a caller can test a node pointer for membership in one lookup.
    QSet<const XmlObject *> out;
    out.reserve(int(m_removed.size()));
    for (const auto &definition : m_removed)
        out.insert(definition.get());
    return out;
}
