/*
 * Lays out the row for typing a new username and switches its parts to match the state its owner
 * passes in. Edits and submits leave through the callbacks onEdited and onSubmit; the owner
 * decides what they mean and answers with setState, which sets the field, button, spinner, reason
 * and mark together. No name is checked and no request is sent here. Two things are worked out by
 * hand and must follow any layout change: the minimum height, and the place of the mark, which
 * lies over the field outside any layout.
 */
#include "features/user/config/widgets/username_form.h"

#include "core/widgets/config_spinner.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kUsernameTextPx = 14;
constexpr qreal kUsernameHelpPx = 11;
constexpr int kUsernameFieldHeight = 44;
constexpr int kUsernameButtonSpinner = 20;
constexpr int kUsernameMarkInset = 12;

QLabel *usernameLabel(const QString &text, qreal px, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(ui::TextStyle{.px = px}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
} // namespace

UsernameAvailabilityMark::UsernameAvailabilityMark(QWidget *parent)
    : QWidget(parent), m_spinner(new ConfigSpinner(kSide, ui::color::TextMuted, this))
{
    setFixedSize(kSide, kSide);
    // The mark is a child lying over the field, so without this it would take clicks meant for the
    // text below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

// The states are drawn in two ways: checking by the child spinner, available and taken by
// paintEvent. The update() wipes a glyph left from the state before.
void UsernameAvailabilityMark::setShows(Shows shows)
{
    m_shows = shows;
    m_spinner->setVisible(shows == Shows::checking);
    update();
}

void UsernameAvailabilityMark::paintEvent(QPaintEvent *)
{
    if (m_shows != Shows::available && m_shows != Shows::taken)
        return;
    QPainter p(this);
    const bool free = m_shows == Shows::available;
    ui::IconGlyph{free ? config_glyph::CircleCheck : config_glyph::CircleX, qreal(kSide),
                  free ? ui::color::Success.color() : ui::color::Danger.color()}
        .paint(p, QRectF(rect()));
}

// The mark is given the field as its parent, which works because m_field is declared, and so
// initialised, before m_mark. The other widgets start without a parent and get one when the
// layouts take them in.
UsernameForm::UsernameForm(QWidget *parent)
    : QWidget(parent), m_field(new QLineEdit), m_mark(new UsernameAvailabilityMark(m_field)),
      m_button(new QPushButton(QStringLiteral("Alterar"))),
      m_spinner(new ConfigSpinner(kUsernameButtonSpinner, ui::color::Accent))
{
    setObjectName(QStringLiteral("UsernameForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::GapLarge, ui::space::GapSmall, ui::space::GapLarge, ui::space::Gap);
    column->setSpacing(ui::space::Px6);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(usernameLabel(QStringLiteral("@"), kUsernameTextPx, ui::color::TextBody));

    m_field->setPlaceholderText(QStringLiteral("novo.username"));
    m_field->setMaxLength(kMaxChars);
    m_field->setFixedHeight(kUsernameFieldHeight);
    m_field->setFont(ui::font(ui::TextStyle{.px = kUsernameTextPx}));
    m_field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhPreferLowercase);
    m_field->setAccessibleName(QStringLiteral("Novo username"));
    // Keeps 18 + 12 = 30 pixels free at the right end, so that a long name does not run under the
    // mark.
    m_field->setTextMargins(0, 0, UsernameAvailabilityMark::kSide + kUsernameMarkInset, 0);
    // %4 stands in two places: the accent colours both the selection and the border of the focused
    // field.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                          " padding: 0 12px; selection-background-color: %4; }"
                                          "QLineEdit:focus { border: 1px solid %4; }"
                                          "QLineEdit:disabled { color: %5; }")
                               .arg(ui::color::Hairline.color().name(), ui::color::TextPrimary.color().name(),
                                    ui::color::Outline.color().name(), ui::color::Accent.color().name(),
                                    ui::color::TextMuted.color().name()));
    // textEdited comes from the user's typing only, so clear() and other changes made in code do
    // not reach onEdited.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (onEdited)
            onEdited(text);
    });
    // Enter does not look at whether the button is enabled: onSubmit can come while canSubmit is
    // false, and the owner has to decide then.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (onSubmit)
            onSubmit(m_field->text());
    });
    row->addWidget(m_field, 1);

    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFixedHeight(kUsernameFieldHeight);
    m_button->setFont(ui::font(ui::TextStyle{.px = kUsernameTextPx, .weight = ui::FontWeight::SemiBold}));
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                                           " padding: 0 16px; }"
                                           "QPushButton:disabled { background: %3; color: %4; }")
                                .arg(ui::color::Accent.color().name(), ui::color::TextPrimary.color().name(),
                                     ui::color::Hairline.color().name(), ui::color::TextMuted.color().name()));
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (onSubmit)
            onSubmit(m_field->text());
    });
    row->addWidget(m_button);
    row->addWidget(m_spinner);
    m_spinner->hide();
    column->addLayout(row);

    m_reason = usernameLabel({}, kUsernameHelpPx, ui::color::Warning.color());
    m_reason->setObjectName(QStringLiteral("UsernameBlockedReason"));
    m_reason->setWordWrap(true);
    m_reason->setMinimumHeight(QFontMetrics(m_reason->font()).lineSpacing());
    m_reason->hide();
    column->addWidget(m_reason);

    QLabel *help = usernameLabel(QStringLiteral("3-20 caracteres · letras, números, pontos e sublinhados · começa com letra"),
                                 kUsernameHelpPx, ui::color::TextMuted);
    help->setWordWrap(true);
    // The section's card lays rows out by their minimum height: room for the row and
    // two lines of help, which is what the help takes on a phone.
    help->setMinimumHeight(2 * QFontMetrics(help->font()).lineSpacing());
    column->addWidget(help);
    // Adds up the column from top to bottom: margin, row, spacing, two lines of help, margin. The
    // terms repeat the margins and spacing set above, so a change there belongs here too. The
    // reason is left out because setState adds it when it shows.
    m_baseHeight = ui::space::GapSmall + kUsernameFieldHeight + ui::space::Px6 + help->minimumHeight() + ui::space::Gap;
    setMinimumHeight(m_baseHeight);
    // Comes last because setState uses the child widgets and m_baseHeight.
    setState({});
}

