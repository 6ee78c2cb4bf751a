// Draws every image of the editor into resources/icons/ and of the updater into
// resources/update/ (plain PNG files): for the editor one multi-size icon file
// per name (16, 24 and 32 px PNG frames in an icon container, so QIcon picks the
// sharp size and QPixmap gets the largest), the MDI background and the animated
// splash. Run by hand after changing a drawing; the build only reads the results.
//
//   cmake -S resources/icons/generator -B /tmp/make-icons && cmake --build /tmp/make-icons
//   QT_QPA_PLATFORM=offscreen /tmp/make-icons/make-icons resources/icons [preview-folder]

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Palette shared by all drawings.
const QColor kBlue(0x2f, 0x6f, 0xb5);
const QColor kTeal(0x17, 0x93, 0x8a);
const QColor kGreen(0x3a, 0x9a, 0x3f);
const QColor kOrange(0xe0, 0x7b, 0x24);
const QColor kRed(0xd3, 0x3f, 0x3b);
const QColor kPurple(0x7b, 0x52, 0xab);
const QColor kGrey(0x6b, 0x77, 0x85);
const QColor kSlate(0x34, 0x49, 0x5e);
const QColor kYellow(0xf2, 0xb8, 0x22);
// kPaper is the near-white fill behind pages, envelopes, tables, the log sheet and outlined
// badges.
const QColor kPaper(0xfd, 0xfd, 0xfb);

using Draw = std::function<void(QPainter &, int size)>;

// Pictograms are drawn on a 32-unit grid scaled to the pixel size.
void unitScale(QPainter &p, int size)
{
    // Everything drawn after this works in a 32 by 32 unit space; e.g. at 16 px one unit is half a
    // pixel, so a 1.6 wide pen covers 0.8 px.
    p.scale(size / 32.0, size / 32.0);
}

QPen outline(const QColor &c, double width = 1.6)
{
    QPen pen(c, width);
    // Round joins and caps let open strokes, such as the check mark and the bracket polylines, end
    // without square corners.
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QBrush vertical(const QColor &c, double top, double bottom, double y0 = 0, double y1 = 32)
{
    QLinearGradient g(0, y0, 0, y1);
    // lighter and darker take percentages, so the factors are turned into them; e.g. top 1.25
    // gives lighter(125) and bottom 1.05 gives darker(105). The gradient runs from y0 to y1, which
    // default to the full unit grid.
    g.setColorAt(0, c.lighter(int(100 * top)));
    g.setColorAt(1, c.darker(int(100 * bottom)));
    return g;
}

// ---- lettered badges for element kinds -------------------------------------

enum class BadgeStyle { Filled, Outlined, Square };

// Text is fitted in pixel space so every size gets hinted, readable letters.
void badge(QPainter &p, int size, const QString &text, const QColor &color, BadgeStyle style)
{
    // The margin is one pixel from 24 px up and half a pixel below, so small frames keep as much
    // room as possible for the letters.
    const double m = size >= 24 ? 1.0 : 0.5;
    QRectF r(m, m, size - 2 * m, size - 2 * m);
    // Square badges get nearly sharp corners and the others a large radius; e.g. at 32 px 2.56
    // against 7.04 px.
    const double radius = style == BadgeStyle::Square ? size * 0.08 : size * 0.22;
    if (style == BadgeStyle::Outlined) {
        p.setPen(QPen(color, size >= 24 ? 2.0 : 1.0));
        p.setBrush(kPaper);
        // The half-pixel inset moves the outline, which is centred on the rectangle's edge,
        // further into the badge; e.g. at 16 px the edge moves from 0.5 to 1.0.
        r.adjust(0.5, 0.5, -0.5, -0.5);
    } else {
        p.setPen(QPen(color.darker(135), 1.0));
        // The gradient is given in pixels, from 0 to size, because badges are drawn without the
        // unit scale.
        p.setBrush(vertical(color, 1.25, 1.05, 0, size));
    }
    p.drawRoundedRect(r, radius, radius);
    if (style == BadgeStyle::Square) {
        // folded top-right corner marks a type definition
        const double f = size * 0.3;
        // The fold is a triangle across the top-right corner: from f left of the corner on the top
        // edge, to f below it on the right edge, to the inner point; e.g. f is 9.6 px at 32 px.
        QPainterPath fold;
        fold.moveTo(r.right() - f, r.top());
        fold.lineTo(r.right(), r.top() + f);
        fold.lineTo(r.right() - f, r.top() + f);
        fold.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color.lighter(160));
        p.drawPath(fold);
    }

    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    // The text may use the badge width less 3 px from 24 px up, or less 1 px below.
    const double maxWidth = r.width() - (size >= 24 ? 3 : 1);
    // The starting size is 56 percent of the badge for one or two letters and 46 percent for more;
    // e.g. at 32 px 17.92 px for "LD" and 14.72 px for "FCDA".
    double px = size * (text.size() <= 2 ? 0.56 : 0.46);
    // Shrinks by half a pixel at a time until the text fits maxWidth; at 5 px the loop stops
    // whether or not the text fits.
    for (;; px -= 0.5) {
        font.setPixelSize(qMax(5, int(px)));
        if (QFontMetricsF(font).horizontalAdvance(text) <= maxWidth || px <= 5)
            break;
    }
    p.setFont(font);
    p.setPen(style == BadgeStyle::Outlined ? color.darker(120) : Qt::white);
    // Below 24 px the text box reaches half a pixel lower, which moves the centred letters down by
    // a quarter pixel.
    p.drawText(r.adjusted(0, 0, 0, size >= 24 ? 0 : 0.5), Qt::AlignCenter, text);
}

Draw letters(const QString &small, const QString &large, QColor color, BadgeStyle style)
{
    // Captures the labels by value; the 16 px frame gets the short label and larger frames the
    // long one, e.g. "FC" at 16 px and "FCDA" at 24 and 32 px.
    return [=](QPainter &p, int size) { badge(p, size, size <= 16 ? small : large, color, style); };
}

// ---- shared shapes ------------------------------------------------------------

void page(QPainter &p, QRectF r = QRectF(6, 2.5, 20, 27), const QColor &edge = kGrey)
{
    // The page's top-right corner is cut off by 7 units, the size of the folded flap drawn
    // afterwards.
    const double f = 7;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(outline(edge, 1.6));
    p.setBrush(kPaper);
    p.drawPath(path);
    // The fold path stays open, so the brush fills the triangle while the pen draws only its two
    // inner edges.
    QPainterPath fold;
    fold.moveTo(r.right() - f, r.top());
    fold.lineTo(r.right() - f, r.top() + f);
    fold.lineTo(r.right(), r.top() + f);
    p.setBrush(QColor(0xdd, 0xe3, 0xea));
    p.drawPath(fold);
}

void textLines(QPainter &p, double x0, double x1, double y, int count, const QColor &c = kGrey)
{
    p.setPen(outline(c.lighter(120), 2.0));
    // Lines are 4.5 units apart and the last one stops halfway; e.g. with x0 10 and x1 22 the last
    // line ends at 16.
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x0, y + i * 4.5), QPointF(i == count - 1 ? (x0 + x1) / 2 : x1, y + i * 4.5));
}

// Small round badge in the lower right corner carrying a sign.
void cornerBadge(QPainter &p, const QColor &color, const std::function<void(QPainter &)> &sign,
                 QPointF centre = QPointF(23, 23), double radius = 8.5)
{
    // The white rim sets the badge off from the drawing beneath it.
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(vertical(color, 1.2, 1.1, centre.y() - radius, centre.y() + radius));
    p.drawEllipse(centre, radius, radius);
    // save and translate let each sign draw around (0, 0); restore gives later drawing the
    // caller's transform back.
    p.save();
    p.translate(centre);
    sign(p);
    p.restore();
}

void plusSign(QPainter &p, double arm = 4.5, double width = 2.6)
{
    // Both strokes are centred on the origin, so callers translate to the centre of their badge or
    // circle first.
    p.setPen(outline(Qt::white, width));
    p.drawLine(QPointF(-arm, 0), QPointF(arm, 0));
    p.drawLine(QPointF(0, -arm), QPointF(0, arm));
}

void crossSign(QPainter &p, double arm = 3.6, double width = 2.6, const QColor &c = Qt::white)
{
    // Only the arm length sets the size; the pen width is chosen separately, which lets drawDelete
    // and drawCancel draw heavy crosses.
    p.setPen(outline(c, width));
    p.drawLine(QPointF(-arm, -arm), QPointF(arm, arm));
    p.drawLine(QPointF(-arm, arm), QPointF(arm, -arm));
}

