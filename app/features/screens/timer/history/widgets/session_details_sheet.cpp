/*
 * Shows one saved session in a dialog or a bottom sheet and reports what the user chose. show()
 * picks the form, prepares the frame's options and passes a factory that builds the view; the
 * buttons close the frame with a key, and show() resumes with that key to run the matching
 * callback. The form flag reaches both the options and the view, because the date, the action
 * buttons and the Pomodoro number sit in different places in the two forms.
 */
#include "features/screens/timer/history/widgets/session_details_sheet.h"

#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/today_buttons.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "features/screens/timer/history/widgets/history_paint.h"
#include "core/services/user_activity_service.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr QRgb kSdsBlue = 0xFF29B6F6;
constexpr QRgb kSdsRed = 0xFFEF5350;

// A tinted card with an icon and label on top and a value below. It paints its own text, so the
// accessible name is what carries the content to a screen reader.
class SdsInfoCard : public QWidget {
public:
    SdsInfoCard(char32_t icon, QString label, QString value, QColor color)
        : m_label(std::move(label)), m_value(std::move(value)), m_icon(icon), m_color(std::move(color))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Reads the members, not the parameters, which were moved from in the initialiser list.
        setAccessibleName(m_label + QStringLiteral(": ") + m_value);
        setObjectName(QStringLiteral("infoCard"));
    }
    [[nodiscard]] QSize sizeHint() const override { return {160, int(Responsive(this).space(72))}; }
    QString m_label;
    QString m_value;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Responsive r(this);
        // The half pixel inset centres the 1 px outline on the pixel row, so it stays sharp and
        // isn't cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        // Three copies of the one colour differ only in opacity: the gradient's start, its end and
        // the outline.
        QColor a = m_color, b = m_color, e = m_color;
        a.setAlphaF(0.15);
        b.setAlphaF(0.05);
        e.setAlphaF(0.30);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.setPen(QPen(e, 1));
        p.setBrush(g);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        const qreal pad = r.space(12);
        const qreal is = r.icon(15);
        ui::IconGlyph{m_icon, is, m_color}.paint(p, QRectF(pad, pad, is, is));
        histpaint::line(p, QRectF(pad + is + r.space(6), pad, width() - 2 * pad - is, is), m_label, r.text(11.5), ui::FontWeight::Regular,
                        ui::color::TextBody.color());
        // The value gets the height left under the icon row and is centred in it: with unscaled
        // sizes, 72 - 24 - 15 - 6 = 27 px.
        histpaint::line(p, QRectF(pad, pad + is + r.space(6), width() - 2 * pad, height() - 2 * pad - is - r.space(6)), m_value,
                        r.text(15), ui::FontWeight::Bold, ui::color::TextPrimary.color());
    }

private:
    char32_t m_icon;
    QColor m_color;
};

// A pill around one tag. Its size follows from the text, so sizeHint() must measure with the same
// size and weight that paintEvent() draws with, or the tag would be elided.
class SdsTagChip : public QWidget {
public:
    explicit SdsTagChip(QString text) : m_text(std::move(text)) { setAccessibleName(m_text); }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Leaves 12 px on either side of the text, which also makes up for the 1 px inset of the
        // painted box.
        return {int(histpaint::textWidth(m_text, 12, ui::FontWeight::SemiBold) + 24), 28};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, ui::color::Gold.withAlpha(0.15).color());
        g.setColorAt(1, ui::color::Accent.withAlpha(0.10).color());
        p.setPen(QPen(ui::color::Gold.withAlpha(0.30).color(), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        histpaint::line(p, box, m_text, 12, ui::FontWeight::SemiBold, ui::color::Gold.color(), Qt::AlignHCenter);
    }

private:
    QString m_text;
};

// Returns a row without a parent; the layout it is added to takes ownership.
QWidget *sdsTitleRow(char32_t icon, const QColor &color, const QString &text)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::space::GapSmall);
    auto *glyph = new QLabel;
    glyph->setPixmap(ui::IconGlyph{icon, 16, color}.icon().pixmap(16, 16));
    h->addWidget(glyph);
    // The stretch of 1 gives the text the width the icon leaves.
    h->addWidget(new ui::TextBlockView(text, {14, ui::FontWeight::SemiBold, 0, 0}, ui::color::TextPrimary.color(), 1), 1);
    return row;
}

