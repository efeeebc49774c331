/*
 * Builds the start button, the hint and the waiting box once, then only shows, hides or relabels
 * them. State enters through setValues, which stores the values and derives from them the
 * visibility, the label, the loading state and the button's action. A tap checks the stored values
 * again before it reaches m_onStart. paintEvent draws the surface behind the children, including
 * the shadow strip that the layout's top margin keeps free.
 */
#include "features/screens/simulations/widgets/lobby/lobby_host_controls.h"

#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kControlsButton = 52;
constexpr qreal kControlsHint = 12;
constexpr qreal kControlsWaiting = 14;
constexpr int kControlsSpinner = 18;
constexpr int kControlsShadow = 12;
constexpr double kControlsShadowAlpha = 0.35;
} // namespace

LobbyHostControls::LobbyHostControls(std::function<void()> onStart, QWidget *parent)
    : QWidget(parent), m_onStart(std::move(onStart))
{
    setObjectName(QStringLiteral("LobbyHostControls"));
    auto *outer = new QHBoxLayout(this);
    // The top margin includes the 12 pixels of shadow, so the content starts below the strip that
    // paintEvent leaves translucent.
    outer->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge + kControlsShadow, ui::space::GapLarge, ui::space::GapLarge);
    auto *content = new QWidget;
    content->setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);

    // The label stays empty here because setValues picks it from the solo flag at the end of the
    // constructor.
    m_start = new JoinPrimaryButton(lobby::kGlyphStart, QString(),
                                    {.fill = ui::color::Accent, .ink = ui::color::TextPrimary, .height = kControlsButton,
                                     .glowAlways = true});
    m_start->setLoadingLabel(QStringLiteral("Iniciando..."));
    m_start->setDisabledCursor(Qt::ForbiddenCursor);
    column->addWidget(m_start);

    m_hint = new QWidget;
    auto *hintRow = new QHBoxLayout(m_hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(ui::space::GapTight + ui::space::Px2);
    hintRow->addStretch(1);
    hintRow->addWidget(lobby::glyphLabel(lobby::kGlyphInfo, kControlsHint + 1, lobby::kGrey.color()));
    auto *hint = configLabel(QString::fromUtf8(kHint), kControlsHint, lobby::kGrey);
    hint->setWordWrap(false);
    hintRow->addWidget(hint);
    hintRow->addStretch(1);
    column->addWidget(m_hint);

    m_waiting = new QWidget;
    m_waiting->setObjectName(QStringLiteral("lobbyWaitingBox"));
    m_waiting->setAccessibleName(QString::fromUtf8(kWaiting));
    m_waiting->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the border and background off the spinner and the label
    // inside, which a rule for every QWidget would also reach.
    m_waiting->setStyleSheet(QStringLiteral("QWidget#lobbyWaitingBox { background: #242424; border: 1px solid #2E2E2E; border-radius: 12px; }"));
    auto *waitRow = new QHBoxLayout(m_waiting);
    waitRow->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge);
    waitRow->setSpacing(ui::space::Gap);
    waitRow->addStretch(1);
    waitRow->addWidget(new ConfigSpinner(kControlsSpinner, lobby::kViolet.color()));
    waitRow->addWidget(configLabel(QString::fromUtf8(kWaiting), kControlsWaiting, lobby::kGrey));
    waitRow->addStretch(1);
    column->addWidget(m_waiting);

    outer->addStretch(1);
    // The 100 to 1 stretch gives the content nearly all the width until it hits kMaxWidth; the
    // side stretches then share the rest. With 1000 pixels inside the margins, the content gets
    // 560 and each side 220.
    outer->addWidget(content, 100);
    outer->addStretch(1);
    // Brings the widgets in line with the default values: not a host, so only the waiting box
    // shows. It has to come last, since setValues uses all three pointers, and a widget made
    // visible before a layout gave it a parent would open as its own window.
    setValues(m_values);
}

bool LobbyHostControls::showsHint(const LobbyHostControlsValues &v)
{
    return v.isHost && !v.solo && v.canStart && !v.starting;
}

void LobbyHostControls::setValues(const LobbyHostControlsValues &values)
{
    m_values = values;
    m_start->setVisible(values.isHost);
    m_waiting->setVisible(!values.isHost);
    m_hint->setVisible(showsHint(values));
    m_start->setLabel(values.solo ? QStringLiteral("Iniciar Simulado") : QStringLiteral("Iniciar para Todos"));
    m_start->setLoading(values.starting);
    const bool enabled = values.canStart && !values.starting;
    QPointer<LobbyHostControls> self(this);
    // An action is also set while starting, although a tap then does nothing: the lambda reads
    // m_values at the time of the tap, not the values captured here. With canStart false and no
    // start running, the button gets an empty function instead. The QPointer turns a call that
    // arrives after the bar is destroyed into a no-op.
    m_start->setAction(enabled || values.starting ? std::function<void()>([self] {
        if (self && self->m_values.canStart && !self->m_values.starting && self->m_onStart)
            self->m_onStart();
    })
                                                  : std::function<void()>());
}

bool LobbyHostControls::hintShown() const
{
    // isVisibleTo ignores whether the bar itself is on screen, so the answer follows setValues
    // even before the first show.
    return m_hint->isVisibleTo(this);
}

bool LobbyHostControls::waitingShown() const
{
    return m_waiting->isVisibleTo(this);
}

// Paints from top to bottom: the fade from transparent to shadow over y 0 to 12, the opaque page
// background from 12 down, then the hairline over the background's top edge. The hairline must
// come after the background or it would be covered.
void LobbyHostControls::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient shadow(0, 0, 0, kControlsShadow);
    shadow.setColorAt(0, Qt::transparent);
    shadow.setColorAt(1, ui::withAlpha(ui::color::Shadow.color(), kControlsShadowAlpha));
    p.fillRect(QRect(0, 0, width(), kControlsShadow), shadow);
    p.fillRect(QRect(0, kControlsShadow, width(), height() - kControlsShadow), ui::color::PageBackground.color());
    p.fillRect(QRect(0, kControlsShadow, width(), ui::space::Hairline), ui::color::Hairline.color());
}

} // namespace kelvra

#include "moc_lobby_host_controls.cpp"
