/*
 * Draws the visibility switches and decides which of them are locked. VisibilitySection goes
 * through the switch table group by group, asks visibilityValue for the stored setting and
 * visibilityLockNote for a lock, and makes one VisibilityToggle from the two. A toggle keeps no
 * setting of its own: a click on the row or on its switch runs a callback that passes the key to
 * the controller. The section rebuilds its whole content when its width crosses the two-column
 * limit, and reads the values, the age bracket and the guardian permission again each time.
 */
#include "features/user/profile/edit/visibility_section.h"

#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/widgets/config_switch.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kLockGlyph = 0xE10B;
constexpr char32_t kEyeGlyph = 0xE0BA;
constexpr char32_t kEyeOffGlyph = 0xE0BB;
constexpr int kVisibilityColumnGap = 24;
constexpr int kVisibilityGroupGap = 18;
constexpr qreal kVisibilityIcon = 18;
const QColor kVisibilityOn{0xFF8B45A3};

QLabel *visibilityLabel(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    // Plain text keeps QLabel from guessing that a string is rich text and reading markup in it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(ui::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
} // namespace

// The order inside a group is the order on screen, since build() filters this list and keeps its
// sequence. The group text works as an identifier too: build() compares it with its own literals,
// so a renamed or added group has to be changed there as well, or its switches are not drawn.
const QList<VisibilitySwitchInfo> &visibilitySwitches()
{
    static const QList<VisibilitySwitchInfo> list{
        {"Quem você é", "Bio", "bio"},
        {"Quem você é", "Estado", "state"},
        {"Quem você é", "Ofensiva", "streak"},
        {"Vitrine", "Emblemas e conquistas", "achievements"},
        {"Vitrine", "Recordes e Modo Foco", "records"},
        {"Vitrine", "Medalhas", "medals"},
        {"Vitrine", "Objetivos", "goals"},
        {"Estudo", "Números de estudo", "stats"},
        {"Estudo", "Análise por olimpíada", "performance"},
        {"Estudo", "Mapa de atividade", "heatmap"},
    };
    return list;
}

// The first matching rule wins, and a key without a rule stays unlocked. For "state" the age is
// tested before the guardian: under14 is locked even with permission, while age14to15 gets the
// guardian note without permission and no lock with it. "bio" depends on the age alone, "heatmap"
// on the guardian alone.
std::optional<QString> visibilityLockNote(const QString &key, AgeBracket bracket, bool guardianAllowsDetails)
{
    if (key == QLatin1String("bio") && (bracket == AgeBracket::under14 || bracket == AgeBracket::age14to15))
        return QStringLiteral("Sua bio é só para você e não aparece no seu perfil público.");
    if (key == QLatin1String("state")) {
        if (bracket == AgeBracket::under14)
            return QStringLiteral("Seu estado não aparece no seu perfil público.");
        if (!guardianAllowsDetails)
            return guardianLockNote();
    }
    if (key == QLatin1String("heatmap") && !guardianAllowsDetails)
        return guardianLockNote();
    return std::nullopt;
}

// Looks the key up in a table of member function pointers and calls the getter found. An unknown
// key yields a null getter and therefore false. A new switch needs an entry here as well as in
// visibilitySwitches(), or it reads as off.
bool visibilityValue(const ProfileEditController &c, const QString &key)
{
    static const QHash<QString, bool (ProfileEditController::*)() const> getters{
        {QStringLiteral("bio"), &ProfileEditController::showBio},
        {QStringLiteral("state"), &ProfileEditController::showState},
        {QStringLiteral("streak"), &ProfileEditController::showStreak},
        {QStringLiteral("achievements"), &ProfileEditController::showAchievements},
        {QStringLiteral("records"), &ProfileEditController::showRecords},
        {QStringLiteral("medals"), &ProfileEditController::showMedals},
        {QStringLiteral("goals"), &ProfileEditController::showGoals},
        {QStringLiteral("stats"), &ProfileEditController::showStats},
        {QStringLiteral("performance"), &ProfileEditController::showPerformance},
        {QStringLiteral("heatmap"), &ProfileEditController::showHeatmap},
    };
    const auto getter = getters.value(key, nullptr);
    return getter && (c.*getter)();
}