void checkSign(QPainter &p, double scale = 1.0, double width = 2.6, const QColor &c = Qt::white)
{
    p.setPen(outline(c, width));
    // NoBrush keeps the open path from being filled as a triangle. The points scale with scale but
    // the pen does not; e.g. drawOk uses scale 2.7 with a 6.8 unit pen.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(-4.2 * scale, 0.2 * scale);
    path.lineTo(-1.2 * scale, 3.2 * scale);
    path.lineTo(4.4 * scale, -3.4 * scale);
    p.drawPath(path);
}

void layers(QPainter &p, const QColor &c, double dy = 0)
{
    // Plates are drawn from the bottom one (i = 2) up, so each upper diamond covers the one below;
    // the top plate is the lightest and the bottom one the darkest.
    for (int i = 2; i >= 0; --i) {
        // Plates step 6 units apart; drawTemplateCheck passes dy of -2.5 to lift the stack clear
        // of its corner badge.
        const double y = 7 + i * 6 + dy;
        QPainterPath d;
        d.moveTo(16, y - 5);
        d.lineTo(29, y + 1.5);
        d.lineTo(16, y + 8);
        d.lineTo(3, y + 1.5);
        d.closeSubpath();
        p.setPen(outline(c.darker(130), 1.4));
        p.setBrush(i == 0 ? c.lighter(125) : (i == 1 ? c : c.darker(115)));
        p.drawPath(d);
    }
}

void magnifier(QPainter &p, QPointF c, double r, const QColor &ring = kSlate)
{
    // The handle is drawn first so the lens covers its inner end; it runs at 45 degrees down-right
    // from 1 to 9 units beyond the rim and always uses kSlate, whatever ring is.
    p.setPen(outline(kSlate, 4.2));
    const QPointF dir(0.7071, 0.7071);
    p.drawLine(c + dir * (r + 1), c + dir * (r + 9));
    p.setPen(outline(ring, 2.6));
    // The glass gradient is centred up and left of the lens centre, which puts the highlight
    // there.
    QRadialGradient glass(c - QPointF(r / 3, r / 3), r * 1.4);
    glass.setColorAt(0, QColor(0xff, 0xff, 0xff));
    glass.setColorAt(1, QColor(0xcf, 0xe3, 0xf5));
    p.setBrush(glass);
    p.drawEllipse(c, r, r);
}

void arrow(QPainter &p, bool up, const QColor &c)
{
    // A block arrow on the full grid with a 26 unit wide head and a 10 unit wide shaft; the down
    // arrow mirrors the up one about y 16.
    QPainterPath a;
    if (up) {
        a.moveTo(16, 3);
        a.lineTo(29, 16);
        a.lineTo(21, 16);
        a.lineTo(21, 29);
        a.lineTo(11, 29);
        a.lineTo(11, 16);
        a.lineTo(3, 16);
    } else {
        a.moveTo(16, 29);
        a.lineTo(29, 16);
        a.lineTo(21, 16);
        a.lineTo(21, 3);
        a.lineTo(11, 3);
        a.lineTo(11, 16);
        a.lineTo(3, 16);
    }
    a.closeSubpath();
    p.setPen(outline(c.darker(140), 1.4));
    p.setBrush(vertical(c, 1.3, 1.05));
    p.drawPath(a);
}

