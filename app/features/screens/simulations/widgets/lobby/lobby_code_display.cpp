/*
 * Shows a room's code with one box per character and a flow of action buttons below, on a tinted
 * card. The constructor creates the buttons once, in a fixed order, and gives only the copy button
 * its action; setValues() supplies the others by index and must be called before they do anything.
 * It also decides whether the new-code button shows, and rebuilds the boxes when the code or their
 * size has changed. Each button runs its changes of action and busy state through its own
 * refresh(), which keeps taps, spinner and painting in step.
 */
#include "features/screens/simulations/widgets/lobby/lobby_code_display.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "platform/system/clipboard.h"
#include "platform/ui/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kCodeWideDigit = 46;
constexpr int kCodeNarrowDigit = 38;
constexpr int kCodeWideFrom = 600;
constexpr qreal kCodeDigitText = 22;
constexpr qreal kCodeActionText = 12.5;
constexpr qreal kCodeActionGlyph = 14;
constexpr int kCodeActionHeight = 36;
constexpr int kCodeActionSpinner = 13;
constexpr qreal kCodeTitle = 11;
constexpr double kCodeTitleSpacing = 1.2;
constexpr double kCodePrimaryIdle = 0.85;
constexpr double kCodeOutlineFill = 0.12;
constexpr double kCodeOutlineHover = 0.5;
constexpr double kCodeOutlineIdle = 0.25;
constexpr double kCodeCardTint = 0.16;
constexpr double kCodeCardGoldTint = 0.1;
constexpr double kCodeCardBorder = 0.45;
constexpr double kCodeDigitFill = 0.1;
constexpr double kCodeDigitBorder = 0.4;
constexpr std::chrono::milliseconds kCodeCopiedFor{2000};
const char kCodeNewLabel[] = "Novo código";
const char kCodeRegenerating[] = "Regenerando...";
} // namespace

// One character of the code in its box.
class LobbyCodeDigit : public QWidget {
public:
    LobbyCodeDigit(QChar c, int side, QWidget *parent) : QWidget(parent), m_char(c)
    {
        setFixedSize(side, side + ui::space::Px10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(ui::withAlpha(lobby::kGold.color(), kCodeDigitFill));
        p.setPen(QPen(ui::withAlpha(lobby::kGold.color(), kCodeDigitBorder), ui::space::Hairline));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Control, ui::radius::Control);
        // The text scales with the box: 22 in a box 46 wide, about 18.2 in one 38 wide.
        QFont f = ui::font(ui::TextStyle{kCodeDigitText * width() / kCodeWideDigit, ui::FontWeight::ExtraBold});
        f.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt choose another fixed-width font where no family is called "monospace".
        f.setStyleHint(QFont::Monospace);
        p.setFont(f);
        p.setPen(lobby::kGold.color());
        p.drawText(rect(), Qt::AlignCenter, QString(m_char));
    }

private:
    QChar m_char;
};

LobbyCodeAction::LobbyCodeAction(char32_t glyph, QString label, ui::Rgba color, bool primary, QWidget *parent)
    : ConfigTappable(ui::duration::Fade, parent), m_glyph(glyph), m_label(std::move(label)), m_color(color), m_primary(primary)
{
    setAccessibleName(m_label);
    m_spinner = new ConfigSpinner(kCodeActionSpinner, lobby::kGrey.color(), this);
    m_spinner->hide();
    onTap = [this] {
        // Runs a copy of the action, because the callback may lead to setAction() on this same
        // button and replace m_action while it is still executing.
        if (const auto action = m_action; enabledForTaps() && action)
            action();
    };
    // Needs m_spinner, so it comes after the spinner is created.
    refresh();
}

void LobbyCodeAction::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    refresh();
}

void LobbyCodeAction::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void LobbyCodeAction::setLabel(QString label)
{
    m_label = std::move(label);
    setAccessibleName(m_label);
    // The label decides the width in sizeHint(), so the layout has to be asked again; update()
    // alone would repaint at the old size.
    updateGeometry();
    update();
}

