/*
 * Shows the username controller's state as a section of tiles and turns typed text and taps back
 * into controller calls. The controller's changed signal runs onUpdate, which rebuilds the tiles
 * only when the key from shapeKey differs from the one last shown, then refreshes the form and
 * passes on a message. The controller and the form are made once and last as long as the widget,
 * while the section and its tiles are replaced at each rebuild. The form therefore moves between
 * this widget and the current section.
 */
#include "features/user/config/screens/username_section.h"

#include "core/widgets/app_message.h"
#include "features/user/config/controllers/username_controller.h"
#include "features/user/config/widgets/config_cooldown_badge.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_tile.h"
#include "features/user/config/widgets/username_form.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvra {

UsernameSection::UsernameSection(TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_controller(new UsernameController(timers, this)), m_form(new UsernameForm(this))
{
    setObjectName(QStringLiteral("UsernameSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_form->hide();
    m_form->onEdited = [this](const QString &text) { m_controller->checkAvailability(text); };
    m_form->onSubmit = [this](const QString &text) { submit(text); };
    connect(m_controller, &UsernameController::changed, this, &UsernameSection::onUpdate);
    // Draws the first state. The shown key starts empty and shapeKey never returns an empty text,
    // so this call is sure to rebuild; the column layout must exist by now, as rebuild adds to it.
    onUpdate();
    fireAndForget(m_controller->load(), "username load");
}

UsernameSection::~UsernameSection()
{
    // Cut before dispose, so that a signal raised while the controller shuts down cannot run
    // onUpdate on a widget being destroyed.
    disconnect(m_controller, nullptr, this, nullptr);
    m_controller->dispose();
}

ConfigSection *UsernameSection::section() const
{
    return m_section;
}

ConfigTile *UsernameSection::usernameTile() const
{
    return m_usernameTile;
}

ConfigTile *UsernameSection::revertTile() const
{
    return m_revertTile;
}

void UsernameSection::submit(const QString &typed)
{
    const QString text = UsernameController::normalized(typed);
    // Empty text and a second submit during a running change are dropped without a message.
    if (text.isEmpty() || m_controller->isChanging())
        return;
    fireAndForget(ignoringErrors(m_controller->changeUsername(text), "username change"), "username change");
}

QString UsernameSection::shapeKey() const
{
    const UsernameController &c = *m_controller;
    if (c.isLoading())
        return QStringLiteral("loading");
    // Holds what decides which tiles exist and what they say. With "ana" now, "bia" before, a
    // change allowed and 0 days left, the key is "ana|bia|1|0|0"; a running change makes the last
    // part 1, and the revert tile is rebuilt without its tap.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(c.username(), c.previousUsername().value_or(QString()))
        .arg(c.canChange())
        .arg(c.daysRemaining())
        .arg(c.isChanging());
}

void UsernameSection::rebuild()
{
    const UsernameController &c = *m_controller;
    // The form survives every rebuild: its text and focus stay.
    m_form->hide();
    // Taken back before the old section goes, since Qt deletes children along with their parent.
    m_form->setParent(this);
    if (m_section) {
        m_section->hide();
        // Deleted later, not here: a tap on the revert tile can lead to this rebuild while that
        // tile's handler is still running.
        m_section->deleteLater();
    }
    // Cleared by hand because a QPointer turns null only once its object is destroyed, and until
    // then the accessors would return the outgoing widgets.
    m_section = nullptr;
    m_usernameTile = nullptr;
    m_revertTile = nullptr;
    if (c.isLoading())
        return;
    QList<QWidget *> children;
    ConfigTileParams username{.icon = config_glyph::User, .iconColor = ui::color::Accent.color(),
                              .title = QStringLiteral("Nome de usuário"), .subtitle = QStringLiteral("@") + c.username()};
    if (!c.canChange())
        username.trailing = new ConfigCooldownBadge(c.daysRemaining());
    m_usernameTile = new ConfigTile(std::move(username));
    children << m_usernameTile;
    if (c.canChange()) {
        children << m_form;
        m_form->show();
    }
    if (c.canRevert()) {
        // Reads the previous username without a test, so canRevert must be true only when there is
        // one.
        ConfigTileParams revert{.icon = config_glyph::Undo, .iconColor = ui::color::TextBody.color(),
                                .title = QStringLiteral("Voltar para @") + *c.previousUsername(),
                                .subtitle = QStringLiteral("Reversão imediata, sem prazo de espera")};
        if (!c.isChanging()) {
            // The tap may come after the controller has gone or a change has begun, so both are
            // asked again when it happens.
            QPointer<UsernameController> controller = m_controller;
            revert.onTap = [controller] {
                if (controller && !controller->isChanging())
                    fireAndForget(ignoringErrors(controller->revertUsername(), "username revert"), "username revert");
            };
            revert.chevron = true;
        }
        m_revertTile = new ConfigTile(std::move(revert));
        children << m_revertTile;
    }
    m_section = new ConfigSection(QStringLiteral("Identidade"), children);
    layout()->addWidget(m_section);
    // On screen at once, not on the next turn of the loop as a layout shows a new child:
    // the old section is already hidden, and what is typed now must find its reason shown.
    m_section->show();
}

void UsernameSection::onUpdate()
{
    UsernameController &c = *m_controller;
    if (const QString key = shapeKey(); key != m_shownKey) {
        m_shownKey = key;
        rebuild();
    }
    // Runs even when the tiles stay: checking and availability are not in the key, so a check
    // while typing does not rebuild the section.
    m_form->setState({.changing = c.isChanging(), .checking = c.isChecking(), .available = c.availability(),
                      .canSubmit = c.canSubmit(m_form->field()->text()),
                      .blockedReason = c.blockedReason(m_form->field()->text()).value_or(QString())});
    if (const auto success = c.successMessage()) {
        AppMessage::success(this, *success);
        m_form->clear();
        // Without this the next update would show the same toast again.
        c.clearMessages();
    } else if (const auto error = c.errorMessage()) {
        AppMessage::error(this, *error);
        c.clearMessages();
    }
}

} // namespace kelvra

#include "moc_username_section.cpp"