void UsernameForm::setState(const UsernameFormState &state)
{
    m_field->setEnabled(!state.changing);
    m_button->setVisible(!state.changing);
    m_spinner->setVisible(state.changing);
    m_button->setEnabled(state.canSubmit && !state.changing);
    // A reason is held back while a change runs, since the button it explains is hidden then.
    const bool explain = !state.changing && !state.blockedReason.isEmpty();
    m_reason->setText(state.blockedReason);
    m_field->setAccessibleDescription(state.blockedReason);
    // isVisibleTo asks whether the label would show if the form did. isVisible would be false for
    // as long as the form itself is not on screen, and the comparison would go wrong before the
    // first show.
    if (explain != m_reason->isVisibleTo(this)) {
        m_reason->setVisible(explain);
        // A visible reason brings its own line and one more column spacing, hence the Px6.
        setMinimumHeight(m_baseHeight + (explain ? m_reason->minimumHeight() + ui::space::Px6 : 0));
        updateGeometry();
    }
    using Shows = UsernameAvailabilityMark::Shows;
    // A running check wins over an older answer. Without a check, available has three cases: true
    // gives the check, false the cross, unset nothing.
    if (state.checking)
        m_mark->setShows(Shows::checking);
    else if (state.available)
        m_mark->setShows(*state.available ? Shows::available : Shows::taken);
    else
        m_mark->setShows(Shows::nothing);
}

QSize UsernameForm::sizeHint() const
{
    // The height is the one kept by hand, so the hint and the minimum cannot disagree.
    return {QWidget::sizeHint().width(), minimumHeight()};
}

void UsernameForm::clear()
{
    m_field->clear();
}

void UsernameForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMark();
}

// Right-aligned and centred in the field: at 300 by 44 the mark goes to x = 300 - 18 - 12 = 270
// and y = (44 - 18) / 2 = 13.
void UsernameForm::placeMark()
{
    m_mark->move(m_field->width() - UsernameAvailabilityMark::kSide - kUsernameMarkInset,
                 (m_field->height() - UsernameAvailabilityMark::kSide) / 2);
}

} // namespace kelvra

#include "moc_username_form.cpp"
