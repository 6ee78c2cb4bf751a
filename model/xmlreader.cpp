#include "xmlreader.h"

#include "xmlobject.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProgressDialog>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString sclNamespace = QStringLiteral("http://www.iec.ch/61850/2003/SCL");
const QString xsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kvqNamespace = QStringLiteral("http://www.morwick.com/SCL/kvq");

// XML 1.0 name characters. QXmlStreamReader lets through names such as "p:0x",
// "a:b:c" or ones holding control characters; written without their prefix they
// would make the saved file unreadable, so the reader refuses them.
bool isNameStartChar(uint c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'
           || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
           || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF)
           || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
           || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(uint c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// A name without a colon (an NCName), as every tag and key is written.
bool isLocalName(const QStringRef &name)
{
    const int n = name.size();
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        uint c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && name.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(ushort(c), name.at(++i).unicode());
        if (i == 0 ? !isNameStartChar(c) : !isNameChar(c))
            return false;
    }
    return true;
}

// Moves a progress dialog only when the shown value would visibly change: a modal
// QProgressDialog processes events in every setValue, which per token or per
// element would cost more than the parsing itself.
class ProgressThrottle
{
public:
    void reset(QProgressDialog *progress)
    {
        m_progress = progress;
        m_calls = 0;
        m_next = 0;
        m_pending = false;
        if (!progress)
            return;
        const qint64 range = qint64(progress->maximum()) - progress->minimum();
        m_step = int(qBound<qint64>(1, range / 200, INT_MAX));
        // An empty range shows a busy indicator: no value is visible, only keep the
        // window alive.
        m_next = range > 0 ? progress->minimum() : std::numeric_limits<qint64>::max();
        m_clock.start();
    }

    void setValue(int value)
    {
        if (!m_progress)
            return;
        m_last = value;
        m_pending = true;
        // The clock is read only every few hundred calls; it keeps the window alive
        // on ranges that are too coarse (a line count of a file written on one line).
        if (value < m_next && (++m_calls & 255) != 0)
            return;
        if (value < m_next && m_clock.elapsed() < 50)
            return;
        m_progress->setValue(value);
        m_pending = false;
        if (m_next != std::numeric_limits<qint64>::max())
            m_next = qint64(value) + m_step;
        m_clock.restart();
    }

    // writeElement may be called outside save, with another dialog or none.
    void follow(QProgressDialog *progress)
    {
        if (progress != m_progress)
            reset(progress);
    }

    // The last value asked for, so the dialog ends where an unthrottled one would.
    void flush()
    {
        if (m_progress && m_pending)
            m_progress->setValue(m_last);
        m_pending = false;
    }

private:
    QProgressDialog *m_progress = nullptr;
    QElapsedTimer m_clock;
    int m_step = 1;
    qint64 m_next = 0;
    int m_last = 0;
    unsigned m_calls = 0;
    bool m_pending = false; // m_last not shown yet
};

// Doubles an open-addressing table of slots with fields used and hash (linear probing).
template <typename Slot>
void growTable(std::vector<Slot> &table)
{
    std::vector<Slot> old(table.size() * 2);
    old.swap(table);
    const size_t mask = table.size() - 1;
    for (Slot &slot : old) {
        if (!slot.used)
            continue;
        size_t i = slot.hash & mask;
        while (table[i].used)
            i = (i + 1) & mask;
        table[i] = std::move(slot);
    }
}

// Shares one QString per distinct tag, key and short value of a file: a large SCD
// repeats a few hundred names and short values (types, functional constraints,
// booleans) millions of times, and a shared string costs a reference count instead
// of an allocation. Longer values are mostly unique (descriptions, addresses) and
// are not pooled. Open addressing, so an entry costs no allocation of its own.
class StringPool
{
public:
    static constexpr int MaxPooledLength = 16;

    StringPool() { m_slots.resize(1024); }

    // A value: shared when short, else copied; never null.
    QString get(const QStringRef &ref)
    {
        if (ref.isEmpty())
            return m_empty;
        if (ref.size() > MaxPooledLength)
            return copy(ref);
        return slot(ref).text;
    }

