/*
 * Button pictures drawn in code. Each draw function paints one picture on a 100 x 100 grid, and
 * DrawGlyph scales that grid onto a transparent square pixmap of the requested size and dispatches
 * on the glyph. GlyphIcon pairs the normal and active drawings in one icon, IconePrograma caches
 * the logo at five sizes, and DrawBanner paints the main window's top band. TDMImg fills each of
 * its image lists with every glyph in enum order, so a glyph's enum value is its index in any
 * list.
 */
#include "UImg.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

TDMImg *DMImg = nullptr;

namespace {

// This teal is shared by the gear's hub, the logo's gradient end and the banner's left edge.
const QColor kTeal(0, 128, 125);

// Pictures are drawn on a 100 x 100 grid and scaled to the wanted size.
void drawPasta(QPainter &p, bool active)
{
    const QColor body = active ? QColor(255, 214, 90) : QColor(240, 190, 60);
    p.setPen(QPen(QColor(150, 110, 20), 4));
    p.setBrush(body.darker(110));
    // Back of the folder with its tab: the step from (38,22) to (46,30) is the tab's slanted edge.
    // It is filled 10 % darker than the front so that the front flap looks nearer.
    QPainterPath back;
    back.moveTo(8, 22);
    back.lineTo(38, 22);
    back.lineTo(46, 30);
    back.lineTo(92, 30);
    back.lineTo(92, 84);
    back.lineTo(8, 84);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(body);
    // The front flap is drawn after the back and overlaps it. Its top edge is shifted right, from
    // x 20 to 98, which makes it slant.
    QPainterPath front;
    front.moveTo(8, 84);
    front.lineTo(20, 42);
    front.lineTo(98, 42);
    front.lineTo(88, 84);
    front.closeSubpath();
    p.drawPath(front);
}

void drawGerar(QPainter &p, bool active)
{
    const QColor gear = active ? QColor(255, 215, 90) : QColor(225, 225, 215);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.setBrush(gear);
    // save and restore undo the move to the gear centre (42,50) and the rotations, so the arrow
    // below uses plain grid coordinates.
    p.save();
    p.translate(42, 50);
    // Eight teeth, each drawn straight up and then rotated 45 degrees, give 8 x 45 = 360 degrees.
    // Each tooth spans 38 to 22 units from the centre, and its inner part is covered by the body
    // of radius 27 drawn afterwards.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-7, -38, 14, 16));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 27, 27);
    p.setBrush(kTeal);
    p.drawEllipse(QPointF(0, 0), 10, 10);
    p.restore();
    // Arrow: the files go out.
    p.setBrush(active ? QColor(90, 220, 60) : QColor(40, 170, 40));
    QPainterPath arrow;
    arrow.moveTo(58, 60);
    arrow.lineTo(78, 60);
    arrow.lineTo(78, 48);
    arrow.lineTo(98, 72);
    arrow.lineTo(78, 96);
    arrow.lineTo(78, 84);
    arrow.lineTo(58, 84);
    arrow.closeSubpath();
    // The white outline is set after the green brush, so the arrow stands out where it overlaps
    // the gear.
    p.setPen(QPen(Qt::white, 3));
    p.drawPath(arrow);
}

void drawCancelar(QPainter &p, bool active)
{
    p.setPen(Qt::NoPen);
    p.setBrush(active ? QColor(240, 60, 60) : QColor(200, 30, 30));
    p.drawEllipse(QRectF(6, 6, 88, 88));
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(68, 68));
    p.drawLine(QPointF(68, 32), QPointF(32, 68));
}

void drawOk(QPainter &p, bool active)
{
    p.setPen(Qt::NoPen);
    p.setBrush(active ? QColor(70, 200, 70) : QColor(30, 150, 40));
    p.drawEllipse(QRectF(6, 6, 88, 88));
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(28, 52);
    tick.lineTo(44, 68);
    tick.lineTo(72, 34);
    p.drawPath(tick);
}

