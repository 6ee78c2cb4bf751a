#include "xmlreader.h"

#include "xmlobject.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QMultiHash>
#include <QObject>
#include <QProgressDialog>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString sclNamespace = QStringLiteral("http://www.iec.ch/61850/2003/SCL");
const QString xsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kvqNamespace = QStringLiteral("http://www.morwick.com/SCL/kvq");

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
        if (!progress)
            return;
        const qint64 range = qint64(progress->maximum()) - progress->minimum();
        m_step = int(qBound<qint64>(1, range / 200, INT_MAX));
        m_next = progress->minimum();
        m_clock.start();
    }

    void setValue(int value)
    {
        if (!m_progress)
            return;
        m_last = value;
        // The clock is read only every few hundred calls; it keeps the window alive
        // on ranges that are too coarse (a line count of a file written on one line).
        if (value < m_next && (++m_calls & 255) != 0)
            return;
        if (value < m_next && m_clock.elapsed() < 50)
            return;
        m_progress->setValue(value);
        m_next = value + m_step;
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
        if (m_progress && m_progress->value() != m_last)
            m_progress->setValue(m_last);
    }

private:
    QProgressDialog *m_progress = nullptr;
    QElapsedTimer m_clock;
    int m_step = 1;
    int m_next = 0;
    int m_last = 0;
    unsigned m_calls = 0;
};

// Shares one QString per distinct tag, key and short value of a file: a large SCD
// repeats a few hundred names millions of times, and a shared string costs a
// reference count instead of an allocation.
class StringPool
{
public:
    QString get(const QStringRef &ref)
    {
        if (ref.size() > 40)
            return ref.toString();
        const uint h = qHash(ref);
        for (auto it = m_strings.constFind(h); it != m_strings.constEnd() && it.key() == h; ++it) {
            if (it.value() == ref)
                return it.value();
        }
        const QString s = ref.toString();
        m_strings.insert(h, s);
        return s;
    }

private:
    QMultiHash<uint, QString> m_strings;
};

// Appends text escaped exactly as escapeXml() does, without a temporary string.
void appendEscaped(QString &out, const QString &text)
{
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c != '&' && c != '"' && c != '<' && c != '>')
            continue;
        out.append(run, int(p - run));
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        default: out += QLatin1String("&gt;"); break;
        }
        run = p + 1;
    }
    out.append(run, int(end - run));
}

void appendIndent(QString &out, int depth)
{
    const int from = out.size();
    out.resize(from + 2 * depth);
    std::fill(out.begin() + from, out.end(), QLatin1Char(' '));
}

struct WriterState
{
    int lines = 0;
    int elements = 0;
    ProgressThrottle progress;
};

WriterState &writer()
{
    static WriterState state; // GUI thread only, one save at a time
    return state;
}

// Characters a subtree will take in the output, indentation included, before
// escaping; save reserves it so the text is built without reallocation.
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

    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(true);
    XmlObject *current = nullptr;
    int depth = 0;

    while (!reader.atEnd()) {
        throttle.setValue(int(reader.lineNumber()));
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxDepth) {
                reader.raiseError(QStringLiteral("Elements nested deeper than %1 levels.")
                                      .arg(MaxDepth));
                break;
            }
            auto *node = new XmlObject;
            node->parent = current;
            node->name = pool.get(reader.name());
            node->line = int(reader.lineNumber());
            if (current)
                current->children.append(node);
            else
                roots.append(node);
            if (node->name == sclName) {
                node->attributes.insert(QStringLiteral("xmlns"), sclNamespace);
                node->attributes.insert(QStringLiteral("xmlns:xsi"), xsiNamespace);
                node->attributes.insert(QStringLiteral("xsi:schemaLocation"),
                                        sclNamespace + QStringLiteral(" SCL.xsd"));
                node->attributes.insert(QStringLiteral("xmlns:kvq"), kvqNamespace);
            } else {
                const QXmlStreamAttributes attributes = reader.attributes();
                // Keys set by an unprefixed attribute: a prefixed one of the same local
                // name (another vocabulary's) must not replace it. Elements carry few
                // attributes, so a linear look-back is cheaper than a set.
                for (int i = 0; i < attributes.size(); ++i) {
                    const QXmlStreamAttribute &a = attributes.at(i);
                    const QStringRef local = a.name();
                    if (!a.prefix().isEmpty()) {
                        bool shadowed = false;
                        for (int j = 0; j < attributes.size() && !shadowed; ++j)
                            shadowed = j != i && attributes.at(j).prefix().isEmpty()
                                       && attributes.at(j).name() == local;
                        if (shadowed)
                            continue;
                    }
                    node->attributes.insert(pool.get(local), pool.get(a.value()));
                }
            }
            current = node;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (current)
                current = current->parent;
            break;
        case QXmlStreamReader::Characters: {
            if (!current || reader.isWhitespace())
                break;
            const QStringRef raw = reader.text();
            const QStringRef trimmed = raw.trimmed();
            if (trimmed.isEmpty())
                break;
            current->text = raw.toString();
            current->attributes.insert(valueKey, trimmed.size() == raw.size()
                                                     ? current->text
                                                     : trimmed.toString());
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
            qDeleteAll(roots);
            roots.clear();
            return roots;
        }
    }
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
    // Beyond this the text, or its UTF-8 form, would not fit one Qt container.
    if (estimate >= qint64(1) << 29) {
        qCritical().noquote() << QObject::tr("Save file %1 open operate failed.").arg(path)
                              << "document too large";
        return false;
    }

    WriterState &state = writer();
    state.lines = 0;
    state.elements = 0;
    state.progress.reset(progress);

    QString out;
    out.reserve(int(estimate + estimate / 16));
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    for (XmlObject *root : roots)
        writeElement(out, root, 0, progress);
    state.progress.flush();
    state.progress.reset(nullptr); // the dialog may not outlive this call

    const QByteArray bytes = out.toUtf8();
    out = QString(); // the UTF-16 copy is no longer needed while writing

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
    WriterState &state = writer();
    state.progress.follow(progress);
    static const QString valueKey = QStringLiteral("value");

    appendIndent(out, depth);
    out += QLatin1Char('<');
    out += element->name;
    for (auto it = element->attributes.constBegin(); it != element->attributes.constEnd(); ++it) {
        if (it.value().isEmpty() || it.key() == valueKey)
            continue;
        out += QLatin1Char(' ');
        out += it.key();
        out += QLatin1String("=\"");
        appendEscaped(out, it.value());
        out += QLatin1Char('"');
    }
    if (element->children.isEmpty()) {
        if (element->text.isEmpty()) {
            out += QLatin1String("/>\n");
        } else {
            out += QLatin1Char('>');
            appendEscaped(out, element->text);
            out += QLatin1String("</");
            out += element->name;
            out += QLatin1String(">\n");
        }
        element->line = ++state.lines;
    } else {
        out += QLatin1String(">\n");
        element->line = ++state.lines;
        for (XmlObject *child : element->children)
            writeElement(out, child, depth + 1, progress);
        appendIndent(out, depth);
        out += QLatin1String("</");
        out += element->name;
        out += QLatin1String(">\n");
        ++state.lines;
    }
    ++state.elements;
    state.progress.setValue(state.elements);
}
