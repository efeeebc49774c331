/*
 * Builds a permission request in one of two forms, a question with its answers or a single line
 * with the result, out of child widgets in a vertical layout, while the card paints the rounded
 * box behind them. The constructor picks the form once, by whether an outcome is present, so a new
 * outcome needs a new card. A press on an answer travels through the action's onPressed to the
 * card's callback with the name of the choice. The card's size comes from its layout, whose top
 * margin reserves a strip that paintEvent leaves unpainted.
 */
#include "features/screens/ai/widgets/ai_permission_card.h"

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kPermissionAbove = ui::space::Px10;
constexpr int kPermissionPad = ui::space::Px14;
constexpr int kPermissionResolvedPadV = ui::space::Px10;
constexpr qreal kPermissionRadius = ui::radius::Card;
constexpr qreal kPermissionHeadingPx = 10;
constexpr qreal kPermissionHeadingIcon = 12;
constexpr qreal kPermissionActionPx = 12;
constexpr qreal kPermissionResolvedIcon = 14;
constexpr int kPermissionActionPad = ui::space::Px10;
const QString kPermissionGranted = QStringLiteral("granted");

// Shared by both kinds of action. Each one measures and paints with the same weight, so a change
// of weight has to be made in its sizeHint and its paintEvent together, or the label no longer
// fits its box.
QFont permissionActionFont(ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{kPermissionActionPx, weight});
}