    // A tag or key, always shared; null when it is not a valid local name (checked
    // once per distinct name).
    QString name(const QStringRef &ref)
    {
        if (ref.isEmpty())
            return QString();
        const Slot &s = slot(ref);
        return s.validName ? s.text : QString();
    }

private:
    // Never QStringRef::toString(): for a reference that spans the reader's whole
    // text buffer it shares that buffer, and the node would keep its full capacity.
    static QString copy(const QStringRef &ref) { return QString(ref.constData(), ref.size()); }

    struct Slot
    {
        QString text;
        uint hash = 0;
        bool used = false;
        bool validName = false;
    };

    Slot &slot(const QStringRef &ref)
    {
        const uint h = qHash(ref);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot &s = m_slots[i];
            if (s.used && s.hash == h && s.text == ref)
                return s;
            if (s.used)
                continue;
            s.text = copy(ref);
            s.hash = h;
            s.used = true;
            s.validName = isLocalName(ref);
            if (++m_used * 2 <= m_slots.size())
                return s;
            const QString text = s.text;
            growTable(m_slots);
            return slot(QStringRef(&text));
        }
    }

    std::vector<Slot> m_slots; // size a power of two, at most half used
    size_t m_used = 0;
    const QString m_empty = QStringLiteral("");
};

using AttributeList = std::vector<std::pair<QString, QString>>;

// Shares one attribute map among elements with equal attributes: a large SCD
// repeats the same small maps (<DAI name="q"/>, <Val>false</Val>, the data set
// members of every IED) hundreds of thousands of times. QMap is implicitly shared,
// so an edit of one element detaches that element's copy only. Maps holding a value
// the string pool does not share (long, mostly unique ones) are built, not pooled.
class AttributePool
{
public:
    AttributePool() { m_slots.resize(1024); }

    // The map of the attributes; list in document order (a later key wins, as with
    // QMap::insert), emptied on return.
    QMap<QString, QString> take(AttributeList &list)
    {
        QMap<QString, QString> map;
        if (list.empty())
            return map;
        normalize(list);
        bool poolable = true;
        uint h = uint(list.size());
        for (const auto &a : list) {
            poolable = poolable && a.second.size() <= StringPool::MaxPooledLength;
            h = h * 31u + qHash(quintptr(a.first.constData()));
            h = h * 31u + qHash(quintptr(a.second.constData()));
        }
        if (!poolable) {
            build(list, map);
            list.clear();
            return map;
        }
        const size_t mask = m_slots.size() - 1;
        size_t i = h & mask;
        for (;; i = (i + 1) & mask) {
            const Slot &s = m_slots[i];
            if (!s.used)
                break;
            if (s.hash == h && equal(s.map, list)) {
                list.clear();
                return s.map;
            }
        }
        build(list, map);
        list.clear();
        if (m_used < MaxEntries) {
            Slot &s = m_slots[i];
            s.map = map;
            s.hash = h;
            s.used = true;
            if (++m_used * 2 > m_slots.size())
                growTable(m_slots);
        }
        return map;
    }

private:
    // Bounds the pool on files of mostly distinct maps; the table stays a few MB.
    static constexpr size_t MaxEntries = 1 << 16;

    struct Slot
    {
        QMap<QString, QString> map;
        uint hash = 0;
        bool used = false;
    };

    // Sorted by key with one entry per key (the last), the order and content of the
    // map; elements carry few attributes, so an insertion sort.
    static void normalize(AttributeList &list)
    {
        for (size_t i = 1; i < list.size(); ++i) {
            for (size_t j = i; j > 0 && list[j].first < list[j - 1].first; --j)
                std::swap(list[j], list[j - 1]);
        }
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i + 1 < list.size() && list[i + 1].first == list[i].first)
                continue;
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
        list.resize(kept);
    }

    static void build(const AttributeList &list, QMap<QString, QString> &map)
    {
        for (const auto &a : list)
            map.insert(map.cend(), a.first, a.second);
    }

    static bool same(const QString &a, const QString &b)
    {
        return a.constData() == b.constData() || a == b;
    }

    static bool equal(const QMap<QString, QString> &map, const AttributeList &list)
    {
        if (size_t(map.size()) != list.size())
            return false;
        auto it = map.cbegin();
        for (const auto &a : list) {
            if (!same(it.key(), a.first) || !same(it.value(), a.second))
                return false;
            ++it;
        }
        return true;
    }

    std::vector<Slot> m_slots; // size a power of two, at most half used
    size_t m_used = 0;
};

