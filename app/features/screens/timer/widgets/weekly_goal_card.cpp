/*
 * Paints the weekly goal as a ring, two lines of text and an edit button, all in one widget
 * without children for them. The data belongs to WeeklyGoalController, which is asked to load when
 * the card is shown; until it has a week, the card has no height, paints nothing and ignores
 * clicks. Its changed signal refreshes both size and picture. A click starts a detached coroutine
 * that shows GoalEditSheet, and m_editing keeps a second one from starting meanwhile.
 */
#include "features/screens/timer/widgets/weekly_goal_card.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "features/screens/timer/controllers/weekly_goal_controller.h"
#include "core/services/ranking/timer_weekly_ranking_data.h" // timeLabelOf
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace kelvra {

namespace {
using ui::FontWeight;
// heightForWidth(), editBox() and paintEvent() all build on these sizes, so the drawing and the
// reserved height move together.
constexpr int kGoalHeroH = 76;
constexpr int kGoalHeadingH = 26;
constexpr int kGoalCardPad = 14;
constexpr qreal kGoalRing = 56;
constexpr QRgb kGoalGold = 0xFFECC855;
constexpr QRgb kGoalTrack = 0xFF2E2E2E;
constexpr QRgb kGoalCardFill = 0xFF222222;
constexpr char32_t kGoalEditGlyph = 0xE1F9; // pencil

// Taking three hours off before reading the date keeps the previous day until the clock's 03:00:
// 02:30 on the 10th still gives the 9th.
QDate goalToday()
{
    return Clock::now().addSecs(-3 * 3600).date(); // the Brasília study day
}
} // namespace

WeeklyGoalCard::WeeklyGoalCard(bool bare, QWidget *parent) : QWidget(parent), m_bare(bare)
{
    m_controller = new WeeklyGoalController(this);
    connect(m_controller, &WeeklyGoalController::changed, this, [this] {
        // The height goes from 0 to its full size when the first week arrives, so the layout has
        // to be told as well as the painter.
        updateGeometry();
        update();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// timeLabelOf() is given seconds, so whole minutes are multiplied back by 60: a goal of 600 goes
// in as 36000. The goal is widened to qint64 first, which keeps the product from overflowing an
// int.
QString WeeklyGoalCard::progressLine() const
{
    const auto &week = m_controller->week();
    if (!week)
        return {};
    if (week->goalMinutes <= 0)
        return QStringLiteral("Sem meta definida");
    // Minutes rounded as the week's hero rounds them: one session reads the same on both.
    return TimerWeeklyRankingEntry::timeLabelOf(studyMinutes(week->focusSeconds) * 60) + QStringLiteral(" de ")
           + TimerWeeklyRankingEntry::timeLabelOf(qint64(week->goalMinutes) * 60);
}

QString WeeklyGoalCard::needLine() const
{
    const auto &week = m_controller->week();
    if (!week)
        return {};
    // Checked before the daily need, so that a missing goal is not announced as one already met.
    if (week->goalMinutes <= 0)
        return QStringLiteral("Defina uma meta para a semana");
    const int need = WeeklyGoalController::perDayNeed(*week, goalToday());
    if (need <= 0)
        return QStringLiteral("Meta batida!");
    return QStringLiteral("Faltam %1min por dia").arg(need);
}

int WeeklyGoalCard::heightForWidth(int) const
{
    if (!m_controller->week())
        return 0;
    // The width plays no part, as the texts are elided rather than wrapped. With heading and
    // padding the height is 26 + 76 + 2 * 14 = 130.
    return m_bare ? kGoalHeroH : kGoalHeadingH + kGoalHeroH + 2 * kGoalCardPad;
}

QSize WeeklyGoalCard::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void WeeklyGoalCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_controller->ensureLoaded();
}

// Places the pencil's circle at the right, centred on the hero strip; paintEvent() also ends the
// text in front of it. Clicks are not tested against it, since the whole card opens the editor.
QRectF WeeklyGoalCard::editBox() const
{
    const qreal top = m_bare ? 0 : kGoalHeadingH + kGoalCardPad;
    const qreal right = m_bare ? width() : width() - kGoalCardPad;
    return {right - 36, top + (kGoalHeroH - 36) / 2.0, 36, 36};
}

// Acts on release inside the card, so dragging off before letting go cancels the click.
void WeeklyGoalCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_controller->week() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        edit();
}

void WeeklyGoalCard::edit()
{
    if (m_editing || !m_controller->week())
        return;
    // Set before the coroutine starts, and cleared by runEdit() once the sheet has answered,
    // whether or not a goal was saved.
    m_editing = true;
    fireAndForget(runEdit(QPointer<WeeklyGoalCard>(this), m_controller->week()->goalMinutes), "WeeklyGoalCard.edit");
}

// The card can be destroyed while the sheet is open, so the coroutine holds a guarded pointer and
// checks it after the wait before touching any member.
QCoro::Task<> WeeklyGoalCard::runEdit(QPointer<WeeklyGoalCard> self, int current)
{
    const bool saved = co_await GoalEditSheet::show(self.data(), current);
    if (!self)
        co_return;
    self->m_editing = false;
    if (saved)
        AppMessage::success(self.data(), QStringLiteral("Meta semanal atualizada"));
}

void WeeklyGoalCard::paintEvent(QPaintEvent *)
{
    const auto &week = m_controller->week();
    if (!week)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // All that follows is placed relative to this strip; the framed variant only moves it inside
    // the padding and below the heading.
    QRectF hero(0, 0, width(), kGoalHeroH);
    if (!m_bare) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kGoalCardFill));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        p.setFont(ui::font(ui::TextStyle{11, FontWeight::Bold, 1.4}));
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.drawText(QRectF(kGoalCardPad, kGoalCardPad / 2.0, width() - 2 * kGoalCardPad, kGoalHeadingH),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("META DA SEMANA"));
        hero = QRectF(kGoalCardPad, kGoalHeadingH + kGoalCardPad, width() - 2 * kGoalCardPad, kGoalHeroH);
    }
    const QColor gold = QColor::fromRgba(kGoalGold);
    const QRectF ring(hero.left() + 4, hero.center().y() - kGoalRing / 2, kGoalRing, kGoalRing);
    p.setPen(QPen(QColor::fromRgba(kGoalTrack), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The 6 px stroke is centred on its line, so an inset of 3 keeps it within the ring's square.
    p.drawEllipse(ring.adjusted(3, 3, -3, -3));
    // Beyond the goal the ring stays full and the label reads 100%.
    const double progress = std::clamp(week->progress(), 0.0, 1.0);
    if (progress > 0) {
        p.setPen(QPen(gold, 6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. Starting
        // at 90 * 16 puts the origin at the top and the negative span runs clockwise: a quarter
        // done is -1440.
        p.drawArc(ring.adjusted(3, 3, -3, -3), 90 * 16, -int(progress * 360 * 16));
    }
    p.setPen(Qt::white);
    p.setFont(ui::font(ui::TextStyle{13, FontWeight::Bold}));
    // Rounded down, as the week's hero says it: 10 of 600 minutes is 1 % on both.
    p.drawText(ring, Qt::AlignCenter, QStringLiteral("%1%").arg(int(std::floor(progress * 100))));
    const qreal x = ring.right() + 14;
    // The text gets what is left between ring and button. Bare and 320 wide, x is 74 and the
    // button starts at 284, which leaves 202.
    const qreal textW = editBox().left() - x - 8;
    p.setFont(ui::font(ui::TextStyle{15, FontWeight::Bold}));
    p.drawText(QRectF(x, hero.top() + 14, textW, 22), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(progressLine(), Qt::ElideRight, int(textW)));
    p.setFont(ui::font(ui::TextStyle{12.5, FontWeight::Regular}));
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.drawText(QRectF(x, hero.top() + 38, textW, 20), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(needLine(), Qt::ElideRight, int(textW)));
    const QRectF edit = editBox();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(edit);
    ui::IconGlyph{kGoalEditGlyph, 16, gold}.paint(p, edit);
}

} // namespace kelvra

#include "moc_weekly_goal_card.cpp"