void drawSair(QPainter &p, bool active)
{
    const QColor c = active ? QColor(255, 80, 60) : QColor(220, 220, 220);
    p.setPen(QPen(c, 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. The arc starts at 120° and runs 300° to 60°,
    // leaving a 60° gap centred on the top, where the vertical stroke goes.
    p.drawArc(QRectF(16, 18, 68, 68), 120 * 16, 300 * 16);
    p.drawLine(QPointF(50, 8), QPointF(50, 50));
}

void drawLog(QPainter &p, bool active)
{
    p.setPen(QPen(QColor(90, 90, 90), 4));
    p.setBrush(active ? QColor(255, 255, 230) : Qt::white);
    QPainterPath sheet;
    sheet.moveTo(18, 6);
    sheet.lineTo(64, 6);
    sheet.lineTo(84, 26);
    sheet.lineTo(84, 94);
    sheet.lineTo(18, 94);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(64, 6), QPointF(64, 26));
    p.drawLine(QPointF(64, 26), QPointF(84, 26));
    p.setPen(QPen(QColor(200, 30, 30), 6));
    // y takes the values 40, 54 and 68; 82 is past 80, so the sheet gets three red lines.
    for (int y = 40; y <= 80; y += 14)
        p.drawLine(QPointF(30, y), QPointF(72, y));
}

void drawSite(QPainter &p, bool active)
{
    const QColor c = active ? QColor(90, 170, 255) : QColor(40, 110, 200);
    p.setPen(QPen(c.darker(130), 4));
    p.setBrush(c);
    p.drawEllipse(QRectF(8, 8, 84, 84));
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(30, 8, 40, 84));
    p.drawLine(QPointF(50, 8), QPointF(50, 92));
    p.drawLine(QPointF(8, 50), QPointF(92, 50));
    p.drawLine(QPointF(16, 28), QPointF(84, 28));
    p.drawLine(QPointF(16, 72), QPointF(84, 72));
}

void drawEntidade(QPainter &p, bool active)
{
    const QColor c = active ? QColor(230, 230, 200) : QColor(200, 200, 180);
    p.setPen(QPen(QColor(80, 80, 80), 3));
    p.setBrush(c);
    QPainterPath roof;
    roof.moveTo(6, 34);
    roof.lineTo(50, 8);
    roof.lineTo(94, 34);
    roof.closeSubpath();
    p.drawPath(roof);
    p.drawRect(QRectF(10, 84, 80, 10));
    // x takes the values 16, 36, 56 and 76, giving four columns between the roof and the base.
    for (int x = 16; x <= 76; x += 20)
        p.drawRect(QRectF(x, 40, 8, 42));
}

void drawReceita(QPainter &p, bool active)
{
    const QColor gold = active ? QColor(255, 220, 80) : QColor(225, 180, 30);
    p.setPen(QPen(gold.darker(150), 3));
    // The coins are drawn from the bottom up at y 70, 54, 38 and 22, each one covering the top of
    // the one below.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(gold);
        p.drawEllipse(QRectF(14, 70 - i * 16, 60, 22));
    }
    p.setBrush(gold.lighter(110));
    p.drawEllipse(QRectF(50, 14, 44, 44));
    QFont f;
    f.setBold(true);
    // A pixel size, unlike a point size, is scaled by the painter's grid transform just like the
    // shapes around it.
    f.setPixelSize(32);
    p.setFont(f);
    p.setPen(gold.darker(170));
    p.drawText(QRectF(50, 14, 44, 44), Qt::AlignCenter, QStringLiteral("$"));
}

void drawImprimir(QPainter &p, bool active)
{
    p.setPen(QPen(QColor(70, 70, 70), 4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 8, 48, 30));
    p.setBrush(active ? QColor(150, 150, 150) : QColor(110, 110, 110));
    p.drawRoundedRect(QRectF(8, 34, 84, 40), 8, 8);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 60, 48, 32));
    p.setPen(QPen(QColor(70, 70, 70), 3));
    p.drawLine(QPointF(34, 72), QPointF(66, 72));
    p.drawLine(QPointF(34, 82), QPointF(66, 82));
}

void drawErro(QPainter &p, bool active)
{
    p.setPen(Qt::NoPen);
    p.setBrush(active ? QColor(240, 60, 60) : QColor(200, 30, 30));
    p.drawEllipse(QRectF(6, 6, 88, 88));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(43, 20, 14, 42), 6, 6);
    p.drawEllipse(QRectF(42, 68, 16, 16));
}

// The active flag is ignored: the hourglass looks the same in both states.
void drawAmpulheta(QPainter &p, bool)
{
    p.setPen(QPen(QColor(230, 230, 230), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 8), QPointF(80, 8));
    p.drawLine(QPointF(20, 92), QPointF(80, 92));
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(QColor(255, 255, 255, 60));
    QPainterPath glass;
    glass.moveTo(26, 12);
    glass.lineTo(74, 12);
    // The curves pinch the glass to a neck between x 46 and 54 at y 50.
    glass.cubicTo(74, 40, 54, 44, 54, 50);
    glass.cubicTo(54, 56, 74, 60, 74, 88);
    glass.lineTo(26, 88);
    glass.cubicTo(26, 60, 46, 56, 46, 50);
    glass.cubicTo(46, 44, 26, 40, 26, 12);
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 80));
    QPainterPath sand;
    sand.moveTo(34, 30);
    sand.lineTo(66, 30);
    sand.lineTo(50, 48);
    sand.closeSubpath();
    // A second subpath in the same path, so the sand in both bulbs is filled by one drawPath call.
    sand.moveTo(50, 66);
    sand.lineTo(70, 86);
    sand.lineTo(30, 86);
    sand.closeSubpath();
    p.drawPath(sand);
}

