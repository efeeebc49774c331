/*
 * Turns an Achievement into a column of widgets and shows it in one of two containers.
 * emblemDescription and emblemDetailLines decide the wording without touching widgets, and
 * EmblemBody lays out their results under the medallion and the tier pill. showEmblemDetail puts
 * the same body either in a desktop dialog, which gets the name as its title, or in EmblemSheet,
 * which adds the name itself. Its coroutine ends once the chosen container has closed.
 */
#include "core/widgets/achievements/emblem_detail.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "core/widgets/centered_text.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/achievements/emblem_medallion.h"
#include "core/widgets/achievements/emblem_tier_pill.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kDetailMedallion = 112;
constexpr qreal kDetailLineIcon = 14;
constexpr int kDetailMaxWidth = 440;
constexpr int kDetailSheetWidth = 560;
constexpr char32_t kLineRarity = 0xE1A4;   // users
constexpr char32_t kLineProgress = 0xE296; // hourglass
constexpr char32_t kLineDate = 0xE2B7;     // calendar-check
constexpr char32_t kLineTitle = 0xE1D6;    // crown
constexpr char32_t kLineXp = 0xE412;       // sparkles
constexpr char32_t kDetailDialogIcon = 0xE04F; // award
// QColor ignores the alpha byte of a plain QRgb value, so these colours are opaque whatever the
// leading byte says.
const QColor kDetailGrey{0xFFB0B0B0};
const QColor kDetailGold{0xFFECC855};
constexpr ui::TextStyle kDetailTitleStyle{20, ui::FontWeight::Bold, -0.2, 1.25};
constexpr ui::TextStyle kDetailBodyStyle{14, ui::FontWeight::Regular, 0, 1.45};
constexpr ui::TextStyle kDetailCaptionStyle{12, ui::FontWeight::Medium, 0, 1.3};

