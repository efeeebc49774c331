/*
 * Shows the featured olympiads as tags, with buttons that open the featured picker and the medal
 * and goal editors. Each changed signal from the controller runs sync, which boils the displayed
 * data down to a text key and calls rebuild only when that key differs. The buttons start
 * coroutines that wait for a dialog; only the featured picker's answer is written back here,
 * through the controller. The section never edits its own tags or counts: what it shows is always
 * read from the controller during a rebuild.
 */
#include "features/user/profile/edit/edit_olympics_section.h"

#include "core/theme/app_theme.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/edit/edit_kit.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kOlympicsEditGlyph = 0xE1F9;
constexpr char32_t kOlympicsAddGlyph = 0xE13D;
constexpr char32_t kOlympicsMedalGlyph = 0xE36F;
constexpr char32_t kOlympicsGoalGlyph = 0xE180;
// Limits the list handed to the picker. The caption in rebuild spells out the same 4 as text, so
// change both together.
constexpr int kFeaturedMax = 4;
constexpr qreal kOtText = 12.5;
constexpr qreal kTagRadius = ui::radius::Px8;
constexpr int kTagPadH = ui::space::Px10;
constexpr int kTagPadV = ui::space::Px6;
constexpr double kOtFill = 0.14;
constexpr double kTagBorder = 0.45;
constexpr int kTagGap = ui::space::Px8;
constexpr int kCountGap = ui::space::Px10;

// Used for measuring and for painting, so that the tag's fixed size fits the text drawn in it.
ProfileTextStyle tagStyle(const QColor &colour)
{
    ProfileTextStyle s = ProfileType::body(kOtText);
    s.weight = int(ui::FontWeight::Bold);
    s.color = colour;
    s.lineHeight = 1.3;
    return s;
}
} // namespace

// The colour is looked up from the member, since the parameter has been moved from by then. This
// needs m_olympiad to stay declared before m_colour, as members are initialised in declaration
// order.
OlympiadTag::OlympiadTag(OlympiadRef olympiad, QWidget *parent)
    : QWidget(parent), m_olympiad(std::move(olympiad)), m_colour(AppTheme::olympiadAccent(m_olympiad.shortName))
{
    setObjectName(QStringLiteral("OlympiadTag"));
    setAccessibleName(m_olympiad.shortName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OlympiadTag::sizeHint() const
{
    const ProfileTextStyle s = tagStyle(m_colour);
    // Rounded up before padding, so a fractional text width does not clip the last letter.
    return {int(std::ceil(s.advance(m_olympiad.shortName))) + 2 * kTagPadH,
            int(std::ceil(s.lineHeightPixels())) + 2 * kTagPadV};
}

void OlympiadTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::withAlpha(m_colour, kOtFill));
    p.setPen(QPen(ui::withAlpha(m_colour, kTagBorder), ui::space::Hairline));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTagRadius, kTagRadius);
    const ProfileTextStyle s = tagStyle(m_colour);
    p.setFont(s.font());
    p.setPen(s.color);
    p.drawText(rect(), Qt::AlignCenter, m_olympiad.shortName);
}