QWidget *sdsTags(const TimerSessionEntry &e)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapSmall);
    col->addWidget(sdsTitleRow(focusglyph::Tag, ui::color::Gold.color(), QStringLiteral("Tags")));
    auto *grid = new QGridLayout;
    grid->setSpacing(ui::space::GapSmall);
    // Four chips to a row: the tag at index 5 lands in row 1, column 1. AlignLeft holds a chip to
    // its hinted width; without it the chip would stretch across its column.
    for (int i = 0; i < e.tags.size(); ++i)
        grid->addWidget(new SdsTagChip(QLatin1Char('#') + e.tags.at(i)), i / 4, i % 4, Qt::AlignLeft);
    col->addLayout(grid);
    return box;
}

// Dereferences the optional notes, so call it only after sdsHasNotes() has returned true.
QWidget *sdsNotes(const TimerSessionEntry &e)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapSmall);
    col->addWidget(sdsTitleRow(focusglyph::FileText, QColor::fromRgba(kSdsBlue), QStringLiteral("Observações")));
    auto *notes = new QLabel(*e.notes);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setWordWrap(true);
    // Notes are typed by the user; without this, QLabel would guess the format and could render
    // something like <b> as markup.
    notes->setTextFormat(Qt::PlainText);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notes->setFont(ui::font(ui::TextStyle{13, ui::FontWeight::Regular}));
    notes->setStyleSheet(QStringLiteral("QLabel{color:#B0B0B0;background:#2E2E2E;border:1px solid rgba(41,182,246,51);"
                                        "border-radius:10px;padding:12px;}"));
    col->addWidget(notes);
    return box;
}

// A present but empty text counts as no notes, which keeps the heading from standing over an empty
// box.
bool sdsHasNotes(const TimerSessionEntry &e)
{
    return e.notes && !e.notes->isEmpty();
}
} // namespace

QString SessionDetailsSheet::formatDuration(int minutes)
{
    return histpaint::spacedMinutes(minutes);
}

QString SessionDetailsSheet::formatFullDateTime(const QDateTime &t)
{
    const QDateTime local = StudyDay::wallClock(t);
    // The word «às» is joined outside the patterns, because Qt would read its s as seconds.
    return local.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ") + local.toString(QStringLiteral("HH:mm"));
}

// The number is joined only in the dialog form, since the sheet gives it a card of its own.
// Session 3 reads «Pomodoro #3» in the dialog and «Pomodoro» in the sheet.
QString SessionDetailsSheet::modeText(const TimerSessionEntry &e, bool dialogForm)
{
    if (e.mode != TimerMode::pomodoro)
        return QStringLiteral("Cronômetro");
    if (dialogForm && e.pomodoroSessionNumber)
        return QStringLiteral("Pomodoro #") + QString::number(*e.pomodoroSessionNumber);
    return QStringLiteral("Pomodoro");
}

// Builds the content from top to bottom: date line, cards, tags, notes and buttons. The dialog
// form leaves out the date and the buttons, which show() hands to the frame as subtitle and
// footer. Tags and notes are added only when there are any.
SessionDetailsSheet::SessionDetailsSheet(TimerSessionEntry e, bool dialogForm, QWidget *parent) : QWidget(parent)
{
    const ActivityItem activity = UserActivityService::instance().resolve(e.activityType);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(dialogForm ? 22 : 20);
    setObjectName(dialogForm ? QStringLiteral("detailsDialog") : QStringLiteral("detailsSheet"));
    setAccessibleName(activity.label);
    if (!dialogForm)
        col->addWidget(new ui::TextBlockView(formatFullDateTime(e.startedAt), {13, ui::FontWeight::Regular, 0, 0},
                                             ui::color::TextMuted.color(), 1));
    const QString when = histpaint::span(e, QStringLiteral(" → "));
    // Integer division drops the spare seconds: 3959 s are 65 minutes and read «1h 5min».
    auto *duration = new SdsInfoCard(focusglyph::Clock, QStringLiteral("Duração"), formatDuration(e.durationSeconds / 60), ui::color::Gold.color());
    auto *whenCard = new SdsInfoCard(focusglyph::Calendar, QStringLiteral("Quando"), when, QColor::fromRgba(kSdsBlue));
    auto *mode = new SdsInfoCard(e.mode == TimerMode::pomodoro ? focusglyph::Timer : focusglyph::Hourglass, QStringLiteral("Modo"),
                                 modeText(e, dialogForm), ui::color::Accent.color());
    auto *cards = new QGridLayout;
    cards->setSpacing(12);
    // The dialog has room for three cards side by side; the sheet puts two in the first row and
    // lets the others span both columns.
    if (dialogForm) {
        cards->addWidget(duration, 0, 0);
        cards->addWidget(whenCard, 0, 1);
        cards->addWidget(mode, 0, 2);
    } else {
        cards->addWidget(duration, 0, 0);
        cards->addWidget(whenCard, 0, 1);
        cards->addWidget(mode, 1, 0, 1, 2);
        if (e.mode == TimerMode::pomodoro && e.pomodoroSessionNumber)
            cards->addWidget(new SdsInfoCard(focusglyph::Tag, QStringLiteral("Sessão Pomodoro"),
                                             QLatin1Char('#') + QString::number(*e.pomodoroSessionNumber), ui::color::Success.color()),
                             2, 0, 1, 2);
    }
    col->addLayout(cards);
    if (!e.tags.isEmpty())
        col->addWidget(sdsTags(e));
    if (sdsHasNotes(e))
        col->addWidget(sdsNotes(e));
    if (!dialogForm) {
        // The buttons' callbacks hold a QPointer, which turns null if the view is destroyed, where
        // a plain pointer would dangle.
        QPointer<QWidget> self(this);
        auto *actions = new QVBoxLayout;
        actions->setSpacing(12);
        actions->addWidget(new TodayPrimaryButton(QStringLiteral("Editar Sessão"), focusglyph::Edit,
                                                  [self] { timerCloseSheet(self, kEdit); }, true));
        auto *del = new TodayGhostButton(QStringLiteral("Deletar Sessão"), focusglyph::Trash, [self] { timerCloseSheet(self, kDelete); });
        const QColor red = QColor::fromRgba(kSdsRed);
        del->setInk(red, Qt::transparent, red);
        actions->addWidget(del);
        actions->addWidget(new TodayGhostButton(QStringLiteral("Fechar"), 0, [self] { timerCloseSheet(self); }));
        col->addLayout(actions);
    }
    // Takes up spare height, so the content stays together at the top.
    col->addStretch(1);
}