void envelope(QPainter &p, QRectF r)
{
    p.setPen(outline(kGrey, 1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 1.5, 1.5);
    // The flap is an open V from just inside the top corners to 2 units below the centre, stroked
    // only.
    QPainterPath flap;
    flap.moveTo(r.topLeft() + QPointF(1, 1));
    flap.lineTo(r.center().x(), r.center().y() + 2);
    flap.lineTo(r.topRight() + QPointF(-1, 1));
    p.setPen(outline(kBlue, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

void circleSign(QPainter &p, const QColor &c, const QString &glyph, int size)
{
    p.setPen(QPen(c.darker(135), 1.2));
    p.setBrush(vertical(c, 1.3, 1.05));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The glyph uses a fixed 22 unit font on the unit grid, so it scales with the painter like the
    // circle and size is not needed.
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(Qt::white);
    Q_UNUSED(size);
    // The text box sits half a unit below the circle, moving the centred glyph down by that much.
    p.drawText(QRectF(2, 2.5, 28, 28), Qt::AlignCenter, glyph);
}

// ---- pictograms ---------------------------------------------------------------

void drawScl(QPainter &p, int)
{
    // A wider page whose lower band is filled blue and carries a pair of white angle brackets.
    page(p, QRectF(5, 2.5, 22, 27), kBlue.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The band is inset 0.8 units from each side of the page, so the page outline stays visible
    // around it.
    p.drawRect(QRectF(5.8, 19, 20.4, 9.7));
    p.setPen(outline(Qt::white, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12.5, 20.8), QPointF(9.5, 23.9), QPointF(12.5, 27)}));
    p.drawPolyline(QPolygonF({QPointF(19.5, 20.8), QPointF(22.5, 23.9), QPointF(19.5, 27)}));
    textLines(p, 9.5, 19, 8, 2, kBlue);
}

void drawHeader(QPainter &p, int)
{
    page(p);
    textLines(p, 10, 22, 10, 3);
    // The badge carries two white hands from its centre, one straight up and one to the lower
    // right.
    cornerBadge(p, kBlue, [](QPainter &q) {
        q.setPen(outline(Qt::white, 1.8));
        q.drawLine(QPointF(0, 0), QPointF(0, -4.6));
        q.drawLine(QPointF(0, 0), QPointF(3.4, 1.8));
    }, QPointF(23.5, 23.5), 7.5);
}

void drawCommunication(QPainter &p, int)
{
    const QPointF a(16, 6.5), b(6, 24.5), c(26, 24.5);
    // Links are drawn before the nodes, so each node's circle hides the line ends.
    p.setPen(outline(kTeal.darker(120), 2.4));
    p.drawLine(a, b);
    p.drawLine(a, c);
    p.drawLine(b, c);
    for (const QPointF &n : {a, b, c}) {
        p.setPen(QPen(kTeal.darker(140), 1.3));
        // Each node gets its own gradient spanning its circle, so all three are shaded alike.
        p.setBrush(vertical(kTeal, 1.4, 1.0, n.y() - 5, n.y() + 5));
        p.drawEllipse(n, 5, 5);
    }
}

void drawSubNetwork(QPainter &p, int)
{
    // A thick bus with three drops, each ending in a device box with a green light.
    p.setPen(outline(kTeal.darker(120), 3.0));
    p.drawLine(QPointF(3, 9), QPointF(29, 9));
    p.setPen(outline(kTeal.darker(120), 2.0));
    for (double x : {7.0, 16.0, 25.0})
        p.drawLine(QPointF(x, 9), QPointF(x, 18));
    p.setPen(QPen(kSlate.darker(120), 1.2));
    p.setBrush(vertical(kSlate, 1.5, 1.0, 18, 28));
    for (double x : {7.0, 16.0, 25.0})
        p.drawRoundedRect(QRectF(x - 4, 18.5, 8, 9.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7d, 0xe0, 0x8a));
    for (double x : {7.0, 16.0, 25.0})
        p.drawRect(QRectF(x - 2, 21, 4, 2));
}

void drawIed(QPainter &p, int)
{
    p.setPen(QPen(kSlate.darker(140), 1.3));
    p.setBrush(vertical(kSlate, 1.35, 1.1, 5, 27));
    p.drawRoundedRect(QRectF(2.5, 5.5, 27, 21), 2.5, 2.5);
    p.setPen(QPen(QColor(0x1e, 0x5d, 0x3a), 1.0));
    p.setBrush(QColor(0x9b, 0xe8, 0xa5));
    p.drawRect(QRectF(5.5, 9, 13, 9));
    p.setPen(Qt::NoPen);
    // The three lights are green, yellow and red from top to bottom, 4.2 units apart.
    const QColor leds[] = {QColor(0x4c, 0xe0, 0x5a), kYellow, QColor(0xff, 0x55, 0x4a)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(leds[i]);
        p.drawEllipse(QPointF(24.5, 10 + i * 4.2), 1.9, 1.9);
    }
    p.setBrush(QColor(0xc8, 0xd2, 0xdc));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(5.5 + i * 4.8, 21, 3.4, 2.6), 0.8, 0.8);
}

void drawTemplates(QPainter &p, int)
{
    layers(p, kPurple);
}

void drawCommon(QPainter &p, int size)
{
    // Drawn in pixel space because badge fits its text in pixels; the entry in the icon list sets
    // pixelSpace for it.
    badge(p, size, QStringLiteral("<>"), kGrey, BadgeStyle::Filled);
}

void drawNew(QPainter &p, int)
{
    page(p, QRectF(4, 4.5, 20, 25));
    textLines(p, 8, 18, 14, 3);
    // four-pointed spark: a fresh document
    QPainterPath star;
    const QPointF c(24, 8);
    // Eight points alternate between radius 7 and 2.2 around (24, 8), starting straight up at -90
    // degrees, which gives four long and four short points.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 - M_PI / 2;
        const double r = i % 2 ? 2.2 : 7.0;
        const QPointF pt = c + QPointF(qCos(a) * r, qSin(a) * r);
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(outline(QColor(0xb0, 0x7a, 0x00), 1.2));
    p.setBrush(vertical(kYellow, 1.4, 1.0, 1, 15));
    p.drawPath(star);
}

void drawOpen(QPainter &p, int)
{
    // A back panel with a tab, then a front panel whose top is shifted right, which reads as an
    // open folder.
    QPainterPath back;
    back.moveTo(2.5, 7);
    back.lineTo(11, 7);
    back.lineTo(13.5, 9.5);
    back.lineTo(26.5, 9.5);
    back.lineTo(26.5, 26);
    back.lineTo(2.5, 26);
    back.closeSubpath();
    const QColor folder(0xe8, 0xa9, 0x2c);
    p.setPen(outline(folder.darker(150), 1.4));
    p.setBrush(folder.darker(105));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(7, 14);
    front.lineTo(30, 14);
    front.lineTo(26.5, 26);
    front.lineTo(2.5, 26);
    front.closeSubpath();
    p.setBrush(vertical(folder, 1.35, 1.0, 14, 26));
    p.drawPath(front);
}

void drawSave(QPainter &p, int)
{
    QPainterPath body;
    body.moveTo(4, 3.5);
    body.lineTo(24, 3.5);
    body.lineTo(28.5, 8);
    body.lineTo(28.5, 28.5);
    body.lineTo(4, 28.5);
    body.closeSubpath();
    p.setPen(outline(kBlue.darker(150), 1.4));
    p.setBrush(vertical(kBlue, 1.2, 1.1));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    // The grey shutter at the top holds a darker slot; the white label below carries two ruled
    // lines.
    p.setBrush(QColor(0xdf, 0xe6, 0xee));
    p.drawRect(QRectF(9, 4.5, 13, 8));
    p.setBrush(kBlue.darker(130));
    p.drawRect(QRectF(17.5, 6, 3, 5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(8, 17, 16.5, 10.5), 1, 1);
    p.setPen(outline(QColor(0xb5, 0xc0, 0xcc), 1.2));
    p.drawLine(QPointF(10.5, 20.5), QPointF(22, 20.5));
    p.drawLine(QPointF(10.5, 24), QPointF(22, 24));
}

void drawClose(QPainter &p, int)
{
    page(p, QRectF(5, 2.5, 20, 27));
    textLines(p, 9, 19, 10, 3);
    // The badge has the same centre and radius as in drawHeader and drawTemplateCheck, so these
    // icons line up.
    cornerBadge(p, kRed, [](QPainter &q) { crossSign(q, 3.0, 2.4); }, QPointF(23.5, 23.5), 7.5);
}

void drawQuit(QPainter &p, int)
{
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(kRed, 1.25, 1.05));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(outline(Qt::white, 3.0));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 120 degrees and runs 300 degrees
    // counter-clockwise, leaving a 60 degree gap at the top for the bar.
    p.drawArc(QRectF(8.5, 9, 15, 15), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 6.5), QPointF(16, 15));
}

void drawLog(QPainter &p, int)
{
    p.setPen(outline(kGrey, 1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(3.5, 3.5, 25, 25), 2, 2);
    const QColor bullets[] = {kGreen, kYellow, kRed, kGreen};
    // Four coloured bullets with lines; odd rows stop at 20 and even rows at 24.5, so line lengths
    // alternate.
    for (int i = 0; i < 4; ++i) {
        const double y = 8.5 + i * 5;
        p.setPen(Qt::NoPen);
        p.setBrush(bullets[i]);
        p.drawEllipse(QPointF(8.5, y), 1.9, 1.9);
        p.setPen(outline(kGrey.lighter(125), 2.0));
        p.drawLine(QPointF(12.5, y), QPointF(i % 2 ? 20 : 24.5, y));
    }
}

void drawAttribute(QPainter &p, int)
{
    // A table with a blue header row 5.5 units tall, a column divider 11 units from the left and
    // row rules 5.8 units apart.
    const QRectF r(3, 4.5, 26, 23);
    p.setPen(outline(kGrey.darker(110), 1.4));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 5.5));
    p.setBrush(QColor(0xff, 0xfd, 0xb0));
    // The highlight fills the second body row, between the rules at 11.3 and 17.1, inset 0.7
    // units.
    p.drawRect(QRectF(r.left() + 0.7, r.top() + 11.3, r.width() - 1.4, 5.1));
    p.setPen(QPen(kGrey.lighter(130), 1.1));
    p.drawLine(QPointF(r.left() + 11, r.top()), QPointF(r.left() + 11, r.bottom()));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(r.left(), r.top() + 5.5 + i * 5.8), QPointF(r.right(), r.top() + 5.5 + i * 5.8));
    // The frame is drawn again last, so the fills and rules do not cover its edge.
    p.setPen(outline(kGrey.darker(110), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void drawInstance(QPainter &p, int)
{
    p.setPen(outline(kGrey.darker(110), 1.8));
    p.drawLine(QPointF(9, 10), QPointF(9, 24));
    p.drawLine(QPointF(9, 16), QPointF(19, 16));
    p.drawLine(QPointF(9, 24), QPointF(19, 24));
    auto node = [&](QRectF r, const QColor &c) {
        p.setPen(QPen(c.darker(140), 1.2));
        p.setBrush(vertical(c, 1.35, 1.0, r.top(), r.bottom()));
        p.drawRoundedRect(r, 1.5, 1.5);
    };
    // A parent box at the top left and two children; the elbow line branches at y 16 and 24, the
    // children's vertical centres.
    node(QRectF(3.5, 3, 11, 8), kBlue);
    node(QRectF(18, 12.5, 11, 7), kGreen);
    node(QRectF(18, 20.5, 11, 7), kGreen);
}

void drawImport(QPainter &p, int)
{
    QPainterPath tray;
    // The tray's top dips between x 10 and 22 to form a slot, and the arrow's tip at y 21 ends
    // inside that dip.
    tray.moveTo(3, 18);
    tray.lineTo(3, 28);
    tray.lineTo(29, 28);
    tray.lineTo(29, 18);
    tray.lineTo(22, 18);
    tray.lineTo(20, 22);
    tray.lineTo(12, 22);
    tray.lineTo(10, 18);
    tray.closeSubpath();
    p.setPen(outline(kSlate.darker(120), 1.4));
    p.setBrush(vertical(kSlate, 1.6, 1.0, 18, 28));
    p.drawPath(tray);
    QPainterPath a;
    a.moveTo(16, 21);
    a.lineTo(24, 12.5);
    a.lineTo(19.5, 12.5);
    a.lineTo(19.5, 3);
    a.lineTo(12.5, 3);
    a.lineTo(12.5, 12.5);
    a.lineTo(8, 12.5);
    a.closeSubpath();
    p.setPen(outline(kGreen.darker(140), 1.3));
    p.setBrush(vertical(kGreen, 1.35, 1.0, 3, 21));
    p.drawPath(a);
}

void drawSchemaCheck(QPainter &p, int)
{
    QPainterPath shield;
    // Four cubic curves form a shield, pointed at the top centre and at the bottom.
    shield.moveTo(16, 2.5);
    shield.cubicTo(20, 5, 24, 5.5, 28, 5.5);
    shield.cubicTo(28, 18, 24, 25, 16, 29.5);
    shield.cubicTo(8, 25, 4, 18, 4, 5.5);
    shield.cubicTo(8, 5.5, 12, 5, 16, 2.5);
    p.setPen(outline(kBlue.darker(150), 1.4));
    p.setBrush(vertical(kBlue, 1.35, 1.05));
    p.drawPath(shield);
    // The check is drawn on the shield's centre line, 15.5 units down.
    p.translate(16, 15.5);
    checkSign(p, 1.25, 3.0);
}

void drawSemanticCheck(QPainter &p, int)
{
    magnifier(p, QPointF(13, 13), 9.5);
    // Translating to the lens centre puts the check inside the glass.
    p.translate(13, 13);
    checkSign(p, 1.0, 2.8, kGreen.darker(110));
}

void drawTemplateCheck(QPainter &p, int)
{
    // The lifted layer stack leaves the lower right corner free for the badge.
    layers(p, kPurple, -2.5);
    cornerBadge(p, kGreen, [](QPainter &q) { checkSign(q, 0.9, 2.4); }, QPointF(23.5, 23.5), 7.5);
}

void gear(QPainter &p, QPointF c, double outer, double inner, int teeth, const QColor &color)
{
    QPainterPath g;
    // Walks teeth * 4 points around the centre; two consecutive points at the outer radius and two
    // at the inner one give each tooth a flat top. E.g. 8 teeth give 32 points 11.25 degrees
    // apart, starting half a step past 0.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i + 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 < 2) ? outer : inner;
        const QPointF pt = c + QPointF(qCos(a) * r, qSin(a) * r);
        i == 0 ? g.moveTo(pt) : g.lineTo(pt);
    }
    g.closeSubpath();
    QPainterPath hole;
    // Subtracting the hole leaves a transparent centre 42 percent of the inner radius wide, e.g.
    // 4.41 units in drawSetting.
    hole.addEllipse(c, inner * 0.42, inner * 0.42);
    p.setPen(outline(color.darker(150), 1.3));
    p.setBrush(vertical(color, 1.45, 1.0));
    p.drawPath(g.subtracted(hole));
}

void drawSetting(QPainter &p, int)
{
    gear(p, QPointF(16, 16), 14, 10.5, 8, kGrey);
}

void drawFeedback(QPainter &p, int)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2.5, 4, 27, 18.5), 5, 5);
    QPainterPath tail;
    tail.moveTo(8, 21);
    tail.lineTo(7, 29);
    tail.lineTo(15.5, 21);
    tail.closeSubpath();
    p.setPen(outline(kBlue.darker(150), 1.4));
    p.setBrush(vertical(kBlue, 1.35, 1.05, 4, 29));
    // Uniting bubble and tail gives one outline with no seam where the tail joins.
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The three dots sit at x 10, 16 and 22 on y 13.25, the bubble's vertical centre.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(10 + i * 6, 13.25), 2.1, 2.1);
}