// The initialisers depend on the member order in the class: m_locked must be set before m_shownOn,
// which is computed from it, and both before m_switch. With on = true and a lock note, m_locked is
// true and m_shownOn false, so the row shows off although the stored setting is on. The switch
// callback ignores the new state it is given, because m_onToggle flips the stored value.
VisibilityToggle::VisibilityToggle(const QString &label, bool on, std::optional<QString> lockNote,
                                   std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent), m_locked(lockNote.has_value()), m_shownOn(on && !m_locked), m_onToggle(std::move(onToggle)),
      m_switch(new ConfigSwitch(m_shownOn, [this](bool) {
          if (!m_locked && m_onToggle)
              m_onToggle();
      }))
{
    setObjectName(QStringLiteral("VisibilityToggle"));
    setAccessibleName(label);
    if (!m_locked)
        setCursor(Qt::PointingHandCursor);
    m_switch->setEnabled(!m_locked);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, ui::space::GapTight, 0, ui::space::GapTight);
    row->setSpacing(ui::space::Gap);
    // A lock takes precedence over both eye glyphs, so a locked row does not reveal whether its
    // setting is on.
    const char32_t glyph = m_locked ? kLockGlyph : (m_shownOn ? kEyeGlyph : kEyeOffGlyph);
    const QColor tint = m_locked || !m_shownOn ? QColor(ui::color::TextMuted) : kVisibilityOn;
    auto *icon = new ui::IconGlyphView({glyph, kVisibilityIcon, tint});
    icon->setFixedSize(int(kVisibilityIcon), int(kVisibilityIcon));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    texts->addWidget(visibilityLabel(label, ui::TextStyle{14, ui::FontWeight::Medium},
                                     m_locked ? QColor(ui::color::TextBody) : QColor(Qt::white)));
    if (lockNote)
        texts->addWidget(visibilityLabel(*lockNote, ui::TextStyle{11}, ui::color::TextMuted));
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

void VisibilityToggle::mousePressEvent(QMouseEvent *event)
{
    // Taken so the release comes back here; a locked row lets it pass.
    event->setAccepted(!m_locked && event->button() == Qt::LeftButton);
}

// The release must fall inside the row, so pressing and then dragging off cancels the click.
void VisibilityToggle::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_locked && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onToggle)
        m_onToggle();
}

VisibilitySection::VisibilitySection(ProfileEditController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("VisibilitySection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // build() adds its content to layout(), so the column has to be installed first.
    build();
}

// Only a change of arrangement leads to a rebuild: going from 519 to 520 px does, going from 520
// to 800 does not.
void VisibilitySection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((event->size().width() >= kTwoColumnsFrom) != m_twoColumns)
        build();
}

// Replaces the content with a new widget made for the current width. The old one is deleted later,
// from the event loop, so it is hidden first; a hidden widget takes no room in the layout beside
// its successor.
void VisibilitySection::build()
{
    m_twoColumns = width() >= kTwoColumnsFrom;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    const AgeBracket bracket = AgeNotifier::instance().value();
    const bool allowed = GuardianStatusService::instance().profileDetailsAllowed();
    // The toggle callbacks keep this plain pointer, so the controller must outlive the section.
    ProfileEditController *c = m_controller;
    // Makes the titled box of one group. The name is compared byte by byte with the table's group
    // text, so both literals need the same spelling, accents included.
    const auto group = [&](const char *name) {
        auto *box = new QWidget;
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto *title = visibilityLabel(QString::fromUtf8(name), ui::TextStyle{13, ui::FontWeight::SemiBold}, ui::color::TextBody);
        title->setObjectName(QStringLiteral("SectionLabel"));
        v->addWidget(title);
        v->addSpacing(ui::space::GapTight);
        for (const VisibilitySwitchInfo &s : visibilitySwitches()) {
            if (qstrcmp(s.group, name) != 0)
                continue;
            const QString key = QString::fromLatin1(s.key);
            v->addWidget(new VisibilityToggle(QString::fromUtf8(s.label), visibilityValue(*c, key),
                                              visibilityLockNote(key, bracket, allowed), [c, key] { c->toggleVisibility(key); }));
        }
        return box;
    };
    m_content = new QWidget;
    if (m_twoColumns) {
        auto *row = new QHBoxLayout(m_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kVisibilityColumnGap);
        auto *left = new QVBoxLayout;
        left->setSpacing(kVisibilityGroupGap);
        left->addWidget(group("Quem você é"));
        left->addWidget(group("Estudo"));
        // The left column holds six switches and the right one four; the stretch at the end of
        // each keeps its groups at the top when the heights differ.
        left->addStretch(1);
        row->addLayout(left, 1);
        auto *right = new QVBoxLayout;
        right->addWidget(group("Vitrine"));
        right->addStretch(1);
        row->addLayout(right, 1);
    } else {
        auto *v = new QVBoxLayout(m_content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(kVisibilityGroupGap);
        // Stacked, "Vitrine" comes second, between the two groups that share the left column in
        // the wide form.
        for (const char *g : {"Quem você é", "Vitrine", "Estudo"})
            v->addWidget(group(g));
    }
    layout()->addWidget(m_content);
}

} // namespace kelvra

#include "moc_visibility_section.cpp"
