/*
 * Builds and paints the small controls the editors are assembled from, and maps error codes to
 * messages. The choice chip only shows a selection and reports presses; it does not toggle itself.
 * The year row owns the selection for its chips: a press first moves the mark, then tells the
 * caller. The button makers return views without a parent, which the caller must place in a layout
 * or delete.
 */
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"

#include "core/widgets/profile_type.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kShowcaseChipGap = ui::space::GapSmall;
constexpr int kShowcaseChipPadX = ui::space::Px12;
constexpr int kShowcaseChipHeight = 34;
constexpr qreal kShowcaseChipGlyph = 16;
constexpr int kShowcaseChipGlyphGap = ui::space::Px6;
constexpr double kShowcaseChipFillAlpha = 0.22;
constexpr qreal kShowcaseChipRadius = ui::radius::Control;
constexpr char32_t kEditorDeleteGlyph = 0xE18E;
constexpr qreal kEditorDeleteGlyphSize = 16;
constexpr int kEditorPrimaryHeight = 40;
constexpr qreal kEditorPrimaryRadius = 10;

// The two states differ in weight as well as colour, so the same label can have two widths;
// sizeHint has to allow for both.
ProfileTextStyle editorChipText(bool selected)
{
    ProfileTextStyle s = ProfileType::caption(selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody));
    s.size = 13;
    s.weight = selected ? 600 : 500;
    return s;
}
} // namespace

QString showcaseEditorErrorText(const QString &code)
{
    // Built once, on the first call, and shared by later ones. The limits 3 and 40 are only words
    // in these messages; nothing here enforces them, so they must be kept in step with whatever
    // does.
    static const QHash<QString, QString> texts{
        {QStringLiteral("goal_limit"), QStringLiteral("Você já tem 3 objetivos. Apague um para criar outro.")},
        {QStringLiteral("goal_duplicate"), QStringLiteral("Esse objetivo já está no seu perfil.")},
        {QStringLiteral("result_limit"), QStringLiteral("A estante chegou no limite de 40 resultados.")},
        {QStringLiteral("invalid_year"), QStringLiteral("Esse ano não vale para isso.")},
        {QStringLiteral("invalid_olympiad"), QStringLiteral("Essa olimpíada não está disponível.")},
        {QStringLiteral("invalid_target"), QStringLiteral("Escolha um alvo dentro do limite.")},
        {QStringLiteral("rate_limited"), QStringLiteral("Muitas mudanças em pouco tempo. Tenta daqui a pouco.")},
        {QStringLiteral("network_error"), QStringLiteral("Sem conexão. Tenta de novo.")},
    };
    return texts.value(code, QStringLiteral("Não deu pra salvar agora."));
}

EditorChoiceChip::EditorChoiceChip(QString label, QColor colour, std::optional<char32_t> glyph, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_colour(std::move(colour)), m_glyph(glyph)
{
    setObjectName(QStringLiteral("EditorChoiceChip"));
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EditorChoiceChip::setSelected(bool selected)
{
    // Returning early on an unchanged state lets the year row call this on its whole set of chips
    // while only those that change repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selecionado") : QString());
    update();
}

QSize EditorChoiceChip::sizeHint() const
{
    const qreal glyph = m_glyph ? kShowcaseChipGlyph + kShowcaseChipGlyphGap : 0;
    // The wider of the two weights is used, so selecting a chip neither clips its label nor shifts
    // its neighbours in the wrap. With advances of 41.2 for selected and 40.6 for plain text, 41.2
    // counts in both states.
    const qreal text = std::max(editorChipText(true).advance(m_label), editorChipText(false).advance(m_label));
    return {int(std::ceil(2 * kShowcaseChipPadX + glyph + text)), kShowcaseChipHeight};
}

void EditorChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked along the centre of its path; the half-pixel inset keeps the outer
    // half of a one-pixel line inside the widget instead of cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Selection wins over hover: the pointer changes the border of an unselected chip only.
    p.setPen(QPen(m_selected ? m_colour : (isHovered() ? QColor(ui::color::TextMuted) : QColor(ui::color::Outline)), ui::space::Hairline));
    p.setBrush(m_selected ? ui::withAlpha(m_colour, kShowcaseChipFillAlpha) : QColor(Qt::transparent));
    p.drawRoundedRect(box, kShowcaseChipRadius, kShowcaseChipRadius);
    qreal x = kShowcaseChipPadX;
    if (m_glyph) {
        // The glyph keeps the chip's colour in both states. At the hinted height of 34 its top
        // sits at (34 - 16) / 2 = 9.
        ui::IconGlyph{*m_glyph, kShowcaseChipGlyph, m_colour}.paint(p, QRectF(x, (height() - kShowcaseChipGlyph) / 2, kShowcaseChipGlyph, kShowcaseChipGlyph));
        x += kShowcaseChipGlyph + kShowcaseChipGlyphGap;
    }
    const ProfileTextStyle text = editorChipText(m_selected);
    p.setFont(text.font());
    p.setPen(text.color);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_label);
}

