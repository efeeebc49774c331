/*
 * Wraps a frameless QLineEdit in a painted box with a search icon and a clear button. The outer
 * widget draws the fill, outline and icon, while the line edit on top holds the text and the
 * keyboard focus, so an event filter tells the outer widget when to repaint. Typing goes out
 * through onEdited and the clear button through onCleared, and one action never triggers both.
 * Colours come from the notifier and are applied again on a theme change.
 */
#include "features/screens/questions/widgets/enem/tag_search_field.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kTagSearchGlyph = 0xE151; // search
constexpr char32_t kTagClearGlyph = 0xE084;  // circle-x
constexpr QRgb kTagFieldPurple = 0xFF8B45A3;
constexpr int kTagFieldHeight = 44;
constexpr qreal kTagFieldRadius = ui::radius::Px10;
constexpr qreal kTagFieldIcon = 16;
constexpr qreal kTagFieldText = 13;
constexpr int kTagFieldPad = ui::space::Px12;
constexpr int kTagClearSide = 28;

// The clear button: a 28 px square touch area around a 16 px glyph, so it is easier to hit than
// the icon alone.
class TagFieldClear : public ui::Pressable {
public:
    explicit TagFieldClear(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Limpar busca"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kTagClearSide, kTagClearSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ui::IconGlyph{kTagClearGlyph, kTagFieldIcon, QuestionsThemeScope::of(this).textTertiary()}.paint(p, QRectF(rect()));
    }
};
} // namespace

TagSearchField::TagSearchField(std::function<void()> onEdited, std::function<void()> onCleared, QWidget *parent)
    : QuestionsThemedView(parent)
{
    setFixedHeight(kTagFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(QString::fromUtf8(kHint));
    m_edit->setAccessibleName(QString::fromUtf8(kHint));
    m_edit->setFont(ui::font(ui::TextStyle{kTagFieldText}));
    // The box shows focus by its own outline, so the native macOS ring would be a second one.
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    m_clear = new TagFieldClear(this);
    m_clear->hide();
    // textEdited fires for the user's edits only, not for changes made by code. That is why the
    // clear button's m_edit->clear() does not come through here and has to hide the button and
    // report by itself.
    connect(m_edit, &QLineEdit::textEdited, this, [this, onEdited = std::move(onEdited)] {
        m_clear->setVisible(!m_edit->text().isEmpty());
        if (onEdited)
            onEdited();
    });
    m_clear->onPressed = [this, onCleared = std::move(onCleared)] {
        m_edit->clear();
        m_clear->hide();
        if (onCleared)
            onCleared();
    };
    restyle();
}

QString TagSearchField::text() const
{
    return m_edit->text();
}

QSize TagSearchField::sizeHint() const
{
    return {240, kTagFieldHeight};
}

void TagSearchField::restyle()
{
    const QuestionsDisplayNotifier &n = notifier();
    QPalette pal = m_edit->palette();
    // A transparent base lets the rounded fill painted by the outer widget show through; an opaque
    // one would cover it with a rectangle.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, n.textPrimary());
    pal.setColor(QPalette::PlaceholderText, n.textTertiary());
    m_edit->setPalette(pal);
    update();
}

void TagSearchField::themeChanged()
{
    restyle();
}

void TagSearchField::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    // The clear button's room is reserved even while it is hidden, so the text area does not shift
    // when it appears. With the spacings at 12 and 8, both sides take 36 px: a 240 px field leaves
    // 168 px for text and puts the button at x 204, y 8.
    const int left = kTagFieldPad + int(kTagFieldIcon) + ui::space::Px8;
    const int right = ui::space::Px8 + kTagClearSide;
    // Clamped because a field narrower than the two margins would give a negative width.
    m_edit->setGeometry(left, 0, std::max(0, width() - left - right), height());
    m_clear->move(width() - ui::space::Px8 - kTagClearSide, (height() - kTagClearSide) / 2);
}

// Focus belongs to the line edit, so its changes do not repaint this widget by themselves. The
// event is only observed and goes on to the base class, so the line edit still handles it.
bool TagSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QuestionsThemedView::eventFilter(watched, event);
}

void TagSearchField::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_edit->hasFocus();
    p.setPen(QPen(focused ? QColor(kTagFieldPurple) : n.borderDefault(), ui::space::Hairline));
    p.setBrush(n.surfaceLight());
    // The half-pixel inset centres the thin outline on whole pixels and keeps it inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTagFieldRadius, kTagFieldRadius);
    ui::IconGlyph{kTagSearchGlyph, kTagFieldIcon, focused ? QColor(kTagFieldPurple) : n.textTertiary()}.paint(
        p, QRectF(kTagFieldPad, (height() - kTagFieldIcon) / 2, kTagFieldIcon, kTagFieldIcon));
}

} // namespace kelvra

#include "moc_tag_search_field.cpp"
