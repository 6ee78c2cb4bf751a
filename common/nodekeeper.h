#pragma once

#include <QList>

class XmlObject;

// Keeps the elements that edits unlink from the document (context-menu Cut and
// Delete, the editors' Delete). Indexes, editor cells and the attribute panel may
// still point at them, so they are freed only when the document is closed or at
// exit. One process-wide keeper; it owns what it keeps.
class NodeKeeper
{
public:
    static NodeKeeper *instance();
    ~NodeKeeper(); // frees every kept node

    NodeKeeper(const NodeKeeper &) = delete;
    NodeKeeper &operator=(const NodeKeeper &) = delete;

    // Takes ownership of node, which its caller has already unlinked from its parent's
    // children. Keeping the same node twice keeps it once; null is ignored.
    void keep(XmlObject *node);
    bool holds(const XmlObject *node) const;
    int size() const { return nodes.size(); }
    // Frees every kept node. Call only when nothing refers to them any more.
    void release();

    // Whether node still hangs below one of roots (a root counts as inside).
    static bool isInDocument(const XmlObject *node, const QList<XmlObject *> &roots);

private:
    NodeKeeper() = default;
    QList<XmlObject *> nodes; // owned
};