// The session and callbacks are taken by value because this coroutine suspends while the frame is
// open, and references could outlive the caller's objects by then.
QCoro::Task<> SessionDetailsSheet::show(QWidget *context, TimerSessionEntry session, std::function<void()> onEdit,
                                        std::function<void()> onDelete)
{
    const ActivityItem activity = UserActivityService::instance().resolve(session.activityType);
    TimerSheetOptions o;
    o.accent = QColor::fromRgba(activity.color);
    o.maxWidth = 680;
    // Decided once, before opening, and used for both the options and the body so that they can't
    // disagree.
    const bool dialog = DesktopDialog::applies(context);
    if (dialog) {
        o.subtitle = formatFullDateTime(session.startedAt);
        // The button is made without an action because its callback needs a guarded pointer to the
        // button itself; the action is set once that exists. The other two footer buttons follow
        // the same order.
        auto *del = new TodayGhostButton(QStringLiteral("Deletar sessão"), focusglyph::Trash, {});
        const QColor red = QColor::fromRgba(kSdsRed);
        del->setInk(red, Qt::transparent, Qt::transparent);
        QPointer<QWidget> delGuard(del);
        del->setEnabledAction([delGuard] { timerCloseSheet(delGuard, kDelete); });
        auto *close = new TodayGhostButton(QStringLiteral("Fechar"), 0, {});
        QPointer<QWidget> closeGuard(close);
        close->setEnabledAction([closeGuard] { timerCloseSheet(closeGuard); });
        auto *edit = new TodayPrimaryButton(QStringLiteral("Editar sessão"), focusglyph::Edit, {}, false);
        QPointer<QWidget> editGuard(edit);
        edit->setEnabledAction([editGuard] { timerCloseSheet(editGuard, kEdit); });
        o.dialogFooterLeading = del;
        o.dialogActions = {close, edit};
    }
    // A factory rather than a finished widget: it keeps its own copy of the session and creates
    // the view when called.
    std::function<QWidget *()> body = [session, dialog] { return new SessionDetailsSheet(session, dialog); };
    // Activity icons are all of the outline face, which is the frames' own.
    const char32_t icon = ActivityItem::iconFromName(activity.iconName).codePoint;
    const QVariant chosen = co_await showTimerSheet(context, std::move(body), icon, activity.label, o);
    // Runs after the frame has delivered its result. A result that is neither key, such as that of
    // a plain close, calls nothing, and the callbacks are tested because calling an empty
    // std::function throws.
    if (chosen.toString() == kEdit && onEdit)
        onEdit();
    else if (chosen.toString() == kDelete && onDelete)
        onDelete();
}

} // namespace kelvra

#include "moc_session_details_sheet.cpp"
