/*
 * Wraps a line edit owned by the host in a painted box with clear and filter buttons. setField
 * attaches a field by placing it in the row, giving it a caret, filtering its events and
 * connecting its signals; detachField undoes this and also runs from the destructor. Edits and
 * cursor moves go through onTextChanged, which compares them with m_reported before calling the
 * host. Focus events arrive through eventFilter and run m_focus, from which paintEvent derives the
 * glow and the outline.
 */
#include "features/screens/questions/widgets/question/questions_search_bar.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/question/search_field_caret.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"
#include "platform/ui/animation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kBarBoxHeight = ui::space::Px48;
constexpr int kBarMarginH = ui::space::Px16;
constexpr int kBarMarginTop = ui::space::Px8;
constexpr int kBarMarginBottom = ui::space::Px12;
constexpr qreal kBarRadius = ui::radius::Px12;
constexpr int kBarSearchIcon = 18;
constexpr int kBarClearIcon = 16;
constexpr int kBarFilterIcon = 18;
constexpr int kBarButtonSide = ui::space::Px40;
constexpr int kBarSeparatorHeight = ui::space::Px24;
constexpr qreal kBarText = 14;
constexpr qreal kBarFocusedOutline = 1.5;
constexpr qreal kBarGlowAlpha = 0.10;
constexpr qreal kBarGlowBlur = 8;
constexpr qreal kBarGlowDy = 2;
constexpr qreal kBarSelectionAlpha = 0.25;
constexpr auto kBarFocusDuration = std::chrono::milliseconds(200);
constexpr char32_t kBarSearchGlyph = 0xE151;  // search
constexpr char32_t kBarClearGlyph = 0xE084;   // circle-x
constexpr char32_t kBarFilterGlyph = 0xE0DC;  // funnel
const QColor kBarPurple = QColor::fromRgba(AppPalette::purple);
} // namespace

QuestionsSearchBar::QuestionsSearchBar(QLineEdit *field, std::function<void(const QString &)> onChanged,
                                       std::function<void()> onFilter, QWidget *parent)
    : QuestionsThemedView(parent), m_onChanged(std::move(onChanged)), m_onFilter(std::move(onFilter))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    m_row = new QHBoxLayout(this);
    // The row lies inside the painted box, so its side margins are the box margin plus inner
    // padding: on the left 16 + 12 = 28. Its vertical margins match boxRect, which keeps the
    // widgets centred in the box.
    m_row->setContentsMargins(kBarMarginH + ui::space::Px12, kBarMarginTop, kBarMarginH + ui::space::Px4, kBarMarginBottom);
    m_row->setSpacing(0);
    m_searchIcon = new QWidget(this);
    m_searchIcon->setFixedSize(kBarSearchIcon, kBarSearchIcon);
    m_searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(m_searchIcon);
    m_row->addSpacing(ui::space::Px8);
    // slot 2 is the field's
    m_clearButton = new AppBarIconButton(kBarClearGlyph, QString::fromUtf8(kClearTooltip), this);
    m_clearButton->setFixedSize(kBarButtonSide, kBarButtonSide);
    m_clearButton->onPressed = [this] { clear(); };
    m_row->addWidget(m_clearButton);
    m_row->addSpacing(ui::space::Px4);
    m_separator = new QWidget(this);
    m_separator->setFixedSize(ui::space::Hairline, kBarSeparatorHeight);
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(m_separator);
    m_row->addSpacing(ui::space::Px4);
    m_filterButton = new AppBarIconButton(kBarFilterGlyph, QString::fromUtf8(kFilterTooltip), this);
    m_filterButton->setFixedSize(kBarButtonSide, kBarButtonSide);
    m_filterButton->onPressed = [this] {
        if (m_onFilter)
            m_onFilter();
    };
    m_row->addWidget(m_filterButton);
    setField(field);
    restyle();
}

QuestionsSearchBar::~QuestionsSearchBar()
{
    // Must happen before the base destructor, which deletes the remaining children and would take
    // the host's field with them.
    detachField();
}

QSize QuestionsSearchBar::sizeHint() const
{
    // Height is 8 + 48 + 12 = 68; the width is only a lower bound, since the bar expands
    // horizontally.
    return {kBarMarginH * 2 + kBarButtonSide * 4, kBarMarginTop + kBarBoxHeight + kBarMarginBottom};
}

QSize QuestionsSearchBar::minimumSizeHint() const
{
    return sizeHint();
}

QRectF QuestionsSearchBar::boxRect() const
{
    return QRectF(kBarMarginH, kBarMarginTop, width() - 2 * kBarMarginH, kBarBoxHeight);
}

QLineEdit *QuestionsSearchBar::field() const
{
    return m_field.as<QLineEdit>();
}

void QuestionsSearchBar::detachField()
{
    // Signals are cut first, so nothing done to the field below can be reported to the host.
    for (const auto &c : std::as_const(m_fieldConnections))
        disconnect(c);
    m_fieldConnections.clear();
    // Read before m_field is cleared, because field() returns null from then on.
    QLineEdit *f = field();
    m_field = nullptr;
    // Destroyed while the field is still attached, so the caret can take its filter off and give
    // the field its former style back.
    m_caret.reset();
    if (!f)
        return;
    f->removeEventFilter(this);
    // If the host has already moved the field to another parent, its place and visibility are left
    // alone.
    if (f->parent() == this) {
        m_row->removeWidget(f);
        f->hide();
        f->setParent(nullptr);  // back to the host, which owns it
    }
}