// The active flag is ignored, so the logo is the same in both states.
void drawLogo(QPainter &p, bool)
{
    QLinearGradient g(0, 0, 100, 100);
    g.setColorAt(0, QColor(40, 200, 190));
    g.setColorAt(1, kTeal.darker(150));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 92, 92));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24, 24, 52, 14));
    p.drawRect(QRectF(43, 24, 14, 54));
}

} // namespace

QPixmap DrawGlyph(Glyph glyph, int size, bool active)
{
    QPixmap pm(size, size);
    // The pixmap is made transparent first, so everything outside the drawn shapes stays
    // see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: size 24 scales by 0.24, so the 88-unit circle of the Ok picture becomes about 21
    // pixels across.
    p.scale(size / 100.0, size / 100.0);
    switch (glyph) {
    case Glyph::Pasta: drawPasta(p, active); break;
    case Glyph::Gerar: drawGerar(p, active); break;
    case Glyph::Cancelar: drawCancelar(p, active); break;
    case Glyph::Ok: drawOk(p, active); break;
    case Glyph::Sair: drawSair(p, active); break;
    case Glyph::Log: drawLog(p, active); break;
    case Glyph::Site: drawSite(p, active); break;
    case Glyph::Entidade: drawEntidade(p, active); break;
    case Glyph::Receita: drawReceita(p, active); break;
    case Glyph::Imprimir: drawImprimir(p, active); break;
    case Glyph::Erro: drawErro(p, active); break;
    case Glyph::Ampulheta: drawAmpulheta(p, active); break;
    case Glyph::Logo: drawLogo(p, active); break;
    }
    return pm;
}

QIcon GlyphIcon(Glyph glyph, int size)
{
    QIcon icon;
    icon.addPixmap(DrawGlyph(glyph, size, false), QIcon::Normal);
    icon.addPixmap(DrawGlyph(glyph, size, true), QIcon::Active);
    return icon;
}

QIcon IconePrograma()
{
    // The static icon is built on the first call only; later calls return the cached icon, which
    // holds the logo at 16, 24, 32, 48 and 64 pixels.
    static QIcon icone;
    if (icone.isNull())
        for (int tamanho : {16, 24, 32, 48, 64})
            icone.addPixmap(DrawGlyph(Glyph::Logo, tamanho));
    return icone;
}

QPixmap DrawBanner(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, kTeal);
    g.setColorAt(1, Qt::black);
    // The gradient fills the whole pixmap, so the new pixmap needs no fill beforehand.
    p.fillRect(pm.rect(), g);

    const int h = size.height();
    // The logo is a fixed 52 pixels and is centred vertically: for a height of 80 it is drawn at y
    // 14.
    p.drawPixmap(10, (h - 52) / 2, DrawGlyph(Glyph::Logo, 52));

    QFont title(QStringLiteral("Tahoma"));
    title.setBold(true);
    // Example for a height of 80: the title font is 32 pixels, bottom-aligned in a box from y 4
    // that is 46 high. The subtitle gets max(10, 13) = 13 pixels in a box from y 48 that is 28
    // high.
    title.setPixelSize(h * 40 / 100);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(74, 4, size.width() - 80, h * 58 / 100), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("LUMEQ"));
    QFont sub(QStringLiteral("Tahoma"));
    sub.setPixelSize(qMax(10, h * 17 / 100));
    p.setFont(sub);
    p.setPen(QColor(200, 240, 235));
    p.drawText(QRect(76, h * 60 / 100, size.width() - 80, h * 36 / 100), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Gerador de arquivos de remessa ao Tribunal de Contas - QUIVEL"));
    return pm;
}

QIcon TImageList::Icon(int index) const
{
    // A negative or too-large index returns a null icon instead of reading past the vector.
    if (index < 0 || index >= Count())
        return QIcon();
    return m_icons[size_t(index)];
}

QPixmap TImageList::Pixmap(int index) const
{
    // The pixmap is taken at the list's own size, which is the size its icons were drawn at.
    return Icon(index).pixmap(m_size, m_size);
}

void TImageList::Add(Glyph glyph)
{
    // Each added icon is rendered at the list's size in both the normal and the active state.
    m_icons.push_back(GlyphIcon(glyph, m_size));
}

TDMImg::TDMImg()
{
    TImageList *lists[] = {&Img16x16,      &ImgImpressao,     &Img24x24,     &ImgCadastro26x26,
                           &ImgGeral26x26, &ImgCadastro32x32, &ImgGeral32x32, &ImgGeral48x48,
                           &Imagens_2016,  &IMG,              &Imagens};
    // The loop walks the glyphs by integer value from Pasta to Logo, so position i in every list
    // holds Glyph(i). That is what TDMImg::Index returns.
    for (TImageList *list : lists)
        for (int g = int(Glyph::Pasta); g <= int(Glyph::Logo); ++g)
            list->Add(Glyph(g));
}