// An element between its start and end tag. Its children and attributes are
// gathered here and handed over at the end tag: the child list is allocated once at
// its final size, and the attribute map may be shared with an equal one.
struct OpenElement
{
    XmlObject *node = nullptr;
    std::vector<XmlObject *> children; // not yet in node->children; owned here until then
    AttributeList attributes;
    QString value; // the trimmed text, stored as attribute "value"
    bool hasValue = false;
};

// The writer's two outputs, filled through a pointer into space sized exactly
// beforehand: UTF-16 into a QString (writeElement), and UTF-8 bytes into a
// QByteArray (save), which spares the file-sized UTF-16 text and its conversion.
// Both write what escapeXml() returns for values and texts.
struct Utf16Output
{
    using Buffer = QString;
    using Unit = QChar;
    static constexpr qint64 MaxSize = qint64(1) << 29;

    static qint64 length(const QString &text) { return text.size(); }
    static Unit *put(Unit *p, const QString &text)
    {
        return std::copy(text.constBegin(), text.constEnd(), p);
    }
    static Unit *putChar(Unit *p, const QChar *&c, const QChar *) { *p++ = *c; return p; }
    static qint64 charLength(const QChar *&, const QChar *) { return 1; }
};

struct Utf8Output
{
    using Buffer = QByteArray;
    using Unit = char;
    static constexpr qint64 MaxSize = qint64(1) << 30;

    static qint64 length(const QString &text)
    {
        qint64 n = 0;
        const QChar *end = text.constEnd();
        for (const QChar *c = text.constBegin(); c != end; ++c)
            n += charLength(c, end);
        return n;
    }
    static Unit *put(Unit *p, const QString &text)
    {
        const QChar *end = text.constEnd();
        for (const QChar *c = text.constBegin(); c != end; ++c)
            p = putChar(p, c, end);
        return p;
    }
    // One character (a surrogate pair advances c past its second half); a lone
    // surrogate becomes "?", as QString::toUtf8() makes it.
    static qint64 charLength(const QChar *&c, const QChar *end)
    {
        const ushort u = c->unicode();
        if (u < 0x80)
            return 1;
        if (u < 0x800)
            return 2;
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && c + 1 != end && c[1].isLowSurrogate()) {
                ++c;
                return 4;
            }
            return 1;
        }
        return 3;
    }
    static Unit *putChar(Unit *p, const QChar *&c, const QChar *end)
    {
        uint u = c->unicode();
        if (u < 0x80) {
            *p++ = char(u);
            return p;
        }
        if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
            return p;
        }
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && c + 1 != end && c[1].isLowSurrogate()) {
                u = QChar::surrogateToUcs4(ushort(u), (++c)->unicode());
                *p++ = char(0xF0 | (u >> 18));
                *p++ = char(0x80 | ((u >> 12) & 0x3F));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
                return p;
            }
            *p++ = '?';
            return p;
        }
        *p++ = char(0xE0 | (u >> 12));
        *p++ = char(0x80 | ((u >> 6) & 0x3F));
        *p++ = char(0x80 | (u & 0x3F));
        return p;
    }
};

template<typename Out>
typename Out::Unit *putAscii(typename Out::Unit *p, QLatin1String text)
{
    for (const char c : text)
        *p++ = typename Out::Unit(c);
    return p;
}

template<typename Out>
typename Out::Unit *putIndent(typename Out::Unit *p, int depth)
{
    return std::fill_n(p, 2 * depth, typename Out::Unit(' '));
}