void drawUpdate(QPainter &p, int)
{
    p.setPen(outline(kGreen.darker(115), 3.6));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(5.5, 5.5, 21, 21);
    // Two 140 degree arcs starting at 30 and 210 degrees leave 40 degree gaps, from 170 to 210 and
    // from 350 to 30, for the arrow heads.
    p.drawArc(ring, 30 * 16, 140 * 16);
    p.drawArc(ring, 210 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen.darker(115));
    // Each head is a triangle pointing along +x from its tip, then rotated; 90 degrees turns it
    // downward and -90 upward.
    auto head = [&](QPointF tip, double angleDeg) {
        QPainterPath h;
        h.moveTo(0, 0);
        h.lineTo(-6.5, -4.5);
        h.lineTo(-6.5, 4.5);
        h.closeSubpath();
        p.save();
        p.translate(tip);
        p.rotate(angleDeg);
        p.drawPath(h);
        p.restore();
    };
    // arrow heads at the counter-clockwise ends of both arcs
    head(QPointF(16 + 10.5 * qCos(qDegreesToRadians(170.0)) - 0.5, 16 - 10.5 * qSin(qDegreesToRadians(170.0)) + 4), 90);
    // Like the first head, the tip lies on the ring's radius of 10.5, here at 350 degrees, moved
    // 0.5 right and 4 up; y subtracts the sine because screen y grows downward.
    head(QPointF(16 + 10.5 * qCos(qDegreesToRadians(350.0)) + 0.5, 16 - 10.5 * qSin(qDegreesToRadians(350.0)) - 4), -90);
}

void drawAbout(QPainter &p, int size)
{
    circleSign(p, kBlue, QStringLiteral("i"), size);
}

void drawQuestion(QPainter &p, int size)
{
    circleSign(p, kBlue, QStringLiteral("?"), size);
}

void drawSearch(QPainter &p, int)
{
    magnifier(p, QPointF(13, 13), 9);
}

void drawXml(QPainter &p, int)
{
    p.setPen(outline(kSlate, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 8), QPointF(3, 16), QPointF(10, 24)}));
    p.drawPolyline(QPolygonF({QPointF(22, 8), QPointF(29, 16), QPointF(22, 24)}));
    p.setPen(outline(kOrange, 3.0));
    p.drawLine(QPointF(18.5, 6), QPointF(13.5, 26));
}

void drawCopy(QPainter &p, int)
{
    // The back page is grey; the front page, drawn second, overlaps it and takes the blue outline
    // and lines.
    page(p, QRectF(3.5, 2.5, 17, 21));
    page(p, QRectF(11.5, 8.5, 17, 21), kBlue);
    textLines(p, 14.5, 24, 17, 2, kBlue);
}

void drawCut(QPainter &p, int)
{
    // The blades are drawn first so the handle rings and the pivot dot lie on top; the blades
    // cross near the pivot at (16, 13.5).
    p.setPen(outline(QColor(0x8c, 0x98, 0xa6), 2.6));
    p.drawLine(QPointF(10, 3), QPointF(19.5, 20));
    p.drawLine(QPointF(22, 3), QPointF(12.5, 20));
    p.setPen(outline(kRed.darker(110), 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9.5, 24), 4.5, 4.5);
    p.drawEllipse(QPointF(22.5, 24), 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    p.drawEllipse(QPointF(16, 13.5), 1.5, 1.5);
}

void drawPaste(QPainter &p, int)
{
    const QColor board(0xb9, 0x85, 0x4a);
    p.setPen(outline(board.darker(140), 1.4));
    p.setBrush(vertical(board, 1.2, 1.05));
    p.drawRoundedRect(QRectF(4, 4.5, 20, 25), 2, 2);
    p.setBrush(QColor(0xb8, 0xc2, 0xcc));
    p.setPen(outline(kGrey.darker(120), 1.2));
    p.drawRoundedRect(QRectF(9, 2.5, 10, 5), 1.5, 1.5);
    page(p, QRectF(13, 11, 16, 19), kBlue);
    textLines(p, 16, 25.5, 19, 2, kBlue);
}

void drawDelete(QPainter &p, int)
{
    // Two crosses of equal size, a wide dark one and a narrower light one on top, give the light
    // cross a dark border.
    p.translate(16, 16);
    crossSign(p, 9.5, 6.4, kRed.darker(140));
    crossSign(p, 9.5, 4.0, kRed.lighter(115));
}

void drawUp(QPainter &p, int)
{
    arrow(p, true, kBlue);
}

void drawDown(QPainter &p, int)
{
    arrow(p, false, kBlue);
}

// A child element being added: an element box with a plus.
void drawInsert(QPainter &p, int)
{
    p.setPen(outline(kGrey.darker(110), 1.8));
    p.drawLine(QPointF(7, 10), QPointF(7, 21));
    p.drawLine(QPointF(7, 21), QPointF(13, 21));
    p.setPen(QPen(kBlue.darker(140), 1.2));
    p.setBrush(vertical(kBlue, 1.35, 1.0, 2.5, 10.5));
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 8), 1.5, 1.5);
    cornerBadge(p, kGreen, [](QPainter &q) { plusSign(q, 4.6, 2.8); }, QPointF(21.5, 21.5), 9.0);
}

void drawAdd(QPainter &p, int)
{
    p.setPen(QPen(kGreen.darker(135), 1.2));
    p.setBrush(vertical(kGreen, 1.3, 1.05));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.translate(16, 16);
    plusSign(p, 7.5, 4.0);
}

void drawOk(QPainter &p, int)
{
    p.translate(16, 17);
    // The same two-pass stroke as drawDelete: the wide dark check under the narrower light one
    // becomes its border.
    checkSign(p, 2.7, 6.8, kGreen.darker(140));
    checkSign(p, 2.7, 4.2, kGreen.lighter(120));
}

void drawUser(QPainter &p, int)
{
    p.setPen(QPen(kBlue.darker(140), 1.3));
    p.setBrush(vertical(kBlue, 1.4, 1.0, 3, 14));
    p.drawEllipse(QPointF(16, 10), 6.5, 6.5);
    QPainterPath body;
    body.moveTo(3.5, 29);
    body.cubicTo(3.5, 21, 8, 18, 16, 18);
    body.cubicTo(24, 18, 28.5, 21, 28.5, 29);
    body.closeSubpath();
    p.setBrush(vertical(kBlue, 1.2, 1.05, 18, 29));
    p.drawPath(body);
}