QWidget *editorChipWrap(const QList<QWidget *> &chips)
{
    // Returned without a parent, so it is the caller's until placed; adding the chips to its
    // layout makes them its children.
    auto *box = new QWidget;
    auto *flow = new ui::FlowLayout(kShowcaseChipGap, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    return box;
}

EditorYearChips::EditorYearChips(const QList<int> &years, int selected, std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent), m_years(years), m_selected(selected)
{
    setObjectName(QStringLiteral("EditorYearChips"));
    auto *flow = new ui::FlowLayout(kShowcaseChipGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const int year : years) {
        auto *chip = new EditorChoiceChip(QString::number(year), ui::color::Accent, std::nullopt);
        chip->setSelected(year == selected);
        // The year and the callback are copied into the press handler, so neither has to outlive
        // the constructor call. The mark moves before onSelect runs, so the caller already reads
        // the new year from selected().
        chip->onPressed = [this, year, onSelect] {
            setSelected(year);
            if (onSelect)
                onSelect(year);
        };
        flow->addWidget(chip);
        m_chips << chip;
    }
}

void EditorYearChips::setSelected(int year)
{
    // A year that is not in the row is still stored, but then no chip is marked. The loop pairs
    // chips and years by index, which holds because the constructor appends one chip per year in
    // the same order.
    m_selected = year;
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_years[i] == year);
}

int EditorYearChips::heightForWidth(int width) const
{
    // The chips wrap, so the height depends on how many rows the given width forces.
    return layout()->heightForWidth(width);
}

FilledActionButton *editorPrimary(const QString &label)
{
    FilledActionButtonStyle style;
    style.fill = ui::color::Accent;
    style.disabledFill = ui::withAlpha(ui::color::Accent, 0.35);
    style.radius = kEditorPrimaryRadius;
    style.height = kEditorPrimaryHeight;
    // No action is given here; the caller sets onPressedAction afterwards, as
    // ShowcaseEditor::makeFooter does.
    auto *button = new FilledActionButton(label, 0, style);
    button->setObjectName(QStringLiteral("EditorPrimary"));
    button->setAccessibleName(label);
    // Fixed in both directions so that a footer row with spare width does not stretch the button.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

BoardLinkButton *editorDanger(std::function<void()> onDelete)
{
    ProfileTextStyle style = ProfileType::caption(ui::color::Danger);
    style.size = 13.5;
    style.weight = 600;
    auto *button = new BoardLinkButton(QStringLiteral("Apagar"), style, kEditorDeleteGlyph, kEditorDeleteGlyphSize, std::move(onDelete));
    button->setObjectName(QStringLiteral("EditorDanger"));
    return button;
}

} // namespace kelvra

#include "moc_showcase_editor_kit.cpp"