// Output length of escapeXml(text).
template<typename Out>
qint64 escapedLength(const QString &text)
{
    qint64 n = 0;
    const QChar *end = text.constEnd();
    for (const QChar *c = text.constBegin(); c != end; ++c) {
        switch (c->unicode()) {
        case '&': n += 5; break;   // &amp;
        case '"': n += 6; break;   // &quot;
        case '<':
        case '>': n += 4; break;   // &lt; &gt;
        default: n += Out::charLength(c, end);
        }
    }
    return n;
}

template<typename Out>
typename Out::Unit *putEscaped(typename Out::Unit *p, const QString &text)
{
    const QChar *end = text.constEnd();
    for (const QChar *c = text.constBegin(); c != end; ++c) {
        switch (c->unicode()) {
        case '&': p = putAscii<Out>(p, QLatin1String("&amp;")); break;
        case '"': p = putAscii<Out>(p, QLatin1String("&quot;")); break;
        case '<': p = putAscii<Out>(p, QLatin1String("&lt;")); break;
        case '>': p = putAscii<Out>(p, QLatin1String("&gt;")); break;
        default: p = Out::putChar(p, c, end);
        }
    }
    return p;
}

struct WriterState
{
    int lines = 0;
    int elements = 0;
    bool overflow = false; // the output outgrew its container; nothing more is written
    ProgressThrottle progress;
};

WriterState &writer()
{
    static WriterState state; // GUI thread only, one save at a time
    return state;
}

// Characters a subtree will take in the output, indentation included, before
// escaping (bytes, for ASCII); save reserves it so the output is built without
// reallocation.
qint64 estimateSize(const XmlObject *element, int depth)
{
    qint64 size = 2 * depth + 2 * element->name.size() + 8;
    for (auto it = element->attributes.constBegin(); it != element->attributes.constEnd(); ++it)
        size += it.key().size() + it.value().size() + 4;
    if (element->children.isEmpty()) {
        size += element->text.size();
    } else {
        size += 2 * depth;
        for (const XmlObject *child : element->children)
            size += estimateSize(child, depth + 1);
    }
    return size;
}

// One element with its subtree; see XmlReader::writeElement.
template<typename Out>
void writeTree(typename Out::Buffer &out, XmlObject *element, int depth)
{
    WriterState &state = writer();
    if (state.overflow)
        return;
    static const QString valueKey = QStringLiteral("value");
    const bool leaf = element->children.isEmpty();
    const qint64 nameSize = Out::length(element->name);

    // Exact size of the start line (and, for a leaf with text, its end tag), so the
    // output goes in through one pointer instead of one append per piece.
    qint64 size = 2 * depth + 1 + nameSize;
    for (auto it = element->attributes.constBegin(); it != element->attributes.constEnd(); ++it) {
        if (!it.value().isEmpty() && it.key() != valueKey)
            size += Out::length(it.key()) + 4 + escapedLength<Out>(it.value());
    }
    const bool withText = leaf && !element->text.isEmpty();
    size += withText ? 1 + escapedLength<Out>(element->text) + 3 + nameSize + 1 : (leaf ? 3 : 2);
    const int at = out.size();
    if (size > Out::MaxSize - at) {
        state.overflow = true;
        return;
    }
    out.resize(at + int(size));
    typename Out::Unit *p = out.data() + at;
    p = putIndent<Out>(p, depth);
    *p++ = '<';
    p = Out::put(p, element->name);
    for (auto it = element->attributes.constBegin(); it != element->attributes.constEnd(); ++it) {
        if (it.value().isEmpty() || it.key() == valueKey)
            continue;
        *p++ = ' ';
        p = Out::put(p, it.key());
        p = putAscii<Out>(p, QLatin1String("=\""));
        p = putEscaped<Out>(p, it.value());
        *p++ = '"';
    }
    if (withText) {
        *p++ = '>';
        p = putEscaped<Out>(p, element->text);
        p = putAscii<Out>(p, QLatin1String("</"));
        p = Out::put(p, element->name);
        p = putAscii<Out>(p, QLatin1String(">\n"));
    } else {
        p = putAscii<Out>(p, leaf ? QLatin1String("/>\n") : QLatin1String(">\n"));
    }
    Q_ASSERT(p == out.constData() + out.size());
    element->line = ++state.lines;

    if (!leaf) {
        for (XmlObject *child : element->children)
            writeTree<Out>(out, child, depth + 1);
        const qint64 endSize = 2 * depth + 3 + nameSize + 1;
        const int end = out.size();
        if (endSize > Out::MaxSize - end) {
            state.overflow = true;
            return;
        }
        out.resize(end + int(endSize));
        typename Out::Unit *q = putIndent<Out>(out.data() + end, depth);
        q = putAscii<Out>(q, QLatin1String("</"));
        q = Out::put(q, element->name);
        putAscii<Out>(q, QLatin1String(">\n"));
        ++state.lines;
    }
    ++state.elements;
    state.progress.setValue(state.elements);
}

} // namespace