void drawMailbox(QPainter &p, int)
{
    envelope(p, QRectF(2.5, 7, 27, 19));
}

void drawSendEmail(QPainter &p, int)
{
    envelope(p, QRectF(2.5, 5, 23, 17));
    QPainterPath plane;
    // A paper plane pointing right from its tip at (30, 16), overlapping the envelope's lower
    // right corner.
    plane.moveTo(30, 16);
    plane.lineTo(12, 22.5);
    plane.lineTo(17.5, 25);
    plane.lineTo(18.5, 30);
    plane.lineTo(21.5, 26.5);
    plane.lineTo(26, 28.5);
    plane.closeSubpath();
    p.setPen(outline(kGreen.darker(145), 1.2));
    p.setBrush(vertical(kGreen, 1.3, 1.0, 16, 30));
    p.drawPath(plane);
}

void drawRegional(QPainter &p, int)
{
    const QRectF g(2.5, 2.5, 27, 27);
    // The gradient centre up and left of the globe's centre lightens that side; the meridian,
    // equator and parallels are translucent white.
    QRadialGradient sea(QPointF(11, 10), 20);
    sea.setColorAt(0, kBlue.lighter(150));
    sea.setColorAt(1, kBlue);
    p.setPen(QPen(kBlue.darker(150), 1.3));
    p.setBrush(sea);
    p.drawEllipse(g);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 2.5, 12, 27));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
    p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
    p.drawLine(QPointF(5, 9.5), QPointF(27, 9.5));
    p.drawLine(QPointF(5, 22.5), QPointF(27, 22.5));
}

// Updater pictures not shared with the editor.
void drawCheckUpdate(QPainter &p, int)
{
    page(p, QRectF(3, 2.5, 18, 24));
    textLines(p, 6.5, 17.5, 8, 4);
    magnifier(p, QPointF(19, 18), 7);
    p.translate(19, 18);
    checkSign(p, 0.75, 2.4, kGreen.darker(110));
}

void drawCancel(QPainter &p, int)
{
    p.setPen(QPen(kRed.darker(135), 1.2));
    p.setBrush(vertical(kRed, 1.3, 1.05));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.translate(16, 16);
    crossSign(p, 6.0, 4.0);
}

void drawLock(QPainter &p, int)
{
    // The shackle is the upper half of an ellipse plus short legs that reach into the body, which
    // is drawn afterwards and covers their ends.
    p.setPen(outline(kGrey.darker(120), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 11), QPointF(9, 14));
    p.drawLine(QPointF(23, 11), QPointF(23, 14));
    p.setPen(outline(kYellow.darker(150), 1.4));
    p.setBrush(vertical(kYellow, 1.3, 1.0, 13, 29));
    p.drawRoundedRect(QRectF(5, 13.5, 22, 16), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    // Keyhole: a dark circle with a slot running down from its centre.
    p.drawEllipse(QPointF(16, 20), 2.4, 2.4);
    p.drawRect(QRectF(15, 20, 2, 5.5));
}

void drawUpload(QPainter &p, int)
{
    p.setPen(outline(kSlate, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3.5, 21), QPointF(3.5, 28.5), QPointF(28.5, 28.5), QPointF(28.5, 21)}));
    p.save();
    // A point (x, y) maps to (16 + 0.7(x − 16), 1.5 + 0.75y): the arrow's tip at y 3 lands at 3.75
    // and its base at y 29 at 23.25, inside the tray whose sides start at 21.
    p.translate(16, 1.5);
    p.scale(0.7, 0.75);
    p.translate(-16, 0);
    arrow(p, true, kBlue);
    p.restore();
}

// Log levels: debug, warning, critical, fatal.
void drawDebug(QPainter &p, int size)
{
    circleSign(p, kGreen, QStringLiteral("i"), size);
}

void drawWarning(QPainter &p, int)
{
    QPainterPath t;
    t.moveTo(16, 2.5);
    t.lineTo(30, 28.5);
    t.lineTo(2, 28.5);
    t.closeSubpath();
    p.setPen(outline(QColor(0xb0, 0x7a, 0x00), 1.6));
    p.setBrush(vertical(kYellow, 1.3, 1.0));
    p.drawPath(t);
    p.setPen(outline(kSlate.darker(130), 3.4));
    p.drawLine(QPointF(16, 11), QPointF(16, 19.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate.darker(130));
    p.drawEllipse(QPointF(16, 24.3), 2, 2);
}

void drawCritical(QPainter &p, int)
{
    p.setPen(QPen(kRed.darker(140), 1.2));
    p.setBrush(vertical(kRed, 1.3, 1.05));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.translate(16, 16);
    crossSign(p, 6.0, 3.8);
}

void drawFatal(QPainter &p, int)
{
    QPolygonF oct;
    // Starting half a step (22.5 degrees) round gives flat edges at the top, bottom and sides; the
    // corners lie 15 units from the centre.
    for (int i = 0; i < 8; ++i) {
        const double a = (i + 0.5) * M_PI / 4;
        oct << QPointF(16 + qCos(a) * 15, 16 + qSin(a) * 15);
    }
    const QColor dark(0x5a, 0x1d, 0x7a);
    p.setPen(QPen(dark.darker(150), 1.2));
    p.setBrush(vertical(dark, 1.5, 1.0));
    p.drawPolygon(oct);
    p.setPen(outline(Qt::white, 3.6));
    p.drawLine(QPointF(16, 7.5), QPointF(16, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 23.5), 2.3, 2.3);
}

// The program's own mark: a "V" whose arms end in network nodes.
void drawVarnel(QPainter &p, int size)
{
    // The rounded tile is drawn in pixels, then the painter switches to the 32 unit grid for the
    // V; the entry in the icon list sets pixelSpace so render does not scale twice.
    const double s = size;
    QLinearGradient bg(0, 0, s, s);
    bg.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    bg.setColorAt(1, QColor(0x10, 0x8f, 0x86));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    // The corner radius is 20 percent of the size, e.g. 6.4 px at 32 px.
    const double r = s * 0.2;
    p.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), r, r);
    p.scale(s / 32.0, s / 32.0);
    // At 16 px and below the strokes get thicker and the crossbar and nodes are left out.
    const bool tiny = size <= 16;
    p.setPen(outline(Qt::white, tiny ? 4.4 : 3.6));
    p.setBrush(Qt::NoBrush);
    const QPointF left(8.5, 8), bottom(16, 25), right(23.5, 8);
    p.drawPolyline(QPolygonF({left, bottom, right}));
    if (!tiny) {
        p.setPen(outline(QColor(255, 255, 255, 150), 1.4));
        p.drawLine(left, right);
        p.setPen(QPen(QColor(0x10, 0x6f, 0x86), 1.2));
        p.setBrush(QColor(0xff, 0xd2, 0x4a));
        for (const QPointF &n : {left, right, bottom})
            p.drawEllipse(n, 3.3, 3.3);
    }
}

// ---- file writers -------------------------------------------------------------