// A row of one icon and one line of text.
class AiIconLine : public QWidget {
public:
    AiIconLine(ui::IconRef icon, qreal iconPx, QColor iconColor, int gap, QString text, ui::TextStyle style,
               QColor textColor, QWidget *parent = nullptr)
        : QWidget(parent), m_icon(icon), m_iconPx(iconPx), m_iconColor(iconColor), m_gap(gap), m_text(std::move(text)),
          m_font(ui::font(style)), m_textColor(textColor)
    {
        // The height is fixed because the text is one line and does not wrap.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(m_text);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(m_font);
        // Rounded up so that a fractional text width is not cut: an icon of 12, a gap of 6 and a
        // text of 80.3 give 98.3, so 99. The taller of icon and font sets the height.
        return {int(std::ceil(m_iconPx + m_gap + fm.horizontalAdvance(m_text))), int(std::ceil(std::max(m_iconPx, fm.height())))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Icon and text are each centred on the full height, so they stay aligned whichever of the
        // two is taller.
        ui::IconGlyph::of(m_icon, m_iconPx, m_iconColor).paint(p, QRectF(0, (height() - m_iconPx) / 2, m_iconPx, m_iconPx));
        p.setFont(m_font);
        p.setPen(m_textColor);
        p.drawText(QRectF(m_iconPx + m_gap, 0, width() - m_iconPx - m_gap, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    ui::IconRef m_icon;
    qreal m_iconPx;
    QColor m_iconColor;
    int m_gap;
    QString m_text;
    QFont m_font;
    QColor m_textColor;
};

// _TextAction: the label in light grey, 10 px of padding on every side, all tappable.
class AiPermissionTextAction : public ui::Pressable {
public:
    AiPermissionTextAction(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr)
        : ui::Pressable(parent), m_label(label)
    {
        setCursor(Qt::PointingHandCursor);
        // Tab focus only: the action can be reached from the keyboard, but a click does not take
        // the focus away from where it was.
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        onPressed = std::move(onTap);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(permissionActionFont(ui::FontWeight::SemiBold));
        // The padding belongs to the widget and not to the layout around it, which is what makes
        // it tappable. buildOpen subtracts it again from the spacing above the row.
        return {int(std::ceil(fm.horizontalAdvance(m_label))) + 2 * kPermissionActionPad,
                int(std::ceil(fm.height())) + 2 * kPermissionActionPad};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(permissionActionFont(ui::FontWeight::SemiBold));
        p.setPen(isHovered() ? ui::color::TextPrimary : ui::color::TextBody);
        // Only the left padding is applied here. The right one is what sizeHint leaves over, and
        // the vertical ones come from centring.
        p.drawText(rect().adjusted(kPermissionActionPad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }

private:
    QString m_label;
};

// _SolidAction: a pill tinted with its colour (16 %), bordered in it (45 %).
class AiPermissionSolidAction : public ui::Pressable {
public:
    AiPermissionSolidAction(const QString &label, QColor color, std::function<void()> onTap, QWidget *parent = nullptr)
        : ui::Pressable(parent), m_label(label), m_color(color)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        onPressed = std::move(onTap);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(permissionActionFont(ui::FontWeight::Bold));
        return {int(std::ceil(fm.horizontalAdvance(m_label))) + 2 * ui::space::Px16,
                int(std::ceil(fm.height())) + 2 * ui::space::Px8};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts a one-pixel border on pixel centres and keeps its outer half
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::withAlpha(m_color, 0.45), ui::space::Hairline));
        p.setBrush(ui::withAlpha(m_color, isHovered() ? 0.24 : 0.16));
        // A radius of half the height turns the short sides into half circles.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(permissionActionFont(ui::FontWeight::Bold));
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QColor m_color;
};
} // namespace

AiPermissionCard::AiPermissionCard(AiPermissionRequest request, std::optional<QString> outcome,
                                   std::function<void(const QString &)> onResolve, QWidget *parent)
    : QWidget(parent), m_request(std::move(request)), m_outcome(std::move(outcome)), m_onResolve(std::move(onResolve))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    ui::setAccessibleRole(this, QAccessible::Grouping);
    // Any outcome counts as resolved, even one that is not "granted". The build methods read the
    // members because the parameters have already been moved from.
    if (m_outcome)
        buildResolved();
    else
        buildOpen();
}

void AiPermissionCard::buildOpen()
{
    setAccessibleName(QStringLiteral("Ciclo de Estudos: ") + m_request.title);
    auto *column = new QVBoxLayout(this);
    // The top margin is the unpainted strip plus the inner padding. paintEvent moves the box down
    // by the same kPermissionAbove, so the two must change together or the content leaves its box.
    column->setContentsMargins(kPermissionPad, kPermissionAbove + kPermissionPad, kPermissionPad, kPermissionPad - ui::space::Px4);
    column->setSpacing(0);
    column->addWidget(new AiIconLine(ai_icon::StudyCycle, kPermissionHeadingIcon, ui::color::Gold, ui::space::Px6,
                                     QStringLiteral("Ciclo de Estudos"),
                                     {kPermissionHeadingPx, ui::FontWeight::SemiBold, 0.2}, ui::color::Gold, this));
    column->addSpacing(ui::space::Px10);
    column->addWidget(new ui::TextBlockView(m_request.title, {14, ui::FontWeight::Bold, 0, 1.3}, ui::color::TextPrimary, 0, this));
    column->addSpacing(ui::space::Px6);
    column->addWidget(new ui::TextBlockView(m_request.impact, {12, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody, 0, this));
    // The text actions bring their own padding at the top, so it is taken off here: Px14 less Px10
    // leaves 4 of spacing, and the labels still sit 14 below the impact text.
    column->addSpacing(ui::space::Px14 - kPermissionActionPad);

    // Makes one press handler for each answer. The choice is kept as a pointer, which holds only
    // because the callers pass string literals; this stays valid because the actions are children
    // of the card. With no callback a press does nothing.
    auto resolve = [this](const char *choice) {
        return [this, choice] {
            if (m_onResolve)
                m_onResolve(QString::fromLatin1(choice));
        };
    };
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both branches add the stretch, so "Negar" and "Permitir" stay at the right edge whether or
    // not "Sempre permitir" stands on the left. For a request that cannot be reversed, "always" is
    // not offered at all.
    if (m_request.reversible) {
        row->addWidget(new AiPermissionTextAction(QStringLiteral("Sempre permitir"), resolve("always"), this));
        row->addStretch(1);
    } else {
        row->addStretch(1);
    }
    row->addWidget(new AiPermissionTextAction(QStringLiteral("Negar"), resolve("deny"), this));
    row->addSpacing(ui::space::Px8);
    // The pill has less vertical padding than the text actions (Px8 against Px10), so it is
    // centred to bring its label level with theirs.
    row->addWidget(new AiPermissionSolidAction(QStringLiteral("Permitir"), ui::color::Gold, resolve("once"), this), 0,
                   Qt::AlignVCenter);
    column->addLayout(row);
}

void AiPermissionCard::buildResolved()
{
    // Every outcome other than exactly "granted" reads as a refusal, so a further kind of outcome
    // would need its own case here.
    const bool granted = isGranted();
    const QString text = granted ? QStringLiteral("Aplicado") : QStringLiteral("Você recusou");
    setAccessibleName(text);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px12, kPermissionAbove + kPermissionResolvedPadV, ui::space::Px12,
                               kPermissionResolvedPadV);
    column->addWidget(new AiIconLine(granted ? ai_icon::Check : ai_icon::Close, kPermissionResolvedIcon,
                                     granted ? QColor(ui::color::Success) : QColor(ui::color::TextBody), ui::space::Px8, text,
                                     {12, ui::FontWeight::SemiBold}, ui::color::TextBody, this));
}

int AiPermissionCard::heightForWidth(int width) const
{
    // The result includes the layout's margins, so it counts the strip above the box too. Before a
    // build method has run there is no layout, and the height is 0.
    return layout() ? layout()->heightForWidth(width) : 0;
}

QSize AiPermissionCard::sizeHint() const
{
    // Without a layout the size is invalid, which Qt's layouts take as no preference.
    return layout() ? layout()->sizeHint() : QSize();
}

void AiPermissionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The top edge starts below the unpainted strip, which acts as the distance to whatever stands
    // above the card.
    const QRectF box = QRectF(rect()).adjusted(0.5, kPermissionAbove + 0.5, -0.5, -0.5);
    // Presence of an outcome alone picks the fainter look; granted and refused share the same box
    // and differ only in their line.
    if (m_outcome) {
        p.setPen(QPen(QColor(ui::color::Outline.withAlpha(0.6)), ui::space::Hairline));
        p.setBrush(QColor(ui::color::Surface.withAlpha(0.5)));
    } else {
        p.setPen(QPen(QColor(ui::color::Gold.withAlpha(0.3)), ui::space::Hairline));
        p.setBrush(QColor(ui::color::Surface.withAlpha(0.85)));
    }
    p.drawRoundedRect(box, kPermissionRadius, kPermissionRadius);
}

} // namespace kelvra

#include "moc_ai_permission_card.cpp"