// One icon-and-text line, centred.
class EmblemLineView : public QWidget {
public:
    EmblemLineView(EmblemDetailLine line, QWidget *parent = nullptr) : QWidget(parent), m_line(std::move(line))
    {
        setAccessibleName(m_line.text);
        setFixedHeight(22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = ui::font(kDetailCaptionStyle);
        const QFontMetricsF m(f);
        // The icon and its gap are taken off before eliding, so even the longest line fits the
        // widget together with its icon.
        const qreal maxText = width() - kDetailLineIcon - ui::space::GapSmall;
        const QString text = m.elidedText(m_line.text, Qt::ElideRight, maxText);
        const qreal w = kDetailLineIcon + ui::space::GapSmall + m.horizontalAdvance(text);
        // Icon, gap and the already shortened text are centred as one group. Measuring the full
        // text instead would push x below zero for a long line.
        const qreal x = (width() - w) / 2;
        ui::IconGlyph{m_line.icon, kDetailLineIcon, m_line.color}.paint(
            p, QRectF(x, (height() - kDetailLineIcon) / 2, kDetailLineIcon, kDetailLineIcon));
        p.setFont(f);
        p.setPen(m_line.color);
        // The rect is wider than the measured text by the icon and the gap; with left alignment
        // this leaves the text in place and keeps rounding from clipping its end.
        p.drawText(QRectF(x + kDetailLineIcon + ui::space::GapSmall, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

private:
    EmblemDetailLine m_line;
};

// The sheet: drag handle, name, body, on the surface colour with rounded top corners.
class EmblemSheet : public QWidget {
public:
    EmblemSheet(const Achievement &a, bool locked, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("EmblemDetailSheet"));
        auto *column = new QVBoxLayout(this);
        // The top margin is the handle's offset, its height of 4 and the space down to the name.
        // paintEvent draws the handle from the same Px12 and 4, so both places must change
        // together.
        column->setContentsMargins(ui::space::PaddingPanel, ui::space::Px12 + 4 + ui::space::Px16, ui::space::PaddingPanel,
                                   ui::space::PaddingPanel);
        column->setSpacing(ui::space::GapLarge);
        auto *title = new CenteredText(a.name, kDetailTitleStyle, ui::color::TextPrimary.color());
        title->setAccessibleName(a.name);
        column->addWidget(title);
        column->addWidget(new EmblemBody(a, locked));
    }
    // The height follows the width because the layout is asked for it at each width. layout() is
    // not null here, since the constructor installs it.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The shape reaches one corner radius below the widget, so its rounded bottom corners fall
        // outside the clip and the sheet meets the bottom edge square.
        shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
        p.setClipRect(rect());
        p.fillPath(shape, ui::color::Surface.color());
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        p.drawRoundedRect(QRectF((width() - 36) / 2.0, ui::space::Px12, 36, 4), ui::radius::Handle, ui::radius::Handle);
    }
};
} // namespace

// Blankness is tested on a trimmed copy, but a real description is returned as it is, with any
// surrounding spaces.
QString emblemDescription(const Achievement &a)
{
    if (a.description.trimmed().isEmpty())
        return QStringLiteral("Conquista secreta. O caminho até ela fica entre quem já chegou.");
    return a.description;
}

// The rarity line is present for each achievement; the others depend on the data. A locked emblem
// with progress 3 and requirement 10 gets "3 de 10", while a requirement of 0 gives no progress
// line. The order of the appends is the order on screen.
QList<EmblemDetailLine> emblemDetailLines(const Achievement &a, bool locked)
{
    QList<EmblemDetailLine> lines;
    lines.append({kLineRarity, rarityPhrase(a.rarity), rarityIsNotable(a.rarity) ? tierColor(a.tier) : kDetailGrey});
    if (locked && a.requirementValue > 0)
        lines.append({kLineProgress, QStringLiteral("%1 de %2").arg(a.progressValue).arg(a.requirementValue), kDetailGrey});
    // The date depends on unlockedAt alone and not on the locked flag, so the caller has to keep
    // the two consistent.
    if (a.unlockedAt) {
        const QDate day = StudyDay::dateOf(*a.unlockedAt);
        lines.append({kLineDate, QStringLiteral("Conquistado em %1 de %2 de %3").arg(day.day()).arg(monthShortName(day.month())).arg(day.year()),
                      kDetailGrey});
    }
    if (a.title)
        lines.append({kLineTitle, (locked ? QStringLiteral("Dá o título \"") : QStringLiteral("Libera o título \"")) + *a.title + QLatin1Char('"'),
                      kDetailGold});
    if (a.xpReward > 0)
        lines.append({kLineXp, QStringLiteral("+%1 XP").arg(a.xpReward), kDetailGrey});
    return lines;
}

EmblemBody::EmblemBody(const Achievement &a, bool locked, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EmblemBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    // The alignment flag keeps the medallion and the pill at their own width in the centre; the
    // description and the lines below have none, so they get the full column width and centre
    // their text themselves.
    column->addWidget(new EmblemMedallion(a, kDetailMedallion, locked), 0, Qt::AlignHCenter);
    column->addWidget(new EmblemTierPill(a.tier, false), 0, Qt::AlignHCenter);
    auto *description = new CenteredText(emblemDescription(a), kDetailBodyStyle, kDetailGrey);
    description->setAccessibleName(emblemDescription(a));
    column->addWidget(description);
    // This comes on top of the column's normal spacing and sets the lines apart from the
    // description.
    column->addSpacing(ui::space::GapTight);
    for (const EmblemDetailLine &line : emblemDetailLines(a, locked))
        column->addWidget(new EmblemLineView(line));
}

// The achievement is taken by value so that it lives in the coroutine frame. The context is a
// plain pointer and is used only before the first suspension, so it may go away while the detail
// is open. A null context ends the task at once with nothing shown.
QCoro::Task<> showEmblemDetail(QWidget *context, Achievement achievement, bool locked)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        // A named builder: GCC 12 may destroy a lambda converted inside co_await twice.
        std::function<QWidget *()> builder = [achievement, locked] {
            // The lambda holds its own copies, so it does not depend on this frame whenever show()
            // calls it. Each call makes a new dialog with a new body.
            DesktopDialogOptions options;
            options.icon = kDetailDialogIcon;
            options.accent = tierColor(achievement.tier);
            options.title = achievement.name;
            options.subtitle = tierLabel(achievement.tier);
            options.body = new EmblemBody(achievement, locked);
            options.maxWidth = kDetailMaxWidth;
            options.scrollable = true;
            auto *dialog = new DesktopDialog(options);
            dialog->setObjectName(QStringLiteral("EmblemDetailDialog"));
            return dialog;
        };
        QCoro::Task<QVariant> closed = DesktopDialog::show(context, std::move(builder));
        (void)co_await std::move(closed);
        // Leaving here keeps the sheet below from opening after the dialog has closed. The result
        // of either container is dropped; only the moment of closing matters.
        co_return;
    }
    ui::SheetOptions options;
    options.maxWidth = kDetailSheetWidth;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new EmblemSheet(achievement, locked), options);
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

} // namespace kelvra

#include "moc_emblem_detail.cpp"
