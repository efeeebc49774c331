/*
 * Builds the anchored question menu and runs one choice from it. showQuestionActionsMenu wraps the
 * popup in a theme scope, shows it on a route and waits; a tapped row closes that route with its
 * entry index, and the waiting coroutine turns the index back into an action. Rows never run
 * actions themselves, so an action starts only after the route has delivered its result.
 */
#include "core/widgets/questions/menu/question_actions_popup.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/anchored_route.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kPopupPadH = ui::space::Px16;
constexpr int kPopupGap = ui::space::Px12;
constexpr qreal kPopupHover = 0.06;

class PopupRow : public ui::Pressable {
public:
    PopupRow(const QuestionMenuEntry &entry, const QuestionActionsLook &look, QWidget *parent)
        : ui::Pressable(parent), m_entry(entry), m_look(look)
    {
        ui::setAccessibleRole(this, QAccessible::MenuItem);
        setAccessibleName(entry.label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the row when the pointer enters or leaves; the highlight depends on
        // this because paintEvent reads underMouse().
        setAttribute(Qt::WA_Hover);
        setFixedHeight(m_look.rowHeight);
    }
    QSize sizeHint() const override
    {
        // Measures with the same labelFont() that paintEvent draws with. The label is not elided,
        // so the width is rounded up to keep a fraction of a pixel from cutting it.
        const QFontMetricsF fm(labelFont());
        return {int(std::ceil(kPopupPadH * 2 + m_look.icon + kPopupGap + fm.horizontalAdvance(m_entry.label))),
                m_look.rowHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isPressed())
            p.fillRect(rect(), ui::withAlpha(n.textPrimary(), kPopupHover));
        const QColor iconColor = m_entry.color.value_or(n.textSecondary());
        ui::IconGlyph{m_entry.icon, m_look.icon, iconColor}.paint(
            p, QRectF(kPopupPadH, (height() - m_look.icon) / 2, m_look.icon, m_look.icon));
        // Only the exact kMenuRed turns the label red as well; an entry with another colour tints
        // its icon and keeps the primary text colour.
        const bool red = m_entry.color && m_entry.color->rgba() == kMenuRed;
        p.setPen(red ? QColor(kMenuRed) : n.textPrimary());
        p.setFont(labelFont());
        const qreal x = kPopupPadH + m_look.icon + kPopupGap;
        p.drawText(QRectF(x, 0, width() - x - kPopupPadH, height()), Qt::AlignLeft | Qt::AlignVCenter, m_entry.label);
    }

private:
    [[nodiscard]] QFont labelFont() const { return ui::font(ui::TextStyle{m_look.label, ui::FontWeight::Medium}); }

    QuestionMenuEntry m_entry;
    QuestionActionsLook m_look;
};

class PopupDivider : public QuestionsThemedView {
public:
    using QuestionsThemedView::QuestionsThemedView;
    QSize sizeHint() const override { return {0, ui::space::Px8 + ui::space::Hairline}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() / 2, width(), ui::space::Hairline), notifier().borderSubtle());
    }
};
} // namespace

QuestionActionsPopup::QuestionActionsPopup(const QList<QuestionMenuEntry> &entries, QWidget *parent,
                                           QuestionActionsLook look)
    : QuestionsThemedView(parent)
{
    ui::setAccessibleRole(this, QAccessible::PopupMenu);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, ui::space::Px6, 0, ui::space::Px6);
    column->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).dividerAbove)
            column->addWidget(new PopupDivider(this));
        auto *row = new PopupRow(entries.at(i), look, this);
        // The index counts entries, not layout items, so dividers do not shift it: with a divider
        // above entry 2, that row is the fourth widget but still closes with 2. Outside a modal
        // route a tap does nothing.
        row->onPressed = [this, i] {
            if (ui::ModalRoute *route = ui::ModalRoute::of(this))
                route->close(i);
        };
        column->addWidget(row);
        m_rows.append(row);
    }
    setMinimumWidth(look.minWidth);
}

void QuestionActionsPopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(notifier().borderDefault(), ui::space::Hairline));
    p.setBrush(notifier().cardBackground());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

QCoro::Task<> showQuestionActionsMenu(QWidget *button, QList<QuestionMenuEntry> entries, QuestionActionsLook look)
{
    if (!button || !button->window() || !button->isVisible())
        co_return;
    // The popup draws in the theme of the card it was opened from.
    auto *scope = new QuestionsThemeScope(&QuestionsThemeScope::of(button));
    auto *popup = new QuestionActionsPopup(entries, nullptr, look);
    // expandedTo takes the larger value per dimension: a 210 x 150 hint with a minWidth of 240
    // gives 240 x 150.
    scope->setMinimumSize(popup->sizeHint().expandedTo(QSize(look.minWidth, 0)));
    scope->setChild(popup);
    ui::AnchoredOptions options;
    options.minWidth = look.minWidth;
    ui::AnchoredRoute *route = ui::AnchoredRoute::show(button, scope, options);
    if (!route)
        co_return;
    QCoro::Task<QVariant> closed = route->result();
    const QVariant chosen = co_await std::move(closed);
    // Must come before toInt(): an invalid QVariant converts to 0, so a dismissed menu would run
    // the first entry.
    if (!chosen.isValid())
        co_return;
    const int index = chosen.toInt();
    // entries is a by-value parameter and lives in the coroutine frame, so it is still valid after
    // the wait even if the caller's list is gone. The button may have been destroyed by now and is
    // not touched again.
    if (index >= 0 && index < entries.size() && entries.at(index).action)
        entries.at(index).action();
}

} // namespace kelvra

#include "moc_question_actions_popup.cpp"
