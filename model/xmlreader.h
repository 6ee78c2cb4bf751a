#pragma once

#include <QList>
#include <QString>

class QProgressDialog;
class XmlObject;

// Reads an SCL file into a list of root nodes and writes such a list back in a
// fixed layout (two-space indentation, attributes sorted by name, empty ones left
// out). Static operations only; GUI thread only.
class XmlReader
{
public:
    XmlReader() = delete;

    // Roots in document order; the caller owns them. Empty when the file cannot be
    // opened or is not well-formed (the critical message names line and column).
    // progress: range set by the caller to the file's line count; may be null.
    static QList<XmlObject *> load(const QString &path, QProgressDialog *progress);

    // Writes through a temporary file that replaces path only when every byte is
    // written; on any failure logs a critical message, returns false and leaves the
    // previous file as it was. Renumbers every element's line.
    // progress: range set by the caller to count(roots); may be null.
    static bool save(const QString &path, const QList<XmlObject *> &roots,
                     QProgressDialog *progress);

    // Elements in all trees, each root and each descendant once.
    static int count(const QList<XmlObject *> &roots);
    static int countNodes(XmlObject *node);

    // Appends element and its subtree at the given depth in the layout of save (which
    // composes the same text straight in UTF-8); renumbers lines from the counters
    // the last save left.
    static void writeElement(QString &out, XmlObject *element, int depth,
                             QProgressDialog *progress);

    // Elements nested deeper than this are refused as malformed: every tree walk in
    // the editor is recursive, and no SCL file comes anywhere near it.
    static constexpr int MaxDepth = 1000;
};
