/*
 * Lays out a centred column of badge, title, message and retry button. Everything is built in the
 * constructor and owned by the widget; afterwards the only behaviour is the button running the
 * callback it was given. The message comes from the controller's constant, both on screen and for
 * assistive technology, so the two cannot differ.
 */
#include "features/screens/calendar/widgets/calendar_error_state.h"

#include "features/screens/calendar/controllers/calendar_controller.h"
#include "features/screens/calendar/widgets/calendar_filled_button.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {

constexpr int kErrorBadge = 72;
constexpr qreal kErrorGlyphPx = 32;
constexpr char32_t kCalErrorGlyph = 0xE1AF; // wifi-off
constexpr ui::Rgba kErrorColor = ui::color::Danger;
constexpr ui::Rgba kErrorContainer{0xFF8C1D18}; // the dark theme's error container
constexpr ui::TextStyle kErrorTitle{18, ui::FontWeight::Bold};
constexpr ui::TextStyle kCalErrorText{14, ui::FontWeight::Regular, 0, 1.5};
constexpr int kErrorMaxWidth = 360;

// Has no signals, slots or properties of its own, so it does without Q_OBJECT and can stay local
// to this source.
class CalendarErrorBadge : public QWidget {
public:
    explicit CalendarErrorBadge(QWidget *parent) : QWidget(parent) { setFixedSize(kErrorBadge, kErrorBadge); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Only the disc is translucent; the glyph is painted over it in the full error colour.
        p.setBrush(ui::withAlpha(kErrorContainer, 0.3));
        p.drawEllipse(QRectF(rect()));
        ui::IconGlyph{kCalErrorGlyph, kErrorGlyphPx, kErrorColor}.paint(p, QRectF(rect()));
    }
};

} // namespace

CalendarErrorState::CalendarErrorState(std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px24, ui::space::Px24, ui::space::Px24, ui::space::Px24);
    column->setSpacing(ui::space::Gap);
    // Together with the equal stretch at the end, this keeps the block vertically centred at any
    // height.
    column->addStretch(1);
    column->addWidget(new CalendarErrorBadge(this), 0, Qt::AlignHCenter);
    // Comes on top of the column's regular spacing.
    column->addSpacing(ui::space::Px4);
    auto *title = new ui::TextBlockView(QStringLiteral("Erro ao carregar"), kErrorTitle, kErrorColor, 1, this);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto *text = new ui::TextBlockView(QString::fromUtf8(CalendarController::kLoadError), kCalErrorText, ui::color::TextBody, 0, this);
    text->setAlignment(Qt::AlignHCenter);
    text->setMaximumWidth(kErrorMaxWidth);
    // The title spans the column, but this block is capped in width, so the layout has to centre
    // it as well; setAlignment only centres the lines inside it.
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px8);
    auto *retry = new CalendarFilledButton(QStringLiteral("Tentar novamente"), ui::color::Accent, 0, 14, std::move(onRetry), this);
    // Keeps the button at its own size instead of letting the column stretch it.
    retry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Presents the whole block as one group, with the title as its name and the message as its
    // description.
    ui::setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(QStringLiteral("Erro ao carregar"));
    setAccessibleDescription(QString::fromUtf8(CalendarController::kLoadError));
}

} // namespace kelvra

#include "moc_calendar_error_state.cpp"
