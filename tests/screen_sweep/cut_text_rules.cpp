#include "screen_sweep/cut_text_rules.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace kelvra::test {

namespace {

// Rounding of glyph advances and of fractional positions.
constexpr qreal kSlack = 1.5;

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}

// Editors scroll their text inside themselves: what they clip is not cut.
bool insideEditor(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
            return true;
    }
    return false;
}

// The visible part stops at the first scrolling viewport, so text that scrolls out of one
// is not read as cut; what the widget or the ancestors inside that viewport clip is.
bool cutOff(const DrawnText &t)
{
    return !t.visible.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(t.body);
}

// A run of icon-font glyphs (the private use area) is a picture, not text to read: a
// watermark icon clipped by its card is drawn so on purpose.
bool iconOnly(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace() && !(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) && !c.isSurrogate())
            return false;
    return true;
}

// An elision that leaves too little to read: fewer than three characters, or a lone number
// cut short ("655…" reads as a different number).
// The same run drawn whole in the same place: a word recoloured by drawing the line again
// through a clip (what a text layout's format ranges do), not a cut.
bool drawnWholeToo(const DrawnText &t, const QList<DrawnText> &drawn)
{
    return std::any_of(drawn.cbegin(), drawn.cend(), [&](const DrawnText &o) {
        return &o != &t && o.widget == t.widget && o.text == t.text && o.body == t.body && !cutOff(o);
    });
}

bool squeezed(const QString &text)
{
    // An elision ends the text; an ellipsis inside it stands for something else (a formula
    // left out of a one-line summary: "Se … e … , qual é o valor de … ?").
    const QString whole = text.trimmed();
    if (!whole.endsWith(QChar(0x2026)))
        return false;
    const QString kept = whole.chopped(1).trimmed();
    return kept.size() < 3 || (kept.back().isDigit() && !kept.contains(u' '));
}

QRectF shownPart(const DrawnText &t)
{
    return t.body & t.visible;
}

bool overlap(const DrawnText &a, const DrawnText &b)
{
    if (a.viewport != b.viewport || a.layer != b.layer) // content scrolling under a fixed bar, a toast over the page
        return false;
    const QRectF both = shownPart(a) & shownPart(b);
    if (both.width() <= kSlack || both.height() <= kSlack)
        return false;
    // The same text drawn twice in place: a shadow or a glow under it.
    const QPointF shift = a.body.topLeft() - b.body.topLeft();
    return !(a.text == b.text && qAbs(shift.x()) <= 3 && qAbs(shift.y()) <= 3);
}

} // namespace

QString widgetLabel(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(gone)");
    const QString name = w->objectName();
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return name.isEmpty() ? cls : cls + u'#' + name;
}

QList<TextFault> textFaults(const QList<DrawnText> &drawn)
{
    QList<TextFault> out;
    QList<const DrawnText *> shown;
    for (const DrawnText &t : drawn) {
        if (!t.widget || insideEditor(t.widget) || iconOnly(t.text))
            continue;
        if (squeezed(t.text))
            out.append({QStringLiteral("squeezed"), widgetLabel(t.widget), t.text, rectText(t.body)});
        else if (cutOff(t) && !drawnWholeToo(t, drawn))
            out.append({QStringLiteral("cut"), widgetLabel(t.widget), t.text,
                        QStringLiteral("text %1, showing %2").arg(rectText(t.body), rectText(t.visible))});
        if (!shownPart(t).isEmpty())
            shown.append(&t);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const DrawnText &a = *shown.at(i);
            const DrawnText &b = *shown.at(j);
            if (overlap(a, b))
                out.append({QStringLiteral("overlap"), widgetLabel(a.widget) + QStringLiteral(" / ") + widgetLabel(b.widget),
                            a.text + QStringLiteral(" / ") + b.text,
                            QStringLiteral("%1 over %2").arg(rectText(a.body), rectText(b.body))});
        }
    }
    return out;
}

} // namespace kelvra::test