void LobbyCodeAction::refresh()
{
    setTapEnabled(enabledForTaps());
    m_spinner->setVisible(m_busy);
    // The spinner takes the glyph's place at the left: (36 - 13) / 2 puts it 11 pixels from the
    // top.
    m_spinner->move(ui::space::Gap, (kCodeActionHeight - kCodeActionSpinner) / 2);
    update();
}

QSize LobbyCodeAction::sizeHint() const
{
    const QFontMetrics fm(ui::font(ui::TextStyle{kCodeActionText, ui::FontWeight::SemiBold}));
    // Mirrors paintEvent(): Gap, glyph, GapSmall, label, Gap. Change both together, or the label
    // is cut or sits off balance.
    return {int(kCodeActionGlyph) + ui::space::GapSmall + fm.horizontalAdvance(m_label) + 2 * ui::space::Gap, kCodeActionHeight};
}

//   ╭────────────────────╮   primary: white on the colour (85 %, full while hovered)
//   │ ⧉  Copiar código   │   outline: the colour on clear, border 25 % (50 % hovered)
//   ╰────────────────────╯   disabled: grey on clear, dark grey border
void LobbyCodeAction::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor c = m_color.color();
    // Hover progress blends the looks: halfway, at 0.5, a primary button is filled at 0.925, while
    // an outline one has a fill of 0.06 and a border of 0.375.
    const double h = hoverProgress();
    QColor ink = lobby::kGrey.color();
    if (!enabledForTaps()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    } else if (m_primary) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(c, ui::lerp(kCodePrimaryIdle, 1, h)));
        ink = Qt::white;
    } else {
        p.setBrush(ui::withAlpha(c, kCodeOutlineFill * h));
        p.setPen(QPen(ui::withAlpha(c, ui::lerp(kCodeOutlineIdle, kCodeOutlineHover, h)), ui::space::Hairline));
        ink = c;
    }
    p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    const QRectF glyph(ui::space::Gap, (height() - kCodeActionGlyph) / 2, kCodeActionGlyph, kCodeActionGlyph);
    // While busy the spinner, a child widget, occupies this spot; the label is still drawn.
    if (!m_busy) {
        p.setFont(ui::iconFont(kCodeActionGlyph));
        p.setPen(ink);
        p.drawText(glyph, Qt::AlignCenter, lobby::glyphText(m_glyph));
    }
    p.setFont(ui::font(ui::TextStyle{kCodeActionText, ui::FontWeight::SemiBold}));
    p.setPen(ink);
    p.drawText(QRectF(glyph.right() + ui::space::GapSmall, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

LobbyCodeDisplay::LobbyCodeDisplay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LobbyCodeDisplay"));
    setAccessibleName(QStringLiteral("Código da sala"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingPanel - ui::space::Px4, ui::space::GapLarge, ui::space::PaddingPanel - ui::space::Px4,
                               ui::space::GapLarge);
    column->setSpacing(ui::space::GapLarge);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(ui::space::GapSmall - ui::space::Px2);
    titleRow->addStretch(1);
    titleRow->addWidget(lobby::glyphLabel(lobby::kGlyphCode, kCodeTitle + 2, lobby::kGrey.color()));
    auto *title = configLabel(QStringLiteral("CÓDIGO DA SALA"), kCodeTitle, lobby::kGrey, ui::FontWeight::Bold);
    title->setWordWrap(false);
    // font() gives a read-only reference, so the spacing is set on a copy that is then put back.
    QFont f = title->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, kCodeTitleSpacing);
    title->setFont(f);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    m_digits = new QHBoxLayout;
    m_digits->setSpacing(ui::space::GapSmall);
    column->addLayout(m_digits);
    auto *actions = new QWidget;
    m_flow = new ui::FlowLayout(ui::space::GapSmall, actions);
    m_flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(actions);

    // The order of the add() calls fixes the indexes setValues() relies on: 0 copy, 1 share, 2
    // invite followed, 3 QR code, 4 link. A button inserted among them would shift the callbacks
    // onto the wrong ones. The new-code button comes last and is reached through m_newCode
    // instead.
    const auto add = [this](char32_t glyph, const char *label, ui::Rgba color, bool primary) {
        auto *a = new LobbyCodeAction(glyph, QString::fromUtf8(label), color, primary);
        m_actions << a;
        m_flow->addWidget(a);
        return a;
    };
    // The guarded pointer makes the copy action do nothing once the display is gone.
    QPointer<LobbyCodeDisplay> self(this);
    add(lobby::kGlyphCopy, "Copiar código", lobby::kViolet, true)->setAction([self] {
        if (self)
            self->copyCode();
    });
    add(lobby::kGlyphSend, "Enviar convite", lobby::kGreen, false);
    add(lobby::kGlyphFollow, "Convidar quem sigo", lobby::kBlue, false);
    add(lobby::kGlyphQr, "QR code", lobby::kBlue, false);
    add(lobby::kGlyphLink, "Copiar link", lobby::kBlue, false);
    m_newCode = add(lobby::kGlyphRefresh, kCodeNewLabel, lobby::kGold, false);
}

void LobbyCodeDisplay::setValues(LobbyCodeDisplayValues values)
{
    // Moved in first; everything below reads m_values, since the parameter is now empty-handed.
    m_values = std::move(values);
    m_actions[1]->setAction(m_values.onShare);
    m_actions[2]->setAction(m_values.onInviteFollowed);
    m_actions[3]->setAction(m_values.onShowQr);
    m_actions[4]->setAction(m_values.onCopyLink);
    // Both are needed: a host without a callback sees no button, nor does a guest with one. The
    // action is cleared in the same case, so the hidden button holds no stale callback.
    const bool newCode = m_values.isHost && bool(m_values.onNewCode);
    m_newCode->setVisible(newCode);
    m_newCode->setAction(newCode ? m_values.onNewCode : std::function<void()>());
    m_newCode->setBusy(m_values.regenerating);
    m_newCode->setLabel(QString::fromUtf8(m_values.regenerating ? kCodeRegenerating : kCodeNewLabel));
    // Compares with what the boxes were last built for, so updates that touch only callbacks or
    // the busy state keep the existing ones.
    if (m_code != m_values.code || m_digitSide != digitWidth())
        rebuildDigits();
}

int LobbyCodeDisplay::digitWidth() const
{
    // The limit is inclusive: a width of 600 gives boxes of 46, 599 gives 38.
    return Responsive(this).width() >= kCodeWideFrom ? kCodeWideDigit : kCodeNarrowDigit;
}

LobbyCodeAction *LobbyCodeDisplay::action(const QString &label) const
{
    for (LobbyCodeAction *a : m_actions)
        if (a->label() == label && a->isVisibleTo(this))
            return a;
    return nullptr;
}

void LobbyCodeDisplay::rebuildDigits()
{
    m_code = m_values.code;
    m_digitSide = digitWidth();
    // Takes out everything, the two stretches included, or they would pile up with each rebuild.
    // Deleting an item does not delete its widget, so that goes first; for a stretch it is null,
    // which delete accepts.
    while (QLayoutItem *item = m_digits->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Equal stretches on both sides centre the boxes; an empty code leaves just the stretches.
    m_digits->addStretch(1);
    for (const QChar c : std::as_const(m_code))
        m_digits->addWidget(new LobbyCodeDigit(c, m_digitSide, this));
    m_digits->addStretch(1);
}

void LobbyCodeDisplay::copyCode()
{
    (void)system::Clipboard::setText(m_values.code);
    AppMessage::success(this, QString::fromUtf8(kCodeCopied), {.duration = kCodeCopiedFor});
}

void LobbyCodeDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tint(0, 0, width(), height());
    tint.setColorAt(0, ui::withAlpha(lobby::kViolet.color(), kCodeCardTint));
    tint.setColorAt(1, ui::withAlpha(lobby::kGold.color(), kCodeCardGoldTint));
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), ui::radius::Dialog, ui::radius::Dialog);
    // The surface colour goes down first because the gradient over it is translucent, from 16 %
    // violet at the top left to 10 % gold at the bottom right.
    p.fillPath(card, ui::color::Surface.color());
    p.setBrush(tint);
    p.setPen(QPen(ui::withAlpha(lobby::kViolet.color(), kCodeCardBorder), ui::space::Hairline));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_lobby_code_display.cpp"
