/*
 * Writes synthetic SCL files for the benchmarks: either a full substation with a chosen number of
 * IEDs, or a bare run of data type templates for the import wizard. An Emitter builds indented XML
 * in a byte buffer and hands it to a QSaveFile in pieces of about a megabyte. The file is
 * committed only when every write has succeeded. The type tables are static and looked up by id
 * with linear searches. The instance writers walk the same logical devices for each IED and fill
 * DOIs from those tables. All random values come from one fixed-seed generator drawn in document
 * order, so the same arguments give the same file.
 */
#include "sclgenerator.h"

#include <QByteArray>
#include <QDebug>
#include <QSaveFile>
#include <QVector>

#include <initializer_list>
#include <utility>

namespace {

using Attr = std::pair<const char *, QByteArray>;
using Attrs = std::initializer_list<Attr>;

// Indented XML into a buffer that is handed to the file in large pieces.
class Emitter
{
public:
    // Reserves a megabyte plus headroom, so the buffer seldom reallocates before maybeFlush
    // empties it.
    explicit Emitter(QSaveFile &file)
        : m_file(file)
    {
        m_buf.reserve(ChunkSize + 4096);
    }

    // Leaves the element open and raises the depth for its children. Nothing is flushed here; the
    // next empty, leaf, wrapped or close call does that.
    void open(const char *tag, Attrs attrs = {})
    {
        start(tag, attrs);
        m_buf += ">\n";
        ++m_depth;
    }
    void empty(const char *tag, Attrs attrs = {})
    {
        start(tag, attrs);
        m_buf += "/>\n";
        maybeFlush();
    }
    // The text is appended as given and not escaped, so callers pass entities such as &amp;
    // themselves.
    void leaf(const char *tag, Attrs attrs, const QByteArray &text)
    {
        start(tag, attrs);
        m_buf += '>';
        m_buf += text;
        m_buf += "</";
        m_buf += tag;
        m_buf += ">\n";
        maybeFlush();
    }
    // <tag attrs><inner>text</inner></tag> on one line.
    void wrapped(const char *tag, Attrs attrs, const char *inner, const QByteArray &text)
    {
        start(tag, attrs);
        m_buf += "><";
        m_buf += inner;
        m_buf += '>';
        m_buf += text;
        m_buf += "</";
        m_buf += inner;
        m_buf += "></";
        m_buf += tag;
        m_buf += ">\n";
        maybeFlush();
    }
    // Lowers the depth before indenting, so the closing tag lines up with its opening tag. Every
    // open needs a matching close, or all later indents drift.
    void close(const char *tag)
    {
        --m_depth;
        indent();
        m_buf += "</";
        m_buf += tag;
        m_buf += ">\n";
        maybeFlush();
    }
    // No indent and no flush; used for the prolog before the first element.
    void raw(const QByteArray &text) { m_buf += text; }

    // Writes whatever remains and reports whether every write so far was complete. It must come
    // before the file is flushed and committed.
    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr int ChunkSize = 1 << 20;

    // One tab per level, so an element at depth 3 starts with three tabs.
    void indent() { m_buf.append(m_depth, '\t'); }
    void start(const char *tag, Attrs attrs)
    {
        indent();
        m_buf += '<';
        m_buf += tag;
        for (const Attr &a : attrs) {
            m_buf += ' ';
            m_buf += a.first;
            m_buf += "=\"";
            // Attribute values go between double quotes without escaping.
            m_buf += a.second;
            m_buf += '"';
        }
    }
    void maybeFlush()
    {
        // Flushes once the buffer reaches ChunkSize, so every write but the last is at least 1
        // MiB.
        if (m_buf.size() >= ChunkSize)
            flush();
    }
    void flush()
    {
        // After the first short write m_ok stays false, and later buffers are cleared without
        // being written; finish then returns false.
        if (m_ok && !m_buf.isEmpty())
            m_ok = m_file.write(m_buf) == m_buf.size();
        m_buf.clear();
    }