QList<XmlObject *> XmlReader::load(const QString &path, QProgressDialog *progress)
{
    QList<XmlObject *> roots;
    // No text mode: the XML parser normalises line ends itself, and dropping CR bytes
    // from the raw stream would corrupt a UTF-16 file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QObject::tr("ReadOnly open file %1 failed.").arg(path);
        return roots;
    }

    ProgressThrottle throttle;
    throttle.reset(progress);
    StringPool pool;
    const QString valueKey = QStringLiteral("value");
    const QString sclName = QStringLiteral("SCL");

    AttributePool attributePool;
    std::vector<OpenElement> open; // entries reused across elements
    size_t depth = 0;
    const auto close = [&](OpenElement &e) {
        XmlObject *node = e.node;
        node->children.reserve(int(e.children.size()));
        for (XmlObject *child : e.children)
            node->children.append(child);
        e.children.clear();
        if (e.hasValue)
            e.attributes.emplace_back(valueKey, e.value);
        e.hasValue = false;
        e.value.clear();
        node->attributes = attributePool.take(e.attributes);
        e.node = nullptr;
    };

    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(true);

    while (!reader.atEnd()) {
        throttle.setValue(int(reader.lineNumber()));
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depth >= size_t(MaxDepth)) {
                reader.raiseError(QStringLiteral("Elements nested deeper than %1 levels.")
                                      .arg(MaxDepth));
                break;
            }
            const QString name = pool.name(reader.name());
            if (name.isNull()) {
                reader.raiseError(QStringLiteral("Invalid element name '%1'.")
                                      .arg(reader.qualifiedName()));
                break;
            }
            auto *node = new XmlObject;
            node->parent = depth > 0 ? open[depth - 1].node : nullptr;
            node->name = name;
            node->line = int(reader.lineNumber());
            if (depth > 0)
                open[depth - 1].children.push_back(node);
            else
                roots.append(node);
            if (depth == open.size())
                open.emplace_back();
            OpenElement &e = open[depth++];
            e.node = node;
            if (node->name == sclName) {
                e.attributes.emplace_back(QStringLiteral("xmlns"), sclNamespace);
                e.attributes.emplace_back(QStringLiteral("xmlns:xsi"), xsiNamespace);
                e.attributes.emplace_back(QStringLiteral("xsi:schemaLocation"),
                                          sclNamespace + QStringLiteral(" SCL.xsd"));
                e.attributes.emplace_back(QStringLiteral("xmlns:kvq"), kvqNamespace);
            } else {
                const QXmlStreamAttributes attributes = reader.attributes();
                // A prefixed attribute (another vocabulary's) never replaces the
                // unprefixed one of the same local name. Elements carry few attributes,
                // so a linear scan is cheaper than a set.
                for (int i = 0; i < attributes.size(); ++i) {
                    const QXmlStreamAttribute &a = attributes.at(i);
                    const QStringRef local = a.name();
                    const QString key = pool.name(local);
                    if (key.isNull()) {
                        reader.raiseError(QStringLiteral("Invalid attribute name '%1'.")
                                              .arg(a.qualifiedName()));
                        break;
                    }
                    if (!a.prefix().isEmpty()) {
                        bool shadowed = false;
                        for (int j = 0; j < attributes.size() && !shadowed; ++j)
                            shadowed = j != i && attributes.at(j).prefix().isEmpty()
                                       && attributes.at(j).name() == local;
                        if (shadowed)
                            continue;
                    }
                    e.attributes.emplace_back(key, pool.get(a.value()));
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth > 0)
                close(open[--depth]);
            break;
        case QXmlStreamReader::Characters: {
            if (depth == 0 || reader.isWhitespace())
                break;
            const QStringRef raw = reader.text();
            const QStringRef trimmed = raw.trimmed();
            if (trimmed.isEmpty())
                break;
            OpenElement &e = open[depth - 1];
            e.node->text = pool.get(raw);
            e.value = trimmed.size() == raw.size() ? e.node->text : pool.get(trimmed);
            e.hasValue = true;
            break;
        }
        default:
            break; // declaration, comments, processing instructions, DTD
        }
        if (reader.hasError()) {
            qCritical().noquote() << QStringLiteral("Xml Syntax error at line:%1, column:%2, error: %3.")
                                         .arg(reader.lineNumber())
                                         .arg(reader.columnNumber())
                                         .arg(reader.errorString());
            if (progress)
                progress->cancel();
            // Children not yet handed over are owned by their open parent's entry.
            for (size_t i = 0; i < depth; ++i)
                qDeleteAll(open[i].children);
            qDeleteAll(roots);
            roots.clear();
            return roots;
        }
    }
    while (depth > 0) // the stream reader reports unclosed elements; never leave one half-built
        close(open[--depth]);
    throttle.flush();
    file.close();
    return roots;
}