QByteArray pngBytes(const QImage &image)
{
    // Encodes into memory, so writeIcon knows each frame's byte size before writing the directory.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage render(const Draw &draw, int size, bool pixelSpace)
{
    // Premultiplied ARGB filled with transparent, so everything outside the drawing stays
    // see-through in the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Pixel-space drawings scale themselves, so they skip the unit scale here.
    if (!pixelSpace)
        unitScale(p, size);
    draw(p, size);
    // Ending the painter before returning completes all drawing on the image.
    p.end();
    return image;
}

// An icon container of PNG frames; the first frame is what QPixmap loads.
bool writeIcon(const QString &path, const QVector<QImage> &frames)
{
    QVector<QByteArray> data;
    for (const QImage &f : frames)
        data << pngBytes(f);
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds.setByteOrder(QDataStream::LittleEndian);
    // The header holds three little-endian 16-bit values and each frame adds a 16-byte directory
    // entry, so image data starts at 6 + 16·n; e.g. three frames start at byte 54.
    ds << quint16(0) << quint16(1) << quint16(frames.size());
    quint32 offset = 6 + 16 * frames.size();
    for (int i = 0; i < frames.size(); ++i) {
        const int w = frames[i].width();
        // Width and height each get one byte, so frames of 256 px or more are written as 0.
        ds << quint8(w >= 256 ? 0 : w) << quint8(w >= 256 ? 0 : w) << quint8(0) << quint8(0)
           << quint16(1) << quint16(32) << quint32(data[i].size()) << quint32(offset);
        // Each frame's data follows the previous one, so the offset grows by the PNG size just
        // recorded.
        offset += data[i].size();
    }
    for (const QByteArray &d : data)
        ds.writeRawData(d.constData(), d.size());
    QFile file(path);
    // Returns false when the file cannot be opened or not every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// ---- GIF encoder (global palette, LZW, changed-rectangle frames) -------------

const int kBins = 1 << 18; // colours reduced to 6 bits per channel

int binOf(QRgb c)
{
    // Drops the two low bits of each channel and packs red, green and blue as 6-bit fields; alpha
    // is ignored, so transparent pixels fall into the bin of their RGB value.
    return ((qRed(c) >> 2) << 12) | ((qGreen(c) >> 2) << 6) | (qBlue(c) >> 2);
}

struct Palette
{
    std::vector<QRgb> colours;  // at most 255; index 255 is transparent
    std::vector<quint8> lookup; // binOf(colour) -> palette index
};

// Builds a palette of at most maxColours by repeatedly splitting boxes of the colour bins used in
// any frame, then maps every used bin to its nearest palette colour.
Palette medianCut(const QVector<QImage> &frames, int maxColours)
{
    std::vector<quint32> histogram(kBins, 0);
    for (const QImage &f : frames) {
        for (int y = 0; y < f.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
            for (int x = 0; x < f.width(); ++x)
                ++histogram[binOf(line[x])];
        }
    }
    std::vector<int> bins;
    for (int i = 0; i < kBins; ++i)
        if (histogram[i])
            bins.push_back(i);
    // Returns channel c (0 red, 1 green, 2 blue) of a bin, from 0 to 63.
    auto channel = [](int bin, int c) { return (bin >> (12 - 6 * c)) & 63; };
    // Starts with a single box holding every occupied bin.
    std::vector<std::vector<int>> boxes{bins};
    while (int(boxes.size()) < maxColours) {
        // split the box with the widest channel range, weighted by pixel count
        int best = -1, bestChannel = 0;
        double bestScore = 0;
        for (int b = 0; b < int(boxes.size()); ++b) {
            // A box of one bin cannot be split.
            if (boxes[b].size() < 2)
                continue;
            quint64 count = 0;
            for (int bin : boxes[b])
                count += histogram[bin];
            for (int c = 0; c < 3; ++c) {
                int lo = 63, hi = 0;
                for (int bin : boxes[b]) {
                    lo = std::min(lo, channel(bin, c));
                    hi = std::max(hi, channel(bin, c));
                }
                // The score is a channel's range times the square root of the box's pixel count,
                // so large, widely spread boxes split first; e.g. a range of 40 over 10000 pixels
                // scores 4000.
                const double score = double(hi - lo) * std::sqrt(double(count));
                if (score > bestScore) {
                    bestScore = score;
                    best = b;
                    bestChannel = c;
                }
            }
        }
        // Only happens when every box holds a single bin, so the palette can end up with fewer
        // colours than asked for.
        if (best < 0)
            break;
        std::vector<int> &box = boxes[best];
        std::sort(box.begin(), box.end(), [&](int a, int b) { return channel(a, bestChannel) < channel(b, bestChannel); });
        quint64 total = 0, half = 0;
        for (int bin : box)
            total += histogram[bin];
        size_t cut = 0;
        // The cut falls at the bin where the running pixel count reaches half the box's total, so
        // both halves hold about as many pixels.
        for (; cut < box.size() - 1; ++cut) {
            half += histogram[box[cut]];
            if (half * 2 >= total)
                break;
        }
        cut = std::min(cut, box.size() - 2); // both halves keep a colour
        std::vector<int> upper(box.begin() + cut + 1, box.end());
        // The lower part stays in place as the box and the upper part is appended as a new one.
        box.resize(cut + 1);
        boxes.push_back(upper);
    }
    Palette pal;
    for (const auto &box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (int bin : box) {
            // Each palette colour is the pixel-weighted mean of its bins' centres; a bin's centre
            // is channel·4 + 2, e.g. 254 for the value 63.
            const double w = histogram[bin];
            r += w * (channel(bin, 0) * 4 + 2);
            g += w * (channel(bin, 1) * 4 + 2);
            b += w * (channel(bin, 2) * 4 + 2);
            n += w;
        }
        pal.colours.push_back(qRgb(int(r / n), int(g / n), int(b / n)));
    }
    pal.lookup.assign(kBins, 0);
    for (int bin = 0; bin < kBins; ++bin) {
        if (!histogram[bin])
            continue; // only colours that occur are ever looked up
        const int r = channel(bin, 0) * 4 + 2, g = channel(bin, 1) * 4 + 2, b = channel(bin, 2) * 4 + 2;
        int best = 0, bestDist = INT_MAX;
        for (int i = 0; i < int(pal.colours.size()); ++i) {
            const int dr = qRed(pal.colours[i]) - r, dg = qGreen(pal.colours[i]) - g, db = qBlue(pal.colours[i]) - b;
            // The squared distance weights red, green and blue by 3, 4 and 2, so green differences
            // count most.
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        // Indices fit a byte because the palette holds at most 255 colours here.
        pal.lookup[bin] = quint8(best);
    }
    return pal;
}

class BitWriter
{
public:
    // Appends code's bits least significant first after the pending bits and emits whole bytes as
    // they fill; code must fit in bits, and fewer than 8 bits stay pending after each call.
    void write(int code, int bits)
    {
        m_acc |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    void flush()
    {
        // Pads the last partial byte with zero bits.
        if (m_count > 0)
            bytes.append(char(m_acc & 0xff));
        m_acc = 0;
        m_count = 0;
    }
    QByteArray bytes;

private:
    quint32 m_acc = 0;
    int m_count = 0;
};

QByteArray lzw(const std::vector<quint8> &indices)
{
    // With 8-bit indices the clear code is 256 and the end code 257, so new table codes start at
    // 258 with a width of 9 bits.
    const int clear = 256, end = 257;
    BitWriter out;
    // The key packs the current prefix code, at most 12 bits, with the next index.
    QMap<quint32, int> table; // (prefix << 8 | byte) -> code
    int next = 258, bits = 9;
    out.write(clear, bits);
    int prefix = -1;
    for (quint8 k : indices) {
        // The first index only starts the prefix.
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | k;
        auto it = table.constFind(key);
        // The current string grows while prefix plus k is already in the table.
        if (it != table.constEnd()) {
            prefix = it.value();
            continue;
        }
        // Emits the longest known string, then records it extended by k as the next code.
        out.write(prefix, bits);
        if (next < 4096) {
            table.insert(key, next++);
            // The width grows once next passes the current width's range; e.g. once code 512 is
            // assigned next is 513, and later codes are written with 10 bits, up to 12.
            if (next > (1 << bits) && bits < 12)
                ++bits;
        } else {
            // With all 4096 codes used, a clear code is written and the table and width start
            // over.
            out.write(clear, bits);
            table.clear();
            next = 258;
            bits = 9;
        }
        prefix = k;
    }
    // Emits the last pending string; an empty input writes only the clear and end codes.
    if (prefix >= 0)
        out.write(prefix, bits);
    out.write(end, bits);
    out.flush();
    return out.bytes;
}

bool writeGif(const QString &path, const QVector<QImage> &frames, int delayCs)
{
    // One palette serves every frame; with at most 255 colours, index 255 stays free for
    // transparency.
    const Palette pal = medianCut(frames, 255);
    // Needs at least one frame, and every frame is read with the first frame's width and height.
    const int w = frames[0].width(), h = frames[0].height();
    const quint8 transparent = 255;
    QByteArray out("GIF89a");
    auto u16 = [&](int v) { out.append(char(v & 0xff)); out.append(char((v >> 8) & 0xff)); };
    u16(w);
    u16(h);
    out.append(char(0xf7)); // global table of 256 entries
    out.append(char(0));
    out.append(char(0));
    // Entries past the palette, including the transparent index 255, are written black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(pal.colours.size()) ? pal.colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever

    std::vector<quint8> previous;
    for (int f = 0; f < frames.size(); ++f) {
        // Each pixel becomes a palette index through the bin lookup built by medianCut.
        std::vector<quint8> idx(size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(frames[f].constScanLine(y));
            for (int x = 0; x < w; ++x)
                idx[size_t(y) * w + x] = pal.lookup[binOf(line[x])];
        }
        // The first frame covers the whole image; later ones only the bounding box of pixels whose
        // index changed.
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
        if (!previous.empty()) {
            x0 = w; y0 = h; x1 = -1; y1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (idx[size_t(y) * w + x] != previous[size_t(y) * w + x]) {
                        x0 = std::min(x0, x); x1 = std::max(x1, x);
                        y0 = std::min(y0, y); y1 = std::max(y1, y);
                    }
            // An unchanged frame still gets a 1 by 1 image at the origin, which keeps its place
            // and delay in the animation.
            if (x1 < 0) { x0 = y0 = x1 = y1 = 0; }
        }
        std::vector<quint8> sub;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const quint8 v = idx[size_t(y) * w + x];
                // Inside the box, unchanged pixels take the transparent index so the previous
                // frame shows through.
                sub.push_back(!previous.empty() && v == previous[size_t(y) * w + x] ? transparent : v);
            }
        // graphic control: keep the previous frame, transparent index for unchanged pixels
        out.append("\x21\xf9\x04", 3);
        out.append(char(previous.empty() ? 0x04 : 0x05));
        // The delay is in hundredths of a second, e.g. 10 for 100 ms.
        u16(delayCs);
        out.append(char(transparent));
        out.append(char(0));
        out.append(char(0x2c));
        // Position and size of the changed rectangle; e.g. x0 10 and x1 19 give a width of 10.
        u16(x0); u16(y0); u16(x1 - x0 + 1); u16(y1 - y0 + 1);
        out.append(char(0));
        // A minimum code size of 8 matches the 9-bit start width and the clear code 256 used in
        // lzw.
        out.append(char(8));
        const QByteArray data = lzw(sub);
        // Data goes out in sub-blocks of at most 255 bytes, each preceded by its length; e.g. 600
        // bytes become blocks of 255, 255 and 90, then a zero-length block ends the image.
        for (int i = 0; i < data.size(); i += 255) {
            const int n = std::min(255, int(data.size()) - i);
            out.append(char(n));
            out.append(data.constData() + i, n);
        }
        out.append(char(0));
        // previous keeps the full-size indices, not the sub-rectangle, so each frame is compared
        // with the whole last frame.
        previous = idx;
    }
    // The trailer byte ends the file.
    out.append(char(0x3b));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// ---- background and splash -------------------------------------------------------

// Nodes and links of a small single-line network shared by background and splash.
struct Network
{
    QVector<QPointF> nodes;
    QVector<QPair<int, int>> links;
};

// Places nine fixed nodes at fractions of a w by h box offset by (x0, y0); links index into nodes,
// so the background and the splash get the same shape at any size.
Network network(double w, double h, double x0, double y0)
{
    Network n;
    const QVector<QPointF> rel = {{0.10, 0.30}, {0.32, 0.16}, {0.55, 0.34}, {0.80, 0.18}, {0.92, 0.52},
                                   {0.66, 0.68}, {0.40, 0.62}, {0.18, 0.78}, {0.86, 0.86}};
    for (const QPointF &r : rel)
        n.nodes << QPointF(x0 + r.x() * w, y0 + r.y() * h);
    n.links = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {2, 5}, {5, 4}, {5, 6}, {6, 0}, {6, 7}, {5, 8}, {4, 8}};
    return n;
}

QImage background()
{
    // RGB32 has no alpha, so the gradient fill below covers every pixel first.
    const int w = 1600, h = 1000;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w * 0.4, h);
    g.setColorAt(0, QColor(0xf6, 0xf8, 0xfb));
    g.setColorAt(1, QColor(0xe2, 0xe9, 0xf1));
    p.fillRect(image.rect(), g);
    QRadialGradient glow(QPointF(w * 0.78, h * 0.7), w * 0.55);
    glow.setColorAt(0, QColor(0x9f, 0xc4, 0xe6, 60));
    glow.setColorAt(1, QColor(0x9f, 0xc4, 0xe6, 0));
    // The glow fades to alpha 0 and only tints the lower right.
    p.fillRect(image.rect(), glow);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x6f, 0xb5, 14));
    // A faint dot grid every 40 px, starting 20 px in from the edges.
    for (int y = 20; y < h; y += 40)
        for (int x = 20; x < w; x += 40)
            p.drawEllipse(QPointF(x, y), 1.6, 1.6);

    // The network fills 52 percent of the width from 40 percent across and half the height from 28
    // percent down.
    const Network n = network(w * 0.52, h * 0.5, w * 0.4, h * 0.28);
    p.setPen(QPen(QColor(0x2f, 0x6f, 0xb5, 34), 3));
    for (const auto &l : n.links)
        p.drawLine(n.nodes[l.first], n.nodes[l.second]);
    for (const QPointF &pt : n.nodes) {
        p.setPen(QPen(QColor(0x2f, 0x6f, 0xb5, 46), 3));
        p.setBrush(QColor(0xff, 0xff, 0xff, 120));
        p.drawEllipse(pt, 13, 13);
    }

    QFont font(QStringLiteral("Lato"));
    font.setWeight(QFont::Black);
    font.setPixelSize(120);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x4f, 0x84, 22));
    // The name is drawn very faintly in the lower right, 70 px in from the right and 50 px up from
    // the bottom.
    p.drawText(QRectF(0, 0, w - 70, h - 50), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Varnel"));
    return image;
}