// The controller must not be null at this point. The direct sync call builds the first content, as
// the signal only covers later changes.
EditOlympicsSection::EditOlympicsSection(ProfileEditController *controller, QWidget *parent)
    : QWidget(parent), m_ctrl(controller)
{
    setObjectName(QStringLiteral("EditOlympicsSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(controller, &ProfileEditController::changed, this, &EditOlympicsSection::sync);
    sync();
}

// Only exactly 1 takes the singular: 1 gives "1 resultado · adicionar" and 2 gives "2 resultados ·
// adicionar". Zero or less asks for a first result.
QString EditOlympicsSection::resultsLabel(qsizetype medals)
{
    if (medals <= 0)
        return QStringLiteral("Adicionar resultado");
    return QStringLiteral("%1 %2 · adicionar").arg(medals).arg(medals == 1 ? QStringLiteral("resultado")
                                                                             : QStringLiteral("resultados"));
}

QString EditOlympicsSection::goalsLabel(qsizetype goals)
{
    if (goals <= 0)
        return QStringLiteral("Criar objetivo");
    return QStringLiteral("%1 de %2 objetivos · criar").arg(goals).arg(kGoalLimit);
}

void EditOlympicsSection::sync()
{
    if (!m_ctrl)
        return;
    const ShowcaseOlympics &o = m_ctrl->olympics();
    // The key holds one "id=shortName" line per featured olympiad, then the two counts. One
    // olympiad with id 7 and name OBMEP, 2 medals and 1 goal give "7=OBMEP", "2" and "1" on three
    // lines. Anything new that rebuild displays must be added here, or changes to it will not
    // appear.
    QStringList shape;
    for (const OlympiadRef &f : m_ctrl->featuredOlympiads())
        shape << f.id + QLatin1Char('=') + f.shortName;
    // A medal or goal list that is not there counts as 0, as it does in rebuild, so its arrival as
    // an empty list causes no rebuild.
    shape << QString::number(o.medals ? o.medals->size() : 0) << QString::number(o.goals ? o.goals->size() : 0);
    const QString key = shape.join(QLatin1Char('\n'));
    // The controller's signal also fires for edits that do not concern this card; returning here
    // keeps the existing tags and buttons, and any pointers to them, alive.
    if (key == m_shape && m_content)
        return;
    m_shape = key;
    rebuild();
}

// Called only by sync, which has already checked m_ctrl and stored the new key. It replaces the
// whole content, so pointers obtained earlier from tags() or the button getters must not be kept
// across a change.
void EditOlympicsSection::rebuild()
{
    if (m_content) {
        // Hidden at once so that old and new content are not seen together. The deferred delete
        // also lets a button whose tap led to this rebuild finish its handler first.
        m_content->hide();
        m_content->deleteLater();
    }
    // These tags belong to the old content and go with it, so the list must not keep them.
    m_tags.clear();
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button callbacks hold this guarded pointer and test it before use, so a tap after the
    // section is gone does nothing.
    QPointer<EditOlympicsSection> self(this);
    const QColor gold = ui::color::Gold;

    column->addWidget(editEyebrow(QStringLiteral("EM DESTAQUE")));
    column->addSpacing(ui::space::Px4);
    column->addWidget(editText(QStringLiteral("Até 4 olimpíadas viram etiqueta embaixo do seu nome."), ProfileType::caption()));
    column->addSpacing(ui::space::Px10);
    auto *tags = new QWidget;
    auto *flow = new ui::FlowLayout(kTagGap, kTagGap, tags);
    flow->setCentredAcross(true);
    const QList<OlympiadRef> &featured = m_ctrl->featuredOlympiads();
    for (const OlympiadRef &f : featured) {
        auto *tag = new OlympiadTag(f);
        flow->addWidget(tag);
        m_tags << tag;
    }
    // With nothing featured the button is the only item in the row, so it offers a first choice
    // with the add glyph instead of a change.
    const bool any = !featured.isEmpty();
    m_featured = new EditOutlinedButton({any ? kOlympicsEditGlyph : kOlympicsAddGlyph, any ? 14.0 : 15.0, gold,
                                         any ? QStringLiteral("Trocar") : QStringLiteral("Escolher"), gold,
                                         ui::withAlpha(gold, 0.6)},
                                        [self] {
                                            if (self)
                                                fireAndForget(self->pickFeatured(), "edit featured pick");
                                        });
    flow->addWidget(m_featured);
    column->addWidget(tags);

    column->addSpacing(ui::space::Px20);
    column->addWidget(editEyebrow(QStringLiteral("MEDALHAS E OBJETIVOS")));
    column->addSpacing(ui::space::Px4);
    column->addWidget(
        editText(QStringLiteral("Gravam na hora. Você também mexe neles direto no seu perfil."), ProfileType::caption()));
    column->addSpacing(ui::space::Px10);
    const ShowcaseOlympics &o = m_ctrl->olympics();
    const qsizetype medals = o.medals ? o.medals->size() : 0;
    const qsizetype goals = o.goals ? o.goals->size() : 0;
    auto *counts = new QWidget;
    auto *countFlow = new ui::FlowLayout(kCountGap, kCountGap, counts);
    const QColor outline = ui::color::Outline;
    const QColor white = ui::color::TextPrimary;
    m_results = new EditOutlinedButton({kOlympicsMedalGlyph, 15, gold, resultsLabel(medals), white, outline}, [self] {
        if (self)
            fireAndForget(self->openMedal(), "edit medal editor");
    });
    // Left empty once the limit is reached, so the button gets no action: with 2 goals it opens
    // the editor, with 3 it does not. The goal count is part of the key, so dropping below the
    // limit rebuilds the button with its action.
    std::function<void()> goalTap;
    if (goals < kGoalLimit)
        goalTap = [self] {
            if (self)
                fireAndForget(self->openGoal(), "edit goal editor");
        };
    m_goals = new EditOutlinedButton({kOlympicsGoalGlyph, 15, gold, goalsLabel(goals), white, outline}, std::move(goalTap));
    countFlow->addWidget(m_results);
    countFlow->addWidget(m_goals);
    column->addWidget(counts);
    m_column->addWidget(m_content);
    // Shown now, not when the layout gets round to it, so a caller reads it at once.
    m_content->show();
}

// While the dialog is open, both the section and the controller may be destroyed. The guarded
// pointers are locals of the coroutine, so they can still be tested after the wait, when reading a
// member might touch a deleted object.
QCoro::Task<> EditOlympicsSection::pickFeatured()
{
    if (!m_ctrl)
        co_return;
    QPointer<EditOlympicsSection> self(this);
    QPointer<ProfileEditController> ctrl = m_ctrl;
    // A copy, so the list stays the same for the picker even if the controller's changes
    // meanwhile. It is cut to the first 4; shorter lists pass whole.
    const QList<OlympiadRef> current = m_ctrl->featuredOlympiads().mid(0, kFeaturedMax);
    const auto picker = EditPickers::current().featured;
    const std::optional<QList<OlympiadRef>> picked = co_await picker(this, current);
    // No value means there is nothing to store. A confirmed but empty list does hold a value, so
    // it goes through and clears the featured olympiads.
    if (!self || !ctrl || !picked)
        co_return;
    ctrl->setFeaturedOlympiads(*picked);
}

// The editor's result is dropped because it saves by itself; the new count arrives through the
// controller's changed signal. Nothing of the section is used after the wait, so no guarded
// pointer is needed here.
QCoro::Task<> EditOlympicsSection::openMedal()
{
    const auto editor = EditPickers::current().newMedal;
    (void)co_await editor(this);
}

QCoro::Task<> EditOlympicsSection::openGoal()
{
    // Copied into a local so that the callable lives in the coroutine for as long as the wait
    // lasts, whatever happens to the current set of pickers.
    const auto editor = EditPickers::current().newGoal;
    (void)co_await editor(this);
}

} // namespace kelvra

#include "moc_edit_olympics_section.cpp"