bool XmlReader::save(const QString &path, const QList<XmlObject *> &roots,
                     QProgressDialog *progress)
{
    qint64 estimate = 40;
    for (const XmlObject *root : roots)
        estimate += estimateSize(root, 0);
    if (estimate >= Utf8Output::MaxSize) {
        qCritical().noquote() << QObject::tr("Save file %1 open operate failed.").arg(path)
                              << "document too large";
        return false;
    }

    WriterState &state = writer();
    state.lines = 0;
    state.elements = 0;
    state.overflow = false;
    state.progress.reset(progress);

    // The same layout as writeElement, composed straight in UTF-8 (no byte-order
    // mark) and written with one write.
    QByteArray bytes;
    bytes.reserve(int(estimate + estimate / 16));
    bytes += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (XmlObject *root : roots)
        writeTree<Utf8Output>(bytes, root, 0);
    state.progress.flush();
    state.progress.reset(nullptr); // the dialog may not outlive this call
    if (state.overflow) {
        state.overflow = false; // a later writeElement starts afresh
        qCritical().noquote() << QObject::tr("Save file %1 open operate failed.").arg(path)
                              << "document too large";
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCritical().noquote() << QObject::tr("Save file %1 open operate failed.").arg(path)
                              << file.errorString();
        return false;
    }
    // flush() before commit(): commit() does not report an error of the final
    // flush of QFileDevice's buffer, and would rename a short file into place.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        // Not committed: the temporary file is removed and path keeps its old content.
        qCritical().noquote() << QObject::tr("Save file %1 open operate failed.").arg(path)
                              << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

int XmlReader::count(const QList<XmlObject *> &roots)
{
    int n = 0;
    for (XmlObject *root : roots)
        n += countNodes(root);
    return n;
}

int XmlReader::countNodes(XmlObject *node)
{
    if (!node)
        return 0;
    int n = 1;
    for (XmlObject *child : node->children)
        n += countNodes(child);
    return n;
}

void XmlReader::writeElement(QString &out, XmlObject *element, int depth,
                             QProgressDialog *progress)
{
    writer().progress.follow(progress);
    writeTree<Utf16Output>(out, element, depth);
}