QImage splashFrame(int frame, int frames)
{
    const int w = 480, h = 280;
    const double t = double(frame) / frames; // 0 .. 1 over the three seconds
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x12, 0x33, 0x58));
    g.setColorAt(1, QColor(0x0b, 0x22, 0x3c));
    p.fillRect(image.rect(), g);

    // the network on the right, with light pulses running along its links
    const Network n = network(230, 190, 235, 28);
    p.setPen(QPen(QColor(0x4f, 0x9c, 0xd9, 90), 2));
    for (const auto &l : n.links)
        p.drawLine(n.nodes[l.first], n.nodes[l.second]);
    for (int i = 0; i < n.links.size(); ++i) {
        // Each pulse crosses its link twice per loop, offset by 0.37 per link so the pulses are
        // out of step; e.g. link 3 at t 0.5 sits at fmod(1 + 1.11, 1), 0.11 of the way. Since t·2
        // is whole at t 0 and 1, the last frame leads back into the first.
        const double phase = std::fmod(t * 2 + i * 0.37, 1.0);
        const QPointF a = n.nodes[n.links[i].first], b = n.nodes[n.links[i].second];
        const QPointF pos = a + (b - a) * phase;
        QRadialGradient pulse(pos, 7);
        pulse.setColorAt(0, QColor(0xff, 0xd2, 0x4a, 230));
        pulse.setColorAt(1, QColor(0xff, 0xd2, 0x4a, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(pulse);
        p.drawEllipse(pos, 7, 7);
    }
    for (int i = 0; i < n.nodes.size(); ++i) {
        // Node brightness beats twice per loop, each node a ninth of a beat behind the previous
        // one; lighter runs from 100 to 150.
        const double beat = 0.5 + 0.5 * std::sin((t * 2 + i / 9.0) * 2 * M_PI);
        p.setPen(QPen(QColor(0x7f, 0xc4, 0xf5), 1.6));
        p.setBrush(QColor(0x17, 0x93, 0x8a).lighter(100 + int(50 * beat)));
        p.drawEllipse(n.nodes[i], 5.5, 5.5);
    }

    // the mark and the name
    p.save();
    // drawVarnel draws in pixels from the origin, so the translation alone places the 64 px mark.
    p.translate(36, 76);
    drawVarnel(p, 64);
    p.restore();
    QFont title(QStringLiteral("Lato"));
    title.setWeight(QFont::Black);
    title.setPixelSize(58);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPointF(112, 130), QStringLiteral("Varnel"));
    QFont sub(QStringLiteral("Lato"));
    sub.setPixelSize(15);
    sub.setWeight(QFont::Medium);
    p.setFont(sub);
    p.setPen(QColor(0xa9, 0xcd, 0xee));
    p.drawText(QPointF(38, 172), QStringLiteral("SCL configuration editor"));
    p.setPen(QColor(0x7f, 0xa6, 0xcc));
    p.drawText(QPointF(38, 194), QStringLiteral("IEC 61850 substation configuration"));

    // progress across the three seconds
    const QRectF track(38, 238, w - 76, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(track, 2, 2);
    QLinearGradient fill(track.left(), 0, track.right(), 0);
    fill.setColorAt(0, QColor(0x17, 0xb3, 0xa6));
    fill.setColorAt(1, QColor(0xff, 0xd2, 0x4a));
    p.setBrush(fill);
    // The fill reaches (frame + 1)/frames of the 404 px track, so the last frame shows it full;
    // e.g. frame 0 of 30 fills about 13.5 px.
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * (frame + 1) / frames, track.height()), 2, 2);
    QFont small(QStringLiteral("Lato"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(0x7f, 0xa6, 0xcc));
    p.drawText(QRectF(38, 248, w - 76, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1.0.2"));
    p.end();
    return image;
}

struct IconSpec
{
    QString name;
    Draw draw;
    bool pixelSpace = false; // draws in pixels itself (badges, the program mark)
};

} // namespace

int main(int argc, char **argv)
{
    // The application object has to exist before fonts are used for badges and texts.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-icons OUTPUT-FOLDER [PREVIEW-FOLDER]\n");
        // The usage error returns 2, apart from 1 for failed writes.
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString previewDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // mkpath creates missing parent folders; if it fails, the later writes fail and are counted.
    QDir().mkpath(outDir);
    if (!previewDir.isEmpty())
        QDir().mkpath(previewDir);

    // Short names keep the badge table below readable.
    const BadgeStyle F = BadgeStyle::Filled, O = BadgeStyle::Outlined, S = BadgeStyle::Square;
    const QColor instance(0x2e, 0x8b, 0x57);
    // Each entry gives the file name and the drawing; a third field of true marks drawings that
    // work in pixel space. A repeated name would overwrite the earlier file.
    const QVector<IconSpec> icons = {
        // document structure
        {"scl", drawScl}, {"header", drawHeader}, {"communication", drawCommunication},
        {"subnetwork", drawSubNetwork}, {"ied", drawIed}, {"DataTypeTemplates", drawTemplates},
        {"SclCommon", drawCommon, true},
        {"ld", letters("LD", "LD", kBlue, F), true}, {"ln", letters("LN", "LN", kTeal, F), true},
        // data sets and control blocks
        {"ds", letters("DS", "DS", kOrange, F), true}, {"fcda", letters("FC", "FCDA", kOrange, O), true},
        {"report", letters("RP", "RPT", kRed, F), true}, {"gse", letters("GS", "GSE", kRed, F), true},
        {"smv", letters("SV", "SMV", kRed, F), true}, {"lg", letters("LG", "LOG", kRed, F), true},
        {"inputs", letters("IN", "IN", kGrey, F), true},
        // instance data
        {"doi", letters("DO", "DOI", instance, F), true}, {"sdi", letters("SD", "SDI", instance, F), true},
        {"dai", letters("DA", "DAI", instance, F), true},
        // type definitions and their members
        {"lntype", letters("LN", "LNT", kPurple, S), true}, {"dotype", letters("DO", "DOT", kPurple, S), true},
        {"datype", letters("DA", "DAT", kPurple, S), true}, {"enumtype", letters("EN", "ENT", kPurple, S), true},
        {"do", letters("DO", "DO", kPurple, O), true}, {"sdo", letters("SD", "SDO", kPurple, O), true},
        {"da", letters("DA", "DA", kPurple, O), true}, {"bda", letters("BD", "BDA", kPurple, O), true},
        {"enumval", letters("EV", "EV", kPurple, O), true},
        // actions
        {"new", drawNew}, {"open", drawOpen}, {"save", drawSave}, {"close", drawClose},
        {"quit", drawQuit}, {"log", drawLog}, {"attribute", drawAttribute},
        {"instance", drawInstance}, {"import", drawImport}, {"schema_check", drawSchemaCheck},
        {"semantic_check", drawSemanticCheck}, {"template_check", drawTemplateCheck},
        {"setting", drawSetting}, {"feedback", drawFeedback}, {"update", drawUpdate},
        {"about", drawAbout}, {"search", drawSearch}, {"xml", drawXml}, {"copy", drawCopy},
        {"cut", drawCut}, {"paste", drawPaste}, {"delete", drawDelete}, {"up", drawUp},
        {"down", drawDown}, {"insert", drawInsert}, {"add", drawAdd}, {"ok", drawOk},
        // dialog pictures
        {"question", drawQuestion}, {"user", drawUser}, {"mailbox", drawMailbox},
        {"sendemail", drawSendEmail}, {"regional", drawRegional},
        // log levels
        {"debug", drawDebug}, {"warning", drawWarning}, {"critical", drawCritical}, {"fatal", drawFatal},
        // the program
        {"varnel", drawVarnel, true},
    };

    int failures = 0;
    // preview sheet: per icon its 32, 24 and 16 px frames side by side, 8 icons a row
    const int perRow = 8, cellW = 84, cellH = 38;
    // Rows are rounded up; e.g. 65 icons give (65 + 7) / 8 = 9 rows and a height of 9·38 + 4 = 346
    // px.
    QImage sheet(perRow * cellW + 4, int((icons.size() + perRow - 1) / perRow) * cellH + 4,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter sheetPainter(&sheet);
    int index = 0;
    for (const IconSpec &icon : icons) {
        QVector<int> sizes = {32, 24, 16};
        if (icon.name == "varnel")
            sizes = {128, 256, 64, 48, 32, 24, 16}; // 128 first: the About picture
        QVector<QImage> frames;
        for (int s : sizes)
            frames << render(icon.draw, s, icon.pixelSpace);
        // A failed icon is reported and counted, and the remaining icons are still written.
        if (!writeIcon(outDir + "/" + icon.name + ".ico", frames)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(icon.name));
            ++failures;
        }
        // A cell of 84 px fits the 32, 24 and 16 px frames with 4 px gaps: 32 + 4 + 24 + 4 + 16 +
        // 4 = 84.
        int x = 4 + (index % perRow) * cellW;
        const int y = 4 + (index / perRow) * cellH;
        for (const QImage &f : frames) {
            // Frames above 32 px, only drawVarnel's, are left off the sheet.
            if (f.width() > 32)
                continue;
            // Smaller frames are centred vertically in the 32 px row.
            sheetPainter.drawImage(x, y + (32 - f.height()) / 2, f);
            x += f.width() + 4;
        }
        ++index;
    }
    sheetPainter.end();

    // The updater's pictures: plain PNG files, 32 px, its big window picture 64 px.
    struct Picture
    {
        QString name;
        Draw draw;
        int size;
    };
    // Each picture is a single PNG rendered on the unit grid at its given size.
    const QVector<Picture> updater = {
        {"about", drawAbout, 32},   {"cancel", drawCancel, 32},   {"check", drawCheckUpdate, 32},
        {"lock", drawLock, 32},     {"ok", drawOk, 32},           {"open", drawOpen, 32},
        {"quit", drawQuit, 32},     {"regional", drawRegional, 32}, {"setting", drawSetting, 32},
        {"update", drawUpdate, 32}, {"update_big", drawUpdate, 64}, {"upload", drawUpload, 32},
        {"xml", drawXml, 32},
    };
    // The updater folder sits beside the output folder, e.g. resources/update for resources/icons.
    const QString updaterDir = outDir + "/../update";
    QDir().mkpath(updaterDir);
    for (const Picture &picture : updater) {
        // update_big reuses drawUpdate at 64 px; the unit grid scales it.
        if (!render(picture.draw, picture.size, false).save(updaterDir + "/" + picture.name + ".png", "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(picture.name));
            ++failures;
        }
    }

    const QImage bg = background();
    if (!bg.save(outDir + "/background.png", "PNG"))
        ++failures;

    QVector<QImage> splash;
    const int frames = 30; // 30 x 100 ms: one pass in the three seconds the splash shows
    for (int i = 0; i < frames; ++i)
        splash << splashFrame(i, frames);
    // The delay of 10 is in hundredths of a second, the 100 ms per frame above.
    if (!writeGif(outDir + "/gifSplash.gif", splash, 10))
        ++failures;

    // Previews are written only when a second folder is given, and their failures are not counted;
    // the doubled sheet uses FastTransformation, so each pixel becomes a sharp 2 by 2 block.
    if (!previewDir.isEmpty()) {
        // enlarged contact sheet, one column per icon in the order above
        sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(previewDir + "/icons-x2.png");
        sheet.save(previewDir + "/icons.png");
        splash.first().save(previewDir + "/splash-first.png");
        splash.last().save(previewDir + "/splash-last.png");
        bg.scaled(800, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(previewDir + "/background.png");
        // Each icon also gets its own 32 px preview file.
        for (const IconSpec &icon : icons)
            render(icon.draw, 32, icon.pixelSpace).save(previewDir + "/" + icon.name + "-32.png");
    }
    // Any counted failure makes the exit status 1.
    return failures ? 1 : 0;
}
