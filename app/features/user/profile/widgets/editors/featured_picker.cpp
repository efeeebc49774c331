/*
 * Keeps an ordered list of picked olympiads beside a searchable pick list. A tap reaches toggle(),
 * which edits m_picked, and refresh() then pushes the new state to the rows and the counter. The
 * counter and the confirm button are made here without a parent, and build() hands them to the
 * shell's footer. Confirming closes the shell with the list in a QVariant, which
 * pickFeaturedOlympiads() unpacks for its caller.
 */
#include "features/user/profile/widgets/editors/featured_picker.h"

#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kFeaturedGlyph = 0xE0D1;
constexpr qreal kFeaturedIntro = 13.5;
constexpr int kFeaturedGap = ui::space::Px14;
} // namespace

FeaturedPicker::FeaturedPicker(QList<OlympiadRef> current, QWidget *parent) : QWidget(parent), m_picked(std::move(current))
{
    setObjectName(QStringLiteral("FeaturedPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BoardText(QStringLiteral("Até %1. Elas aparecem como etiqueta embaixo do seu nome, na ordem em que você tocar.")
                                        .arg(kMaximum),
                                    ProfileType::body(kFeaturedIntro), 0));
    column->addSpacing(kFeaturedGap);
    QSet<QString> ids;
    for (const OlympiadRef &o : m_picked)
        ids << o.id;
    m_pick = new OlympiadPickList(ids, [this](const OlympiadRef &o) { toggle(o); }, kMaximum);
    column->addWidget(m_pick);
    m_counter = new BoardText(QString(), ProfileType::caption());
    m_counter->setObjectName(QStringLiteral("FeaturedCounter"));
    m_confirm = editorPrimary(QStringLiteral("Usar estas"));
    m_confirm->onPressedAction = [this] {
        QList<OlympiadRef> chosen = m_picked;
        // The QVariant carries its own copy of the list, so the result does not depend on the
        // picker staying alive.
        EditorShell::close(this, QVariant::fromValue(chosen));
    };
    // Must come last: it dereferences m_pick and m_counter.
    refresh();
}

FeaturedPicker::~FeaturedPicker()
{
    // Without a parent nobody else deletes these two, so a picker that never went into a shell
    // does it here. The QPointer is null if the widget has already gone.
    if (m_counter && !m_counter->parent())
        delete m_counter;
    if (m_confirm && !m_confirm->parent())
        delete m_confirm;
}

QWidget *FeaturedPicker::build(bool desktop, QList<OlympiadRef> current)
{
    auto *picker = new FeaturedPicker(std::move(current));
    EditorShellSpec spec;
    spec.title = QStringLiteral("Suas olimpíadas");
    spec.icon = kFeaturedGlyph;
    spec.body = picker;
    spec.actions = {picker->confirmButton()};
    spec.leading = picker->counter();
    return EditorShell::build(desktop, std::move(spec));
}

void FeaturedPicker::toggle(const OlympiadRef &olympiad)
{
    // With A, B, C, D picked, a tap on E changes nothing; a tap on B leaves A, C, D, and E then
    // goes last.
    if (m_picked.contains(olympiad))
        m_picked.removeAll(olympiad);
    else if (m_picked.size() < kMaximum)
        m_picked.append(olympiad);
    else
        return;
    refresh();
}

void FeaturedPicker::refresh()
{
    QSet<QString> ids;
    for (const OlympiadRef &o : m_picked)
        ids << o.id;
    m_pick->setSelected(ids);
    m_counter->setText(QStringLiteral("%1 de %2").arg(m_picked.size()).arg(kMaximum));
}

QCoro::Task<std::optional<QList<OlympiadRef>>> pickFeaturedOlympiads(QWidget *context, QList<OlympiadRef> current)
{
    std::function<QWidget *(bool)> builder = [current](bool desktop) { return FeaturedPicker::build(desktop, current); };
    QCoro::Task<QVariant> opened = EditorShell::open(context, std::move(builder));
    const QVariant result = co_await std::move(opened);
    // A dismissed shell gives no usable list and ends here, while a confirmed empty list is still
    // a valid variant and comes back as an empty list.
    if (!result.isValid() || !result.canConvert<QList<OlympiadRef>>())
        co_return std::nullopt;
    co_return result.value<QList<OlympiadRef>>();
}

} // namespace kelvra

#include "moc_featured_picker.cpp"