    QSaveFile &m_file;
    QByteArray m_buf;
    int m_depth = 0;
    bool m_ok = true;
};

// Fixed-seed linear congruential generator: the same file on every platform.
class Random
{
public:
    quint32 next()
    {
        // quint32 arithmetic wraps modulo 2^32. Only bits 8 to 31 of the new state are returned,
        // so each value is below 2^24.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // n must be positive. For example, below(3) yields 0, 1 or 2.
    int below(int n) { return int(next() % quint32(n)); }

private:
    // A fixed starting state, so the sequence and the file repeat from run to run.
    quint32 m_state = 20251216u;
};

QByteArray num(qint64 n) { return QByteArray::number(n); }

// pad(7, 4) gives "0007"; a number wider than width is left as it is.
QByteArray pad(int n, int width)
{
    return QByteArray::number(n).rightJustified(width, '0');
}

// ---- Data type templates ------------------------------------------------------

struct DaDef
{
    const char *name;
    const char *fc;    // empty for a BDA
    const char *bType;
    const char *type;  // EnumType or DAType id for Enum and Struct, else empty
    const char *trg;   // "dchg", "qchg" or empty
};

struct DoTypeDef
{
    const char *id;
    const char *cdc;
    QVector<DaDef> das;
    QVector<std::pair<const char *, const char *>> sdos; // name, DOType id
};

struct DaTypeDef
{
    const char *id;
    QVector<DaDef> bdas;
};

struct EnumTypeDef
{
    const char *id;
    QVector<std::pair<int, const char *>> values;
};

struct LnTypeDef
{
    const char *id;
    const char *lnClass;
    QVector<std::pair<QByteArray, const char *>> dos; // name, DOType id
};

// Quality, time stamp and description attributes shared by several DO types below.
const DaDef q = {"q", "ST", "Quality", "", "qchg"};
const DaDef t = {"t", "ST", "Timestamp", "", ""};
const DaDef dDesc = {"d", "DC", "VisString255", "", ""};

// Built on first use and returned by reference. The lookup functions hand out pointers into these
// tables, and those pointers stay valid for the whole run.
const QVector<EnumTypeDef> &enumTypes()
{
    static const QVector<EnumTypeDef> types = {
        {"VN_Beh", {{1, "on"}, {2, "blocked"}, {3, "test"}, {4, "test/blocked"}, {5, "off"}}},
        {"VN_Mod", {{1, "on"}, {2, "blocked"}, {3, "test"}, {4, "test/blocked"}, {5, "off"}}},
        {"VN_Health", {{1, "Ok"}, {2, "Warning"}, {3, "Alarm"}}},
        {"VN_ctlModel",
         {{0, "status-only"}, {1, "direct-with-normal-security"}, {2, "sbo-with-normal-security"},
          {3, "direct-with-enhanced-security"}, {4, "sbo-with-enhanced-security"}}},
        {"VN_orCategory",
         {{0, "not-supported"}, {1, "bay-control"}, {2, "station-control"}, {3, "remote-control"},
          {4, "automatic-bay"}, {5, "automatic-station"}, {6, "automatic-remote"},
          {7, "maintenance"}, {8, "process"}}},
        {"VN_dir", {{0, "unknown"}, {1, "forward"}, {2, "backward"}, {3, "both"}}},
    };
    return types;
}

// DA types refer to each other and to enum types by id; VN_Vector holds VN_AnalogueValue twice,
// and VN_Oper_DPC nests VN_Originator.
const QVector<DaTypeDef> &daTypes()
{
    static const QVector<DaTypeDef> types = {
        {"VN_AnalogueValue", {{"f", "", "FLOAT32", "", ""}}},
        {"VN_Vector",
         {{"mag", "", "Struct", "VN_AnalogueValue", ""}, {"ang", "", "Struct", "VN_AnalogueValue", ""}}},
        {"VN_Originator",
         {{"orCat", "", "Enum", "VN_orCategory", ""}, {"orIdent", "", "Octet64", "", ""}}},
        {"VN_Oper_DPC",
         {{"ctlVal", "", "BOOLEAN", "", ""}, {"origin", "", "Struct", "VN_Originator", ""},
          {"ctlNum", "", "INT8U", "", ""}, {"T", "", "Timestamp", "", ""},
          {"Test", "", "BOOLEAN", "", ""}, {"Check", "", "Check", "", ""}}},
    };
    return types;
}

// VN_WYE is the only type with SDOs, one VN_CMV per phase; every other type lists its attributes
// directly.
const QVector<DoTypeDef> &doTypes()
{
    static const QVector<DoTypeDef> types = {
        {"VN_INC_Mod", "INC",
         {{"stVal", "ST", "Enum", "VN_Mod", "dchg"}, q, t,
          {"ctlModel", "CF", "Enum", "VN_ctlModel", ""}, dDesc}, {}},
        {"VN_INS_Beh", "INS", {{"stVal", "ST", "Enum", "VN_Beh", "dchg"}, q, t}, {}},
        {"VN_INS_Health", "INS", {{"stVal", "ST", "Enum", "VN_Health", "dchg"}, q, t}, {}},
        {"VN_LPL_LN0", "LPL",
         {{"vendor", "DC", "VisString255", "", ""}, {"swRev", "DC", "VisString255", "", ""}, dDesc,
          {"configRev", "DC", "VisString255", "", ""}}, {}},
        {"VN_LPL", "LPL",
         {{"vendor", "DC", "VisString255", "", ""}, {"swRev", "DC", "VisString255", "", ""}, dDesc}, {}},
        {"VN_SPS", "SPS", {{"stVal", "ST", "BOOLEAN", "", "dchg"}, q, t, dDesc}, {}},
        {"VN_DPC", "DPC",
         {{"stVal", "ST", "Dbpos", "", "dchg"}, q, t,
          {"ctlModel", "CF", "Enum", "VN_ctlModel", ""},
          {"Oper", "CO", "Struct", "VN_Oper_DPC", ""}, dDesc}, {}},
        {"VN_ACD", "ACD",
         {{"general", "ST", "BOOLEAN", "", "dchg"}, {"dirGeneral", "ST", "Enum", "VN_dir", "dchg"}, q, t},
         {}},
        {"VN_ACT", "ACT", {{"general", "ST", "BOOLEAN", "", "dchg"}, q, t}, {}},
        {"VN_ASG", "ASG", {{"setMag", "SP", "Struct", "VN_AnalogueValue", "dchg"}, dDesc}, {}},
        {"VN_ING", "ING", {{"setVal", "SP", "INT32", "", "dchg"}, dDesc}, {}},
        {"VN_MV", "MV",
         {{"mag", "MX", "Struct", "VN_AnalogueValue", "dchg"}, {"q", "MX", "Quality", "", "qchg"},
          {"t", "MX", "Timestamp", "", ""}, dDesc}, {}},
        {"VN_CMV", "CMV",
         {{"cVal", "MX", "Struct", "VN_Vector", "dchg"}, {"q", "MX", "Quality", "", "qchg"},
          {"t", "MX", "Timestamp", "", ""}}, {}},
        {"VN_WYE", "WYE", {dDesc}, {{"phsA", "VN_CMV"}, {"phsB", "VN_CMV"}, {"phsC", "VN_CMV"}}},
    };
    return types;
}

// Linear search by id over the static table; it returns a pointer into the table, or nullptr when
// no type has that id.
const DoTypeDef *doType(const char *id)
{
    for (const DoTypeDef &d : doTypes()) {
        if (qstrcmp(d.id, id) == 0)
            return &d;
    }
    return nullptr;
}

const DaTypeDef *daType(const char *id)
{
    for (const DaTypeDef &d : daTypes()) {
        if (qstrcmp(d.id, id) == 0)
            return &d;
    }
    return nullptr;
}

const EnumTypeDef *enumType(const char *id)
{
    for (const EnumTypeDef &d : enumTypes()) {
        if (qstrcmp(d.id, id) == 0)
            return &d;
    }
    return nullptr;
}

// The four data objects that every LN type except LLN0 and LPHD begins with.
QVector<std::pair<QByteArray, const char *>> commonDos()
{
    return {{"Mod", "VN_INC_Mod"}, {"Beh", "VN_INS_Beh"}, {"Health", "VN_INS_Health"},
            {"NamPlt", "VN_LPL"}};
}

const QVector<LnTypeDef> &lnTypes()
{
    // Built by a lambda on first call, because several types extend commonDos and GGIO's sixteen
    // Ind entries are generated in a loop.
    static const QVector<LnTypeDef> types = [] {
        QVector<LnTypeDef> t;
        t.append({"VN_LLN0", "LLN0",
                  {{"Mod", "VN_INC_Mod"}, {"Beh", "VN_INS_Beh"}, {"Health", "VN_INS_Health"},
                   {"NamPlt", "VN_LPL_LN0"}}});
        t.append({"VN_LPHD", "LPHD",
                  {{"PhyNam", "VN_LPL"}, {"PhyHealth", "VN_INS_Health"}, {"Proxy", "VN_SPS"}}});
        auto protection = commonDos();
        protection += {{"Str", "VN_ACD"}, {"Op", "VN_ACT"}, {"StrVal", "VN_ASG"},
                       {"OpDlTmms", "VN_ING"}};
        // PTOC and PDIS share this same list of data objects.
        t.append({"VN_PTOC", "PTOC", protection});
        t.append({"VN_PDIS", "PDIS", protection});
        auto trip = commonDos();
        trip += {{"Str", "VN_ACD"}, {"Op", "VN_ACT"}, {"Tr", "VN_ACT"}};
        t.append({"VN_PTRC", "PTRC", trip});
        auto breaker = commonDos();
        breaker += {{"Loc", "VN_SPS"}, {"Pos", "VN_DPC"}, {"BlkOpn", "VN_SPS"}, {"BlkCls", "VN_SPS"}};
        t.append({"VN_XCBR", "XCBR", breaker});
        auto control = commonDos();
        control += {{"Pos", "VN_DPC"}};
        t.append({"VN_CSWI", "CSWI", control});
        auto meas = commonDos();
        meas += {{"TotW", "VN_MV"}, {"TotVAr", "VN_MV"}, {"Hz", "VN_MV"}, {"PhV", "VN_WYE"},
                 {"A", "VN_WYE"}};
        t.append({"VN_MMXU", "MMXU", meas});
        auto io = commonDos();
        // Ind1 to Ind16, each a single-point status.
        for (int i = 1; i <= 16; ++i)
            io.append({"Ind" + num(i), "VN_SPS"});
        t.append({"VN_GGIO", "GGIO", io});
        return t;
    }();
    return types;
}

// Looks up by lnClass, not by id. Each class appears once in the table, so the first match is the
// only one.
const LnTypeDef *lnType(const char *lnClass)
{
    for (const LnTypeDef &l : lnTypes()) {
        if (qstrcmp(l.lnClass, lnClass) == 0)
            return &l;
    }
    return nullptr;
}

// Writes each table type once, grouped as LNodeType, DOType, DAType and EnumType, each group in
// table order; the generated IEDs refer to these ids.
void writeTemplates(Emitter &e)
{
    e.open("DataTypeTemplates");
    for (const LnTypeDef &l : lnTypes()) {
        e.open("LNodeType", {{"id", l.id}, {"lnClass", l.lnClass}});
        for (const auto &d : l.dos)
            e.empty("DO", {{"name", d.first}, {"type", d.second}});
        e.close("LNodeType");
    }
    for (const DoTypeDef &d : doTypes()) {
        e.open("DOType", {{"id", d.id}, {"cdc", d.cdc}});
        for (const auto &s : d.sdos)
            e.empty("SDO", {{"name", s.first}, {"type", s.second}});
        for (const DaDef &a : d.das) {
            // An empty string in the table means the attribute is left out. The trigger's own text
            // is used as the attribute name, so stVal of VN_SPS gets dchg="true" and no type.
            const bool typed = *a.type != 0;
            const bool trg = *a.trg != 0;
            if (typed && trg)
                e.empty("DA", {{"name", a.name}, {"fc", a.fc}, {"bType", a.bType}, {"type", a.type}, {a.trg, "true"}});
            else if (typed)
                e.empty("DA", {{"name", a.name}, {"fc", a.fc}, {"bType", a.bType}, {"type", a.type}});
            else if (trg)
                e.empty("DA", {{"name", a.name}, {"fc", a.fc}, {"bType", a.bType}, {a.trg, "true"}});
            else
                e.empty("DA", {{"name", a.name}, {"fc", a.fc}, {"bType", a.bType}});
        }
        e.close("DOType");
    }
    for (const DaTypeDef &d : daTypes()) {
        e.open("DAType", {{"id", d.id}});
        for (const DaDef &b : d.bdas) {
            if (*b.type)
                e.empty("BDA", {{"name", b.name}, {"bType", b.bType}, {"type", b.type}});
            else
                e.empty("BDA", {{"name", b.name}, {"bType", b.bType}});
        }
        e.close("DAType");
    }
    for (const EnumTypeDef &d : enumTypes()) {
        e.open("EnumType", {{"id", d.id}});
        for (const auto &v : d.values)
            e.leaf("EnumVal", {{"ord", num(v.first)}}, v.second);
        e.close("EnumType");
    }
    e.close("DataTypeTemplates");
}

// ---- Instances ----------------------------------------------------------------

struct LnInst
{
    const char *prefix;
    const char *lnClass;
    int inst;
};

struct LdDef
{
    const char *inst;
    const char *desc;
    QVector<LnInst> lns;
};

// Every IED gets these four logical devices, 20 LNs in all plus one LN0 per device.
const QVector<LdDef> &logicalDevices()
{
    static const QVector<LdDef> lds = {
        {"LD0", "System", {{"", "LPHD", 1}}},
        {"PROT", "Protection",
         {{"", "PTOC", 1}, {"", "PTOC", 2}, {"", "PTOC", 3}, {"", "PTOC", 4}, {"Z", "PDIS", 1},
          {"Z", "PDIS", 2}, {"Z", "PDIS", 3}, {"", "PTRC", 1}}},
        {"CTRL", "Control",
         {{"Q0", "XCBR", 1}, {"Q0", "CSWI", 1}, {"Q1", "XCBR", 2}, {"Q1", "CSWI", 2},
          {"", "GGIO", 1}, {"", "GGIO", 2}, {"", "GGIO", 3}}},
        {"MEAS", "Measurement", {{"", "MMXU", 1}, {"", "MMXU", 2}, {"", "MMXU", 3}, {"", "MMXU", 4}}},
    };
    return lds;
}

// Drawn at random for each LN, independent of its class.
const char *const lnDescs[] = {"Overcurrent stage", "Distance zone", "Trip conditioning",
                               "Circuit breaker", "Switch controller", "Generic I/O",
                               "Measurement", "Physical device"};

// Turns a zero-based index into a name: index 0 gives E0001 and index 41 gives E0042.
QByteArray iedName(int i) { return "E" + pad(i + 1, 4); }

// DAIs that carry configuration values; the others get an sAddr only, as in CIDs.
void writeDaValues(Emitter &e, const DoTypeDef &type, Random &rnd, const QByteArray &ref)
{
    for (const DaDef &a : type.das) {
        const QByteArray name = a.name;
        // Only the names handled below produce content. Any other attribute of the type, such as
        // q, t or Oper, writes nothing here.
        if (name == "ctlModel") {
            static const char *const models[] = {"status-only", "direct-with-normal-security",
                                                 "sbo-with-enhanced-security"};
            e.open("DAI", {{"name", name}});
            e.leaf("Val", {}, models[rnd.below(3)]);
            e.close("DAI");
        } else if (name == "d") {
            e.open("DAI", {{"name", name}});
            // The text already carries &amp;, because leaf writes it unchanged.
            e.leaf("Val", {}, "Bay " + num(rnd.below(40) + 1) + " &amp; feeder " + ref);
            e.close("DAI");
        } else if (name == "vendor" || name == "swRev" || name == "configRev") {
            e.open("DAI", {{"name", name}});
            // The vendor is fixed. Revisions look like V3.07: a digit from 1 to 9, then ".0", then
            // a digit from 0 to 9.
            e.leaf("Val", {}, name == "vendor" ? QByteArray("Morwick") : "V" + num(rnd.below(9) + 1) + ".0" + num(rnd.below(10)));
            e.close("DAI");
        } else if (name == "setMag") {
            // setMag is a struct, so its value goes into an SDI holding the f member.
            e.open("SDI", {{"name", name}});
            e.open("DAI", {{"name", "f"}});
            e.leaf("Val", {}, num(rnd.below(5000)) + "." + num(rnd.below(100)));
            e.close("DAI");
            e.close("SDI");
        } else if (name == "setVal") {
            e.open("DAI", {{"name", name}});
            // Multiples of ten from 0 to 19,990.
            e.leaf("Val", {}, num(rnd.below(2000) * 10));
            e.close("DAI");
        } else if (name == "stVal" || name == "general") {
            e.empty("DAI", {{"name", name}, {"sAddr", ref + "." + name}});
        } else if (name == "mag" || name == "cVal") {
            e.open("SDI", {{"name", name}});
            // cVal is a vector whose mag member is itself a struct, hence one SDI level more than
            // for mag.
            if (name == "cVal") {
                e.open("SDI", {{"name", "mag"}});
                e.empty("DAI", {{"name", "f"}, {"sAddr", ref + ".cVal.mag.f"}});
                e.close("SDI");
            } else {
                e.empty("DAI", {{"name", "f"}, {"sAddr", ref + ".mag.f"}});
            }
            e.close("SDI");
        }
    }
}

// A configured value of the basic type, as a tool fills it into a dense SCD; null
// for the types that carry no Val (quality, time stamps).
QByteArray denseValue(const DaDef &a, Random &rnd)
{
    const QByteArray bType = a.bType;
    if (bType == "BOOLEAN")
        return rnd.below(2) ? "true" : "false";
    if (bType == "Enum") {
        const EnumTypeDef *t = enumType(a.type);
        // Picks a random value name of the enum; an unknown enum id falls back to "0".
        return t ? QByteArray(t->values.at(rnd.below(t->values.size())).second) : QByteArray("0");
    }
    if (bType.startsWith("INT"))
        return num(rnd.below(100));
    if (bType == "FLOAT32")
        return num(rnd.below(500)) + "." + num(rnd.below(10));
    if (bType == "Dbpos") {
        static const char *const positions[] = {"intermediate", "off", "on", "bad"};
        return positions[rnd.below(4)];
    }
    // A description gets "Bay n" with n from 1 to 40, and any other string a short version such as
    // V4.
    if (bType == "VisString255")
        return qstrcmp(a.name, "d") == 0 ? "Bay " + num(rnd.below(40) + 1) : "V" + num(rnd.below(9) + 1);
    if (bType == "Octet64")
        return "O" + num(rnd.below(1000));
    if (bType == "Check")
        return "00";
    // A null array, which writeDenseValues tells apart from empty so that it writes a DAI without
    // a Val.
    return QByteArray();
}

// Every attribute of the type as a DAI (a struct as an SDI of its members), most with
// a Val: the layout of SCDs exported with all configured values.
void writeDenseValues(Emitter &e, const QVector<DaDef> &das, Random &rnd)
{
    for (const DaDef &a : das) {
        if (qstrcmp(a.bType, "Struct") == 0) {
            e.open("SDI", {{"name", a.name}});
            // Recurses into the DA type, so nested structs become nested SDIs: Oper of VN_DPC
            // gives SDI Oper containing SDI origin.
            if (const DaTypeDef *t = daType(a.type))
                writeDenseValues(e, t->bdas, rnd);
            e.close("SDI");
            continue;
        }
        const QByteArray value = denseValue(a, rnd);
        // isNull rather than isEmpty: Quality and Timestamp get a bare DAI.
        if (value.isNull()) {
            e.empty("DAI", {{"name", a.name}});
            continue;
        }
        e.wrapped("DAI", {{"name", a.name}}, "Val", value);
    }
}

// A DAI that no data attribute of any generated DOType resolves.
void writeUnresolvedDai(Emitter &e)
{
    e.wrapped("DAI", {{"name", "dUx"}}, "Val", "unresolved");
}

// Writes in one of two layouts. Dense writes every attribute of the type, SDOs first, each with a
// value and without desc. Sparse gives the DOI a desc and writes only what writeDaValues knows.
// ref is the LN reference, such as E0001PROT/PTOC1, and is extended by DO and SDO names for sAddr.
// With findings, each DOI gets one extra unresolved DAI.
void writeDoi(Emitter &e, const QByteArray &doName, const DoTypeDef &type, Random &rnd,
              const QByteArray &ref, bool dense, bool findings)
{
    if (dense) {
        e.open("DOI", {{"name", doName}});
        for (const auto &s : type.sdos) {
            e.open("SDI", {{"name", s.first}});
            if (const DoTypeDef *sub = doType(s.second))
                writeDenseValues(e, sub->das, rnd);
            e.close("SDI");
        }
        writeDenseValues(e, type.das, rnd);
        if (findings)
            writeUnresolvedDai(e);
        e.close("DOI");
        return;
    }

    // The desc reads like "Mod of E0001PROT/PTOC1".
    e.open("DOI", {{"name", doName}, {"desc", doName + " of " + ref}});
    for (const auto &s : type.sdos) {
        e.open("SDI", {{"name", s.first}});
        if (const DoTypeDef *sub = doType(s.second))
            writeDaValues(e, *sub, rnd, ref + "." + doName + "." + s.first);
        e.close("SDI");
    }
    writeDaValues(e, type, rnd, ref + "." + doName);
    if (findings)
        writeUnresolvedDai(e);
    e.close("DOI");
}

// Prefix, class and instance run together: Q0, XCBR and 1 give Q0XCBR1.
QByteArray lnName(const LnInst &ln) { return QByteArray(ln.prefix) + ln.lnClass + num(ln.inst); }

void writeLn0(Emitter &e, const QByteArray &ied, const LdDef &ld, Random &rnd, bool dense,
              bool findings)
{
    e.open("LN0", {{"lnClass", "LLN0"}, {"inst", ""}, {"lnType", "VN_LLN0"}, {"desc", "Logical node zero"}});

    // Data sets over the status and measured values of the LNs of this device.
    QVector<std::pair<const LnInst *, QByteArray>> status, meas, goose;
    // Sorts the DOs of this device's LNs by CDC. Status-like ones go to status and measured ones
    // to meas, while Op, Tr and the breaker's Pos go to goose. One DO can land in two lists: XCBR
    // Pos is a DPC and so is in both status and goose.
    for (const LnInst &ln : ld.lns) {
        const LnTypeDef *type = lnType(ln.lnClass);
        for (const auto &d : type->dos) {
            // Every DO type id named in lnTypes exists in doTypes, so this lookup always finds
            // one.
            const QByteArray cdc = doType(d.second)->cdc;
            if (cdc == "SPS" || cdc == "DPC" || cdc == "ACD" || cdc == "ACT")
                status.append({&ln, d.first});
            if (cdc == "MV" || cdc == "WYE")
                meas.append({&ln, d.first});
            if (d.first == "Op" || d.first == "Tr" || (d.first == "Pos" && qstrcmp(ln.lnClass, "XCBR") == 0))
                goose.append({&ln, d.first});
        }
    }
    auto dataSet = [&](const char *name, const char *desc, const char *fc,
                       const QVector<std::pair<const LnInst *, QByteArray>> &members, bool withDa) {
        // An empty list writes no data set: LD0 gets only dsStatus, and MEAS gets only dsMeas.
        if (members.isEmpty())
            return;
        e.open("DataSet", {{"name", name}, {"desc", desc}});
        for (const auto &m : members) {
            const LnInst &ln = *m.first;
            if (withDa) {
                // GOOSE members are listed per attribute, stVal then q. For Op and Tr, stVal
                // becomes general, because their ACT type has general instead of stVal.
                for (const char *da : {"stVal", "q"}) {
                    const bool general = m.second == "Op" || m.second == "Tr";
                    e.empty("FCDA", {{"ldInst", ld.inst}, {"prefix", ln.prefix}, {"lnClass", ln.lnClass},
                                     {"lnInst", num(ln.inst)}, {"doName", m.second},
                                     {"daName", qstrcmp(da, "stVal") == 0 && general ? "general" : da},
                                     {"fc", fc}});
                }
            } else {
                e.empty("FCDA", {{"ldInst", ld.inst}, {"prefix", ln.prefix}, {"lnClass", ln.lnClass},
                                 {"lnInst", num(ln.inst)}, {"doName", m.second}, {"fc", fc}});
            }
        }
        e.close("DataSet");
    };
    dataSet("dsStatus", "Status events", "ST", status, false);
    dataSet("dsMeas", "Measured values", "MX", meas, false);
    dataSet("dsGoose", "Trips and positions", "ST", goose, true);

    int rcb = 0;
    // One report control per non-empty data set. The status report is buffered with no integrity
    // period; the measurement report is unbuffered with an intgPd of 5000. rcb numbers them 01 and
    // 02 within the LN0.
    for (const char *ds : {"dsStatus", "dsMeas"}) {
        const bool isStatus = qstrcmp(ds, "dsStatus") == 0;
        if ((isStatus && status.isEmpty()) || (!isStatus && meas.isEmpty()))
            continue;
        const QByteArray name = isStatus ? "brcbStatus" : "urcbMeas";
        // The rptID joins IED, device and control name, for example E0001PROT/LLN0$brcbStatus.
        e.open("ReportControl", {{"name", name + pad(++rcb, 2)}, {"desc", "Reports of " + QByteArray(ds)},
                                 {"datSet", ds}, {"intgPd", isStatus ? "0" : "5000"},
                                 {"rptID", ied + ld.inst + "/LLN0$" + name}, {"confRev", "1"},
                                 {"buffered", isStatus ? "true" : "false"}, {"bufTime", "50"}});
        // Period triggering is enabled only for the measurement report, the one with a nonzero
        // intgPd.
        e.empty("TrgOps", {{"dchg", "true"}, {"qchg", "true"}, {"dupd", "false"}, {"period", isStatus ? "false" : "true"}});
        e.empty("OptFields", {{"seqNum", "true"}, {"timeStamp", "true"}, {"dataSet", "true"},
                              {"reasonCode", "true"}, {"entryID", isStatus ? "true" : "false"},
                              {"configRef", "true"}});
        // max is drawn from 4 to 7.
        e.empty("RptEnabled", {{"max", num(4 + rnd.below(4))}});
        e.close("ReportControl");
    }
    // The LLN0 data objects follow the controls, in the order of the VN_LLN0 type.
    const LnTypeDef *type = lnType("LLN0");
    for (const auto &d : type->dos)
        writeDoi(e, d.first, *doType(d.second), rnd, ied + ld.inst + "/LLN0", dense, findings);
    // A GOOSE control is written only where dsGoose has members, which is PROT and CTRL. These
    // match the two GSE entries that writeCommunication gives each IED.
    if (!goose.isEmpty())
        e.empty("GSEControl", {{"name", "gcb" + QByteArray(ld.inst)}, {"desc", "GOOSE of " + QByteArray(ld.desc)},
                               {"datSet", "dsGoose"}, {"appID", ied + ld.inst}, {"confRev", "1"},
                               {"type", "GOOSE"}});
    e.close("LN0");
}

// The IED that Inputs::Subscriber makes subscribe to every other one.
constexpr int SubscriberIndex = 0;

void writeLn(Emitter &e, const QByteArray &ied, const LdDef &ld, const LnInst &ln, int iedIndex,
             int iedCount, Random &rnd, bool dense, bool subscriber, bool findings)
{
    const LnTypeDef *type = lnType(ln.lnClass);
    // Array size over element size gives the 8 descriptions of lnDescs.
    const QByteArray desc = lnDescs[rnd.below(int(sizeof lnDescs / sizeof *lnDescs))];
    e.open("LN", {{"prefix", ln.prefix}, {"lnClass", ln.lnClass}, {"inst", num(ln.inst)},
                  {"lnType", type->id}, {"desc", desc}});
    const QByteArray ref = ied + ld.inst + "/" + lnName(ln);
    for (const auto &d : type->dos)
        writeDoi(e, d.first, *doType(d.second), rnd, ref, dense, findings);
    // The trip conditioning subscribes to the breaker positions of two neighbours.
    if (qstrcmp(ln.lnClass, "PTRC") == 0 && iedCount > 1) {
        e.open("Inputs");
        for (int k = 1; k <= 2; ++k) {
            // The two following IEDs, wrapping around: with 5 IEDs, index 4 (E0005) subscribes to
            // E0001 and E0002.
            const QByteArray other = iedName((iedIndex + k) % iedCount);
            for (const char *da : {"stVal", "q"})
                e.empty("ExtRef", {{"iedName", other}, {"ldInst", "CTRL"}, {"prefix", "Q0"},
                                   {"lnClass", "XCBR"}, {"lnInst", "1"}, {"doName", "Pos"},
                                   {"daName", da}, {"intAddr", "In" + num(k) + "." + da}});
        }
        // Only in subscriber mode: IED E0001 also gets one ExtRef to the trip of every other IED,
        // iedCount - 1 extra entries in all.
        if (subscriber && iedIndex == SubscriberIndex) {
            for (int other = 0; other < iedCount; ++other) {
                if (other != iedIndex)
                    e.empty("ExtRef", {{"iedName", iedName(other)}, {"ldInst", "PROT"}, {"prefix", ""},
                                       {"lnClass", "PTRC"}, {"lnInst", "1"}, {"doName", "Tr"},
                                       {"daName", "general"}, {"intAddr", "PROT/PTRC1.Op.general"}});
            }
        }
        e.close("Inputs");
    }
    e.close("LN");
}

// Draws from rnd in document order, for the header values, then for each LN0 and LN, so IEDs
// differ only by name, index and those draws.
void writeIed(Emitter &e, int index, int iedCount, Random &rnd, bool dense, bool subscriber, bool findings)
{
    const QByteArray ied = iedName(index);
    e.open("IED", {{"name", ied}, {"desc", "Bay controller &amp; protection " + num(index + 1)},
                   {"type", "VBC-" + num(400 + rnd.below(5) * 10)}, {"manufacturer", "Morwick"},
                   {"configVersion", "1.0" + num(rnd.below(10))}});
    e.open("Services");
    e.empty("DynAssociation");
    e.empty("GetDirectory");
    e.empty("GetDataObjectDefinition");
    e.empty("GetDataSetValue");
    e.empty("DataSetDirectory");
    e.empty("ConfDataSet", {{"max", "32"}, {"maxAttributes", "128"}});
    e.empty("ReadWrite");
    e.empty("ConfReportControl", {{"max", "16"}});
    e.empty("GetCBValues");
    e.empty("ReportSettings", {{"cbName", "Conf"}, {"datSet", "Conf"}, {"rptID", "Dyn"}, {"optFields", "Dyn"}, {"bufTime", "Dyn"}, {"trgOps", "Dyn"}, {"intgPd", "Dyn"}});
    e.empty("GSESettings", {{"cbName", "Conf"}, {"datSet", "Conf"}, {"appID", "Conf"}});
    e.empty("GOOSE", {{"max", "8"}});
    e.empty("GSSE", {{"max", "0"}});
    e.empty("FileHandling");
    e.close("Services");
    e.open("AccessPoint", {{"name", "S1"}, {"desc", "Station bus port"}});
    e.open("Server", {{"timeout", "30"}});
    e.empty("Authentication", {{"none", "true"}});
    // Each device writes its LN0 first, then its LNs in table order.
    for (const LdDef &ld : logicalDevices()) {
        e.open("LDevice", {{"inst", ld.inst}, {"desc", ld.desc}});
        writeLn0(e, ied, ld, rnd, dense, findings);
        for (const LnInst &ln : ld.lns)
            writeLn(e, ied, ld, ln, index, iedCount, rnd, dense, subscriber, findings);
        e.close("LDevice");
    }
    e.close("Server");
    e.close("AccessPoint");
    e.close("IED");
}

// hex(26, 4) gives "001A".
QByteArray hex(int n, int width) { return QByteArray::number(n, 16).toUpper().rightJustified(width, '0'); }

void writeCommunication(Emitter &e, int iedCount, bool findings)
{
    // IEDs are split into subnetworks of 64 each: 130 IEDs give StationBus1 to StationBus3, the
    // last one holding 2.
    constexpr int PerSubNetwork = 64;
    e.open("Communication");
    for (int first = 0, net = 0; first < iedCount; first += PerSubNetwork, ++net) {
        e.open("SubNetwork", {{"name", "StationBus" + num(net + 1)}, {"type", "8-MMS"},
                              {"desc", "Station bus segment " + num(net + 1)}});
        e.leaf("BitRate", {{"unit", "b/s"}, {"multiplier", "M"}}, "100");
        for (int i = first; i < qMin(iedCount, first + PerSubNetwork); ++i) {
            e.open("ConnectedAP", {{"iedName", iedName(i)}, {"apName", "S1"}});
            e.open("Address");
            // With findings every IED of a segment repeats the segment's first address.
            const int host = findings ? first : i;
            // The host index sets the last two octets: host 300, which lies in net 4, gives
            // 10.4.1.51.
            const QByteArray ip = "10." + num(net) + "." + num(host / 250) + "." + num(host % 250 + 1);
            e.leaf("P", {{"type", "IP"}}, ip);
            e.leaf("P", {{"type", "IP-SUBNET"}}, "255.255.0.0");
            e.leaf("P", {{"type", "IP-GATEWAY"}}, "10." + num(net) + ".0.254");
            e.leaf("P", {{"type", "OSI-AP-Title"}}, "1,3,9999,23");
            e.leaf("P", {{"type", "OSI-AE-Qualifier"}}, "23");
            e.leaf("P", {{"type", "OSI-PSEL"}}, "00000001");
            e.leaf("P", {{"type", "OSI-SSEL"}}, "0001");
            e.leaf("P", {{"type", "OSI-TSEL"}}, "0001");
            e.close("Address");
            int gse = 0;
            for (const char *ld : {"PROT", "CTRL"}) {
                // Two APPIDs per host, PROT then CTRL: host 5 gets 0x100A and 0x100B, and the MAC
                // address ends in the same two bytes, 10-0A and 10-0B.
                const int appId = 0x1000 + host * 2 + gse++;
                e.open("GSE", {{"ldInst", ld}, {"cbName", "gcb" + QByteArray(ld)}});
                e.open("Address");
                e.leaf("P", {{"type", "MAC-Address"}}, "01-0C-CD-01-" + hex(appId >> 8 & 0xff, 2) + "-" + hex(appId & 0xff, 2));
                e.leaf("P", {{"type", "APPID"}}, hex(appId, 4));
                e.leaf("P", {{"type", "VLAN-PRIORITY"}}, "4");
                // One VLAN per subnetwork, 0x100 + net as three hex digits: net 2 gives 102.
                e.leaf("P", {{"type", "VLAN-ID"}}, hex(0x100 + net, 3));
                e.close("Address");
                e.leaf("MinTime", {{"unit", "s"}, {"multiplier", "m"}}, "4");
                e.leaf("MaxTime", {{"unit", "s"}, {"multiplier", "m"}}, "1000");
                e.close("GSE");
            }
            e.close("ConnectedAP");
        }
        e.close("SubNetwork");
    }
    e.close("Communication");
}

void writeSubstation(Emitter &e, int iedCount)
{
    // 20 bays per voltage level, each bay tied to the CSWI and XCBR of the IED with the same
    // number.
    constexpr int BaysPerLevel = 20;
    e.open("Substation", {{"name", "S1"}, {"desc", "Generated substation"}});
    for (int first = 0, level = 0; first < iedCount; first += BaysPerLevel, ++level) {
        e.open("VoltageLevel", {{"name", "V" + num(level + 1)}, {"desc", "110 kV level " + num(level + 1)}});
        e.leaf("Voltage", {{"unit", "V"}, {"multiplier", "k"}}, "110");
        for (int i = first; i < qMin(iedCount, first + BaysPerLevel); ++i) {
            e.open("Bay", {{"name", "Q" + pad(i + 1, 4)}, {"desc", "Feeder " + num(i + 1)}});
            e.empty("LNode", {{"iedName", iedName(i)}, {"ldInst", "CTRL"}, {"prefix", "Q0"},
                              {"lnClass", "CSWI"}, {"lnInst", "1"}});
            e.open("ConductingEquipment", {{"name", "QA1"}, {"type", "CBR"}});
            e.empty("LNode", {{"iedName", iedName(i)}, {"ldInst", "CTRL"}, {"prefix", "Q0"},
                              {"lnClass", "XCBR"}, {"lnInst", "1"}});
            e.close("ConductingEquipment");
            e.close("Bay");
        }
        e.close("VoltageLevel");
    }
    e.close("Substation");
}

} // namespace

// Writes typeCount types, cycling through the four kinds. With asIcd it first adds one IED whose
// LNs use every generated LNodeType, and it appends an x to the first member name of each type
// whose index is a multiple of ten.
bool SclGenerator::writeTypeSet(const QString &path, int typeCount, bool asIcd)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "cannot write" << path << file.errorString();
        return false;
    }
    Emitter e(file);
    e.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    e.open("SCL", {{"xmlns", "http://www.iec.ch/61850/2003/SCL"}});
    e.empty("Header", {{"id", "TypeSet"}});
    // Kinds in turn: LNodeType, DOType, DAType, EnumType, each cycling its table.
    const auto idOf = [](const char *id, int i) { return QByteArray(id) + "_T" + num(i); };
    // For example, i = 20 is LNodeType VN_XCBR_T20, and its first DO is written as Modx.
    const auto changed = [asIcd](int i) { return asIcd && i % 10 == 0; };
    if (asIcd) {
        e.open("IED", {{"name", "WIZ"}, {"desc", "type set"}});
        e.open("AccessPoint", {{"name", "S1"}});
        e.open("Server");
        e.empty("Authentication");
        e.open("LDevice", {{"inst", "LD0"}});
        // One LN for each LNodeType index (0, 4, 8, …), with inst set to that index. It picks the
        // same table entry as case 0 below, so every LN's lnType names a type this file defines.
        for (int i = 0; i < typeCount; i += 4) {
            const LnTypeDef &l = lnTypes().at((i / 4) % lnTypes().size());
            e.empty("LN", {{"lnClass", l.lnClass}, {"inst", num(i)}, {"lnType", idOf(l.id, i)}});
        }
        e.close("LDevice");
        e.close("Server");
        e.close("AccessPoint");
        e.close("IED");
    }
    e.open("DataTypeTemplates");
    for (int i = 0; i < typeCount; ++i) {
        // n counts whole rounds of four, so each table advances once per round: i = 13 is a DOType
        // with n = 3, which is VN_LPL_LN0.
        const int n = i / 4;
        switch (i % 4) {
        case 0: {
            const LnTypeDef &l = lnTypes().at(n % lnTypes().size());
            e.open("LNodeType", {{"id", idOf(l.id, i)}, {"lnClass", l.lnClass}});
            for (int k = 0; k < l.dos.size(); ++k)
                e.empty("DO", {{"name", l.dos.at(k).first + (k == 0 && changed(i) ? "x" : "")},
                               {"type", l.dos.at(k).second}});
            e.close("LNodeType");
            break;
        }
        case 1: {
            const DoTypeDef &d = doTypes().at(n % doTypes().size());
            e.open("DOType", {{"id", idOf(d.id, i)}, {"cdc", d.cdc}});
            for (int k = 0; k < d.das.size(); ++k) {
                const DaDef &a = d.das.at(k);
                if (*a.type)
                    e.empty("DA", {{"name", QByteArray(a.name) + (k == 0 && changed(i) ? "x" : "")},
                                   {"fc", a.fc}, {"bType", a.bType}, {"type", a.type}});
                else
                    e.empty("DA", {{"name", QByteArray(a.name) + (k == 0 && changed(i) ? "x" : "")},
                                   {"fc", a.fc}, {"bType", a.bType}});
            }
            e.close("DOType");
            break;
        }
        case 2: {
            const DaTypeDef &d = daTypes().at(n % daTypes().size());
            e.open("DAType", {{"id", idOf(d.id, i)}});
            for (int k = 0; k < d.bdas.size(); ++k) {
                const DaDef &b = d.bdas.at(k);
                const QByteArray name = QByteArray(b.name) + (k == 0 && changed(i) ? "x" : "");
                if (*b.type)
                    e.empty("BDA", {{"name", name}, {"bType", b.bType}, {"type", b.type}});
                else
                    e.empty("BDA", {{"name", name}, {"bType", b.bType}});
            }
            e.close("DAType");
            break;
        }
        default: {
            const EnumTypeDef &d = enumTypes().at(n % enumTypes().size());
            e.open("EnumType", {{"id", idOf(d.id, i)}});
            for (int k = 0; k < d.values.size(); ++k)
                e.leaf("EnumVal", {{"ord", num(d.values.at(k).first)}},
                       QByteArray(d.values.at(k).second) + (k == 0 && changed(i) ? "x" : ""));
            e.close("EnumType");
            break;
        }
        }
    }
    e.close("DataTypeTemplates");
    e.close("SCL");
    // On any failure commit is never reached, and QSaveFile discards its temporary file, so path
    // keeps its previous contents.
    if (!e.finish() || !file.flush() || !file.commit()) {
        qWarning().noquote() << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

// E0001, the name of the IED at SubscriberIndex.
QString SclGenerator::subscriberName()
{
    return QString::fromLatin1(iedName(SubscriberIndex));
}

// Writes the sections in this order: header, substation, communication, every IED, then the
// templates. With Findings::InEveryIed, addresses repeat within each subnetwork and every DOI
// gains one unresolved DAI.
bool SclGenerator::write(const QString &path, int iedCount, Density density, Inputs inputs, Findings findings)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "cannot write" << path << file.errorString();
        return false;
    }
    // A new generator on each call, so two calls with the same arguments write identical files.
    Random rnd;
    Emitter e(file);
    e.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!-- Generated substation configuration for benchmarks -->\n");
    e.open("SCL", {{"xmlns", "http://www.iec.ch/61850/2003/SCL"},
                   {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                   {"xsi:schemaLocation", "http://www.iec.ch/61850/2003/SCL SCL.xsd"}});
    e.open("Header", {{"id", "Generated"}, {"version", "1"}, {"revision", "0"}, {"toolID", "varnel_bench"},
                      {"nameStructure", "IEDName"}});
    e.open("History");
    // The history line records how many IEDs were generated.
    e.empty("Hitem", {{"version", "1"}, {"revision", "0"}, {"when", "2026-01-01T00:00:00"},
                      {"who", "generator"}, {"what", "Created " + num(iedCount) + " IEDs"}});
    e.close("History");
    e.close("Header");
    writeSubstation(e, iedCount);
    writeCommunication(e, iedCount, findings == Findings::InEveryIed);
    // IEDs are written in index order and all draw from the one generator, so an IED's values
    // depend on every IED written before it.
    for (int i = 0; i < iedCount; ++i)
        writeIed(e, i, iedCount, rnd, density == Density::Dense, inputs == Inputs::Subscriber,
                 findings == Findings::InEveryIed);
    // The templates come last, after all the IEDs that refer to their ids.
    writeTemplates(e);
    e.close("SCL");
    if (!e.finish() || !file.flush() || !file.commit()) {
        qWarning().noquote() << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}