void QuestionsSearchBar::setField(QLineEdit *f)
{
    // Setting the same field again keeps its caret, connections and reported state; null passes on
    // and simply detaches the old one.
    if (f && f == field())
        return;
    detachField();
    m_field = f;
    m_reported = {};
    if (!f)
        return;
    // The state at attachment counts as already reported, so showing a field that holds text does
    // not call the host.
    m_reported = {f->text(), f->cursorPosition(), f->selectionStart(), f->selectionLength()};
    m_caret = std::make_unique<SearchFieldCaret>(f);
    f->setPlaceholderText(QString::fromUtf8(kHint));
    f->setFrame(false);
    f->setTextMargins(0, 0, 0, 0);
    f->setFocusPolicy(Qt::StrongFocus);
    // Index 2 comes after the icon (0) and the spacing (1); an item added before them would shift
    // the field. Stretch 1 gives it the width left over.
    m_row->insertWidget(2, f, 1);
    f->show();
    // Installed after the caret's own filter, and Qt runs the latest filter first, so the bar sees
    // focus changes before the caret does.
    f->installEventFilter(this);
    m_fieldConnections << connect(f, &QLineEdit::textChanged, this, &QuestionsSearchBar::onTextChanged)
                       << connect(f, &QLineEdit::cursorPositionChanged, this, &QuestionsSearchBar::onTextChanged)
                       << connect(f, &QLineEdit::selectionChanged, this, &QuestionsSearchBar::onTextChanged)
                       << connect(f, &QObject::destroyed, this, [this] { m_fieldConnections.clear(); });
    restyle();
}

void QuestionsSearchBar::onTextChanged()
{
    const QLineEdit *f = field();
    if (!f)
        return;
    const FieldState now{f->text(), f->cursorPosition(), f->selectionStart(), f->selectionLength()};
    // Typing "a" into an empty field emits a text and a cursor signal, but both find the state
    // "a", 1, -1, 0; the second one stops here.
    if (now == m_reported)
        return;
    m_reported = now;
    m_clearButton->setVisible(!f->text().isEmpty());
    update();
    if (m_onChanged)
        m_onChanged(f->text());
}

void QuestionsSearchBar::onFocusChanged()
{
    const QLineEdit *f = field();
    const bool focused = f && f->hasFocus();
    // The run starts from the present value, so focus lost halfway through fades back from there.
    m_focus.animateTo([this] { update(); }, focused ? 1 : 0, kBarFocusDuration);
    update();
}

bool QuestionsSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (m_field.is(watched) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        onFocusChanged();
    return QuestionsThemedView::eventFilter(watched, event);
}

void QuestionsSearchBar::clear()
{
    QLineEdit *f = field();
    if (!f)
        return;
    f->clear();
    // f->clear() already reports through onTextChanged when there was text; this call reports the
    // empty string as well, so the host's handler has to accept it twice in a row.
    if (m_onChanged)
        m_onChanged(QString());
    // The click may have taken the focus to the button; typing can go on at once.
    f->setFocus(Qt::OtherFocusReason);
}

void QuestionsSearchBar::themeChanged()
{
    restyle();
}

// Also runs with no field attached, in which case the clear button is hidden and only the bar's
// own parts are recoloured.
void QuestionsSearchBar::restyle()
{
    QuestionsDisplayNotifier &pal = notifier();
    m_clearButton->setIcon(kBarClearIcon, pal.textSecondary());
    m_filterButton->setIcon(kBarFilterIcon, pal.textSecondary());
    QLineEdit *f = field();
    m_clearButton->setVisible(f && !f->text().isEmpty());
    if (f) {
        f->setFont(ui::font(ui::TextStyle{kBarText, ui::FontWeight::Regular}));
        QPalette fp = f->palette();
        fp.setColor(QPalette::Text, pal.textPrimary());
        fp.setColor(QPalette::PlaceholderText, pal.textTertiary());
        // The field paints no background, so the rounded box drawn by paintEvent shows through
        // behind the text.
        fp.setColor(QPalette::Base, Qt::transparent);
        fp.setColor(QPalette::Highlight, ui::withAlpha(kBarPurple, kBarSelectionAlpha));
        fp.setColor(QPalette::HighlightedText, pal.textPrimary());
        f->setPalette(fp);
        f->setAutoFillBackground(false);
    }
    update();
}

void QuestionsSearchBar::paintEvent(QPaintEvent *)
{
    QuestionsDisplayNotifier &pal = notifier();
    const qreal t = m_focus.value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // The glow's opacity follows the focus run, from none to 0.10, and is painted before the box
    // so that the box covers its middle.
    if (t > 0) {
        QColor glow = kBarPurple;
        glow.setAlphaF(float(kBarGlowAlpha * t));
        ui::paintShadow(p, box, kBarRadius, ui::ShadowSpec{ui::Rgba{glow.rgba()}, 0, kBarGlowDy, kBarGlowBlur, 0});
    }
    const qreal outline = qreal(ui::lerp(ui::space::Hairline, kBarFocusedOutline, t));
    const QColor outlineColor = ui::blend(pal.borderDefault(), kBarPurple, t);
    p.setBrush(pal.surfaceLight());
    p.setPen(QPen(outlineColor, outline));
    // A pen is centred on its path, so moving in by half its width keeps the growing outline
    // inside the box: at t = 0.5 it is 1.25 wide and inset by 0.625.
    const qreal inset = outline / 2;
    p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), kBarRadius, kBarRadius);
    const QLineEdit *f = field();
    const bool focused = f && f->hasFocus();
    // The icon's colour follows the focus itself and switches at once, while the outline blends
    // over the run. The icon and separator widgets only reserve places in the row; their geometry
    // tells where to draw.
    ui::IconGlyph{kBarSearchGlyph, kBarSearchIcon, focused ? kBarPurple : pal.textTertiary()}.paint(p, QRectF(m_searchIcon->geometry()));
    p.fillRect(m_separator->geometry(), pal.borderDefault());
}

} // namespace kelvra

#include "moc_questions_search_bar.cpp"
