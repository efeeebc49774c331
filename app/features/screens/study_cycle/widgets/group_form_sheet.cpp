/*
 * Builds the form that creates or edits a study group and saves it through the controller. The
 * form has two layouts, a bottom sheet and a dialog body, which share the same section builders,
 * so both fill the same widget members. Each handler changes a member value and calls refresh(),
 * which copies the values back into the widgets; the name is the exception and stays in its text
 * field until save. Loading the olympiads, picking a date and saving are coroutines that check the
 * form is still alive after waiting and before touching it. A successful save closes the sheet
 * with the group's id, which show() returns, while closing without an id gives no value.
 */
#include "features/screens/study_cycle/widgets/group_form_sheet.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_pickers.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_section.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "core/widgets/planning/planning_text_field.h"
#include "core/widgets/planning/planning_tile.h"
#include "features/screens/study_cycle/controllers/cycle_olympiad_list.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "features/screens/study_cycle/widgets/weight_selector.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/pressable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kGroupGlyphLista = 57808;
constexpr char32_t kGroupGlyphRodizio = 57670;
constexpr char32_t kGroupGlyphPlanejado = 58686;
constexpr char32_t kGroupGlyphCustom = 58386;
constexpr char32_t kGroupGlyphClose = 57778;
constexpr char32_t kGroupGlyphCalendar = 58116;
constexpr char32_t kGroupGlyphCreate = 57661;
constexpr char32_t kGroupGlyphSave = 57452;
constexpr char32_t kGroupGlyphOlympiadMark = 57468;
// Furthest exam date the picker offers, counted in days from today: 1095 is 3 × 365.
constexpr int kGroupDateDays = 1095;
// Where the date picker opens when the group has neither a date of its own nor an effective one.
constexpr int kGroupDefaultDateDays = 30;
constexpr int kGroupOlympiadMaxHeight = 168;
constexpr int kGroupOlympiadRowGap = 6;
constexpr int kGroupIconGap = 8;
constexpr int kGroupSwatchGap = 10;
constexpr int kGroupColumnsGap = 28;
constexpr int kGroupPreview = 40;
constexpr qreal kGroupPreviewGlyph = 22;

// Shown when the list is empty after loading ends, so it covers both a failed request and an empty
// answer.
const QString kGroupEmptyOlympiads = QStringLiteral("Não foi possível carregar a lista agora. Use \"Livre\" e digite o nome.");
const QString kGroupLoadingOlympiads = QStringLiteral("Carregando olimpíadas...");

// One row of the mode table. Label and description hold UTF-8 bytes, so they must go through
// QString::fromUtf8; reading them as Latin-1 would break the accents.
struct GroupModeChoice {
    StudyGroupMode mode;
    const char *label;
    const char *description;
    char32_t glyph;
};

// The row order is the order on screen. A tile's place in m_modes comes from its mode value
// instead, so moving rows here does not upset the selection.
const GroupModeChoice kGroupFormModes[] = {
    {StudyGroupMode::lista, "Lista", "Você marca o que já fez. Sem fila, sem horário. Bom para prova da escola.", kGroupGlyphLista},
    {StudyGroupMode::rodizio, "Rodízio",
     "Você diz quantas sessões de cada matéria cabem numa volta e o ciclo intercala. Fechou a volta, começa outra.", kGroupGlyphRodizio},
    {StudyGroupMode::planejado, "Planejado",
     "O ciclo distribui seu tempo por peso, tamanho dos conteúdos e data da prova, e agenda as revisões.", kGroupGlyphPlanejado},
};

char32_t groupIconGlyph(const char *name)
{
    return StudyCycleVisuals::iconFor(QString::fromLatin1(name)).codePoint;
}

QString glyphString(char32_t glyph)
{
    // The explicit length of 1 matters because a lone char32_t has no terminator to stop at. A
    // code point above 0xFFFF becomes two QChars, which is why glyphs travel as strings here.
    return QString::fromUcs4(&glyph, 1);
}

// The small round close button of the bottom sheet.
class GroupCloseButton : public ui::Pressable {
public:
    // Also serves as the button that removes the exam date; targetDatePicker() then replaces the
    // tooltip and the accessible name, so both must be changed together.
    GroupCloseButton()
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Fechar"));
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Fechar"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The opacity applies to everything painted after it, so the circle and the glyph fade
        // together while a save has the button disabled.
        if (!isEnabled())
            p.setOpacity(0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(planning::ControlFill.color());
        // Insetting by 2 on each side draws a 32-pixel circle inside the 36-pixel widget, leaving
        // a margin that still takes the press.
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        p.setFont(ui::iconFont(18));
        p.setPen(planning::SecondaryText.color());
        p.drawText(rect(), Qt::AlignCenter, glyphString(kGroupGlyphClose));
    }
};

// Takes the day from StudyDay rather than from QDate directly, so the picker's first day follows
// the app's own idea of today.
QDate groupToday()
{
    return StudyDay::today();
}

} // namespace

const QStringList &GroupFormSheet::colorChoices()
{
    // Built once and returned by reference. The strings are also the keys of m_swatches and the
    // values stored in m_colorHex, so their order sets the display order and their text is what
    // gets saved.
    static const QStringList choices{QStringLiteral("#8B45A3"), QStringLiteral("#AB68C4"), QStringLiteral("#ECC855"),
                                     QStringLiteral("#3B82F6"), QStringLiteral("#29B6F6"), QStringLiteral("#4CAF50"),
                                     QStringLiteral("#26C6DA"), QStringLiteral("#FFA726"), QStringLiteral("#EF5350"),
                                     QStringLiteral("#FF6B35"), QStringLiteral("#E9A14C"), QStringLiteral("#D66BFF")};
    return choices;
}

QString GroupFormSheet::formatDate(const QDate &date)
{
    // Day and month are padded to two digits and the year is left as it is: 7 March 2026 gives
    // "07/03/2026".
    return QStringLiteral("%1/%2/%3").arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.year());
}

QCoro::Task<std::optional<QString>> GroupFormSheet::show(QWidget *context, StudyCycleController *controller,
                                                          std::optional<StudyCycleGroup> group)
{
    // Without a parent widget or a controller nothing is presented, and the caller gets the same
    // empty result as for a cancelled form.
    if (!context || !controller)
        co_return std::nullopt;
    QPointer<StudyCycleController> held(controller);
    // Called by the presenter with the form it chose. The group is captured by value and the
    // controller through a QPointer, so a controller destroyed before the call yields no widget
    // instead of a dangling pointer.
    auto build = [held, group](bool asDialog) -> QWidget * {
        if (!held)
            return nullptr;
        auto *sheet = new GroupFormSheet(held, group, asDialog);
        if (!asDialog)
            return sheet;
        DesktopDialogOptions options;
        // Icon, accent and title are read once, when the dialog is built. refresh() recolours the
        // form's own widgets and does not reach this header.
        options.icon = StudyCycleVisuals::iconFor(sheet->iconName()).codePoint;
        options.accent = parseHexColor(sheet->colorHex()).color();
        options.title = sheet->title();
        options.subtitle = group ? group->label : QString();
        options.body = sheet;
        // The dialog's footer shows the form's own buttons, so refresh() can still disable Cancel
        // and mark Save busy although they sit outside the form's layout.
        options.actions = {sheet->cancelButton(), sheet->saveButton()};
        options.maxWidth = kDialogMaxWidth;
        options.bodyPadding = QMargins(24, 20, 24, 24);
        return new DesktopDialog(options);
    };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = group ? QStringLiteral("Editar grupo") : QStringLiteral("Novo grupo de estudo");
    presentation.framedDialog = true;
    presentation.sheetMaxWidth = kSheetMaxWidth;
    presentation.sheetMaxHeight = 0.92;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // Only save() closes the sheet with a string. Cancel and the close button pass no value, so
    // the variant holds no QString and the caller gets nullopt.
    if (result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result.toString();
}

// The order matters: values are copied from the group first, then the footer buttons are made,
// then the layout that uses them, and refresh() comes last because it touches widgets from every
// section.
GroupFormSheet::GroupFormSheet(StudyCycleController *controller, std::optional<StudyCycleGroup> group, bool asDialog, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_group(std::move(group)), m_asDialog(asDialog),
      m_colorHex(QString::fromLatin1(StudyCycleVisuals::defaultColor))
{
    setObjectName(QStringLiteral("GroupFormSheet"));
    if (m_group) {
        m_focusKind = m_group->focusKind;
        m_olympiadId = m_group->focusOlympiadId;
        m_iconName = m_group->iconName;
        m_colorHex = m_group->colorHex;
        m_weight = m_group->weight;
        m_mode = m_group->mode;
        m_phasesOn = groupPhasesOn();
        // Copies just the group's own date. A detected or estimated date stays out of
        // m_targetDate, so saving an untouched form does not turn it into a date the user chose.
        if (m_group->targetDate)
            m_targetDate = m_group->targetDate->date();
    }
    m_save = new PlanningMainButton(m_group ? QStringLiteral("Salvar alterações") : QStringLiteral("Criar grupo"),
                                    m_group ? kGroupGlyphSave : kGroupGlyphCreate);
    m_save->onPressed = [this] { fireAndForget(save(), "group form save"); };
    if (m_asDialog) {
        m_cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
        m_cancel->setOutlined(true);
        m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_cancel->onPressed = [this] { closePlanningSheet(this); };
        // buildDialogBody() does not place the two footer buttons; show() hands them to the
        // dialog, and until then they have no parent.
        buildDialogBody();
    } else {
        buildSheet();
    }
    refresh();
    // The olympiad list exists for a new group alone, since focusSelector() is skipped when
    // editing. Loading it then would reach rebuildOlympiadRows() with no scroll area or list
    // layout.
    if (!m_group)
        fireAndForget(loadOlympiads(), "group form olympiads");
}

// Covers a form destroyed before show() passed its buttons on. Once a button has a parent, Qt's
// ownership deletes it, and deleting it here as well would be wrong.
GroupFormSheet::~GroupFormSheet()
{
    // A dialog-form sheet that never reached its dialog still owns its footer buttons.
    if (m_save && !m_save->parent())
        delete m_save;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

QString GroupFormSheet::title() const
{
    return m_group ? QStringLiteral("Editar grupo") : QStringLiteral("Novo grupo de estudo");
}

QColor GroupFormSheet::accent() const
{
    return parseHexColor(m_colorHex).color();
}

bool GroupFormSheet::groupPhasesOn() const
{
    // A new group starts with the phases on, and any stored mode other than "off" counts as on.
    // The constructor uses this for the initial switch value and save() compares against it to
    // detect a change.
    return !m_group || m_group->phaseMode != QLatin1String("off");
}

QWidget *GroupFormSheet::sectionTitle(const QString &text)
{
    return planning::label(text, planning::text::Section, ui::color::TextPrimary.color(), ui::FontWeight::Bold);
}

QWidget *GroupFormSheet::modeSelector()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(sectionTitle(QStringLiteral("Como você quer estudar")));
    // Tiles are indexed by the numeric value of their mode, and refresh() casts the index back.
    // The enum values must therefore stay 0 to 2; a fourth mode needs a larger size here.
    m_modes.resize(3);
    for (const GroupModeChoice &choice : kGroupFormModes) {
        auto *tile = new PlanningTile({.shape = PlanningTileShape::option,
                                       .glyph = choice.glyph,
                                       .text = QString::fromUtf8(choice.label),
                                       .description = QString::fromUtf8(choice.description),
                                       .selectedShare = 0});
        const StudyGroupMode mode = choice.mode;
        tile->onPressed = [this, mode] {
            m_mode = mode;
            refresh();
        };
        m_modes[int(mode)] = tile;
        column->addWidget(tile);
    }
    // Shown in the table's order: Lista, Rodízio, Planejado.
    return box;
}

QWidget *GroupFormSheet::focusSelector()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(sectionTitle(QStringLiteral("Foco do grupo")));
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::GapSmall);
    // The kind strings do three jobs: key in m_focusTiles, value of m_focusKind, and the argument
    // given to createGroup(). Changing one means changing the comparisons in selectFocus(),
    // refresh() and save().
    const struct {
        const char *kind;
        const char *label;
        char32_t glyph;
    } kinds[] = {{"olympiad", "Olimpíada", groupIconGlyph("trophy")}, {"enem", "ENEM", groupIconGlyph("graduation")},
                 {"custom", "Livre", kGroupGlyphCustom}};
    for (const auto &k : kinds) {
        auto *tile = new PlanningTile({.shape = PlanningTileShape::column, .glyph = k.glyph, .text = QString::fromUtf8(k.label)});
        // Copied into a QString for the handler, which runs long after this local array is gone.
        const QString kind = QString::fromLatin1(k.kind);
        tile->onPressed = [this, kind] { selectFocus(kind); };
        m_focusTiles.insert(kind, tile);
        row->addWidget(tile, 1);
    }
    column->addLayout(row);
    column->addWidget(olympiadPicker());
    return box;
}

QWidget *GroupFormSheet::olympiadPicker()
{
    m_olympiadBox = new QWidget;
    auto *column = new QVBoxLayout(m_olympiadBox);
    column->setContentsMargins(0, ui::space::GapTight, 0, 0);
    column->setSpacing(0);
    m_olympiadNote = planning::label(QString(), planning::text::Hint, planning::MutedText.color());
    column->addWidget(m_olympiadNote);
    auto *list = new QWidget;
    m_olympiadList = new QVBoxLayout(list);
    m_olympiadList->setContentsMargins(0, 0, ui::space::GapSmall, 0);
    m_olympiadList->setSpacing(kGroupOlympiadRowGap);
    m_olympiadScroll = new QScrollArea;
    m_olympiadScroll->setFrameShape(QFrame::NoFrame);
    m_olympiadScroll->setWidgetResizable(true);
    m_olympiadScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_olympiadScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_olympiadScroll->viewport()->setAutoFillBackground(false);
    m_olympiadScroll->setWidget(list);
    // setWidget turns the list's background filling on; the form shows through instead.
    list->setAutoFillBackground(false);
    m_olympiadScroll->setMaximumHeight(kGroupOlympiadMaxHeight);
    column->addWidget(m_olympiadScroll);
    return m_olympiadBox;
}

// Replaces the rows with one per entry of m_olympiads. Deleting a widget also takes it out of its
// layout, so clearing the list is all that remains. Do not call it from a row's own press handler,
// which would delete the row while it is still running.
void GroupFormSheet::rebuildOlympiadRows()
{
    for (PlanningTile *row : std::as_const(m_olympiadRows))
        delete row;
    m_olympiadRows.clear();
    for (const Olympiad &o : std::as_const(m_olympiads)) {
        auto *row = new PlanningTile(
            {.shape = PlanningTileShape::line, .glyph = groupIconGlyph("trophy"), .selectedGlyph = kGroupGlyphOlympiadMark, .text = o.name});
        // refresh() finds the selected row by this property, so the id must be set before the next
        // refresh.
        row->setProperty("olympiadId", o.id);
        // The olympiad is captured by value, so the handler stays valid if m_olympiads is
        // replaced.
        row->onPressed = [this, o] { selectOlympiad(o); };
        m_olympiadList->addWidget(row);
        m_olympiadRows.append(row);
    }
    const int rows = int(m_olympiadRows.size());
    // Allows 40 pixels per row plus the gaps, up to the limit. Three rows take 3 × 40 + 2 × 6 =
    // 132; four would take 178 and are held at 168, so the list scrolls. The max() keeps an empty
    // list at 0 instead of a negative gap.
    m_olympiadScroll->setFixedHeight(std::min(kGroupOlympiadMaxHeight, rows * 40 + std::max(0, rows - 1) * kGroupOlympiadRowGap));
}

QWidget *GroupFormSheet::targetDatePicker()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(sectionTitle(QStringLiteral("Data da prova (opcional)")));
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::GapSmall);
    auto *date = new ui::Pressable;
    date->setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(date, QAccessible::Button);
    date->setMinimumHeight(44);
    // Lets a plain QWidget subclass paint the background and border given by a style sheet.
    date->setAttribute(Qt::WA_StyledBackground, true);
    date->setStyleSheet(QStringLiteral("background:%1;border:1px solid %2;border-radius:12px;")
                            .arg(ui::color::PageBackground.color().name(), planning::ControlOutline.color().name()));
    auto *inside = new QHBoxLayout(date);
    inside->setContentsMargins(ui::space::PaddingControl, 0, ui::space::PaddingControl, 0);
    inside->setSpacing(ui::space::Gap);
    auto *icon = new QLabel(glyphString(kGroupGlyphCalendar));
    icon->setFont(ui::iconFont(18));
    // The button's style sheet has no selector and so reaches its children too; without this the
    // icon would get its own border and fill. The date label below needs the same.
    icon->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    planning::setLabelColor(icon, planning::SecondaryText.color());
    inside->addWidget(icon);
    m_dateLabel = planning::label(QString(), planning::text::Body, ui::color::TextPrimary.color());
    m_dateLabel->setWordWrap(false);
    m_dateLabel->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    inside->addWidget(m_dateLabel, 1);
    date->onPressed = [this] { fireAndForget(pickTargetDate(), "group form date"); };
    m_dateRow = date;
    row->addWidget(date, 1);
    auto *remove = new GroupCloseButton;
    remove->setToolTip(QStringLiteral("Remover data"));
    remove->setAccessibleName(QStringLiteral("Remover data"));
    remove->onPressed = [this] {
        m_targetDate.reset();
        // Records that the user removed the date, which an empty m_targetDate alone cannot tell
        // from never having had one. It makes save() ask for the stored date to be cleared and
        // stops refresh() from falling back to the detected date.
        m_targetDateCleared = true;
        refresh();
    };
    m_removeDate = remove;
    row->addWidget(remove);
    column->addLayout(row);
    return box;
}

QWidget *GroupFormSheet::iconPicker()
{
    auto *box = new QWidget;
    auto *flow = new ui::FlowLayout(kGroupIconGap, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const StudyCycleIcon &icon : StudyCycleVisuals::pickerIcons()) {
        const QString name = QString::fromLatin1(icon.name);
        auto *tile = new PlanningTile({.shape = PlanningTileShape::icon, .glyph = icon.codePoint, .text = name,
                                       .selectedShare = planning::tint::IconTile});
        tile->onPressed = [this, name] {
            m_iconName = name;
            refresh();
        };
        // Keyed by icon name, the same text that is saved in m_iconName, so refresh() can compare
        // the key directly.
        m_iconTiles.insert(name, tile);
        flow->addWidget(tile);
    }
    return box;
}

QWidget *GroupFormSheet::colorPicker()
{
    auto *box = new QWidget;
    // The gap handed to the layout works out at 10 - 10 = 0, so the swatch tiles sit edge to edge.
    auto *flow = new ui::FlowLayout(kGroupSwatchGap - 10, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &hex : colorChoices()) {
        auto *swatch = new PlanningTile({.shape = PlanningTileShape::swatch, .selectedGlyph = kGroupGlyphSave, .text = hex,
                                         .swatch = parseHexColor(hex).color()});
        swatch->onPressed = [this, hex] {
            m_colorHex = hex;
            refresh();
        };
        m_swatches.insert(hex, swatch);
        flow->addWidget(swatch);
    }
    return box;
}

// Lays out the bottom sheet as one column. Only this form makes the preview icon, the section icon
// and the close button, which is why refresh() checks those three for null.
void GroupFormSheet::buildSheet()
{
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(ui::space::Gap);
    m_previewIcon = new QLabel;
    m_previewIcon->setFixedSize(kGroupPreview, kGroupPreview);
    m_previewIcon->setAlignment(Qt::AlignCenter);
    m_previewIcon->setFont(ui::iconFont(kGroupPreviewGlyph));
    headerRow->addWidget(m_previewIcon);
    headerRow->addWidget(planning::label(title(), planning::text::Title, ui::color::TextPrimary.color(), ui::FontWeight::Bold), 1);
    auto *close = new GroupCloseButton;
    close->onPressed = [this] { closePlanningSheet(this); };
    m_close = close;
    headerRow->addWidget(close);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, ui::space::GapTight, 0);
    column->setSpacing(ui::space::GapSection - ui::space::GapTight);
    column->addWidget(modeSelector());
    // The focus can be chosen only while creating; when editing, save() does not send it either.
    if (!m_group)
        column->addWidget(focusSelector());
    auto *nameBox = new QWidget;
    auto *nameColumn = new QVBoxLayout(nameBox);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(ui::space::GapSmall);
    nameColumn->addWidget(sectionTitle(QStringLiteral("Nome")));
    m_name = new PlanningTextField({.hint = QStringLiteral("Ex: OBMEP, ENEM, Revisão de Física"), .maxChars = kNameMax});
    if (m_group)
        m_name->setText(m_group->label);
    nameColumn->addWidget(m_name);
    column->addWidget(nameBox);
    column->addWidget(targetDatePicker());
    auto *style = new QWidget;
    auto *styleColumn = new QVBoxLayout(style);
    styleColumn->setContentsMargins(0, 0, 0, 0);
    styleColumn->setSpacing(ui::space::GapSmall);
    styleColumn->addWidget(iconPicker());
    styleColumn->addWidget(sectionTitle(QStringLiteral("Cor")));
    styleColumn->addWidget(colorPicker());
    m_sectionIcon = new QLabel;
    m_sectionIcon->setFont(ui::iconFont(20));
    m_styleSection = new PlanningSection(QStringLiteral("Ícone e cor"), style, false, m_sectionIcon);
    column->addWidget(m_styleSection);
    column->addWidget(weightPicker());
    column->addWidget(phasesSwitchRow());

    auto *frame = new PlanningSheetFrame(header, body, m_save, {.grabBar = false, .padding = 20, .margin = 0, .allCorners = false});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

QWidget *GroupFormSheet::weightPicker()
{
    // The selector sits in a box of its own so that refresh() can hide it as a whole when the
    // weight has no effect.
    m_weightBox = new QWidget;
    auto *column = new QVBoxLayout(m_weightBox);
    column->setContentsMargins(0, 0, 0, 0);
    m_weightSelector = new WeightSelector({QStringLiteral("Peso do grupo"),
                                           QStringLiteral("Divide seu tempo disponível entre os grupos ativos. Peso maior = fatia maior da semana."),
                                           accent()});
    m_weightSelector->onChanged = [this](int value) {
        m_weight = value;
        refresh();
    };
    column->addWidget(m_weightSelector);
    return m_weightBox;
}

QWidget *GroupFormSheet::phasesSwitchRow()
{
    m_phases = new PlanningSwitchRow(QStringLiteral("Reta final automática"),
                                     QStringLiteral("Nas últimas 6 semanas antes da prova, conteúdo novo só do que mais cai, em blocos de "
                                                    "questões, e o que você já aprendeu ganha treino. Na semana da prova, só revisão."));
    m_phases->onToggled = [this](bool on) {
        m_phasesOn = on;
        refresh();
    };
    return m_phases;
}

// Lays out the same sections in two columns, without header or footer. Whatever refresh() uses
// unchecked, such as the name field, date row, weight box and phases switch, must be created here
// as well as in buildSheet().
void GroupFormSheet::buildDialogBody()
{
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(kGroupColumnsGap);
    auto *left = new QVBoxLayout;
    left->setSpacing(ui::space::GapSection - ui::space::GapTight);
    left->addWidget(modeSelector());
    if (!m_group)
        left->addWidget(focusSelector());
    left->addWidget(phasesSwitchRow());
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->setSpacing(ui::space::GapSection - ui::space::GapTight);
    auto *nameBox = new QWidget;
    auto *nameColumn = new QVBoxLayout(nameBox);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(ui::space::GapSmall);
    nameColumn->addWidget(sectionTitle(QStringLiteral("Nome")));
    m_name = new PlanningTextField({.hint = QStringLiteral("Ex: OBMEP, ENEM, Revisão de Física"), .maxChars = kNameMax});
    if (m_group)
        m_name->setText(m_group->label);
    nameColumn->addWidget(m_name);
    right->addWidget(nameBox);
    right->addWidget(targetDatePicker());
    right->addWidget(weightPicker());
    right->addWidget(sectionTitle(QStringLiteral("Ícone")));
    right->addWidget(iconPicker());
    right->addWidget(sectionTitle(QStringLiteral("Cor")));
    right->addWidget(colorPicker());
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
}

// The weight divides time between active groups, so it is offered from two of them upwards and not
// for Lista. With no controller or no state yet it stays hidden. Hiding it does not reset
// m_weight, which is still saved.
bool GroupFormSheet::weightShown() const
{
    const StudyCycleStatePtr state = m_controller ? m_controller->state() : StudyCycleStatePtr();
    return state && state->activeGroups >= 2 && m_mode != StudyGroupMode::lista;
}

QString GroupFormSheet::olympiadNote() const
{
    // isHidden() reports the label's own flag, while isVisible() would also be false whenever the
    // form itself is not on screen. A note inside a hidden olympiad box is therefore still
    // returned.
    return m_olympiadNote && !m_olympiadNote->isHidden() ? m_olympiadNote->text() : QString();
}

QString GroupFormSheet::dateText() const
{
    return m_dateLabel->text();
}

// Brings every widget in line with the members and the m_saving flag. It can be called at any time
// after construction and any number of times. It leaves the name text alone, so a refresh in the
// middle of typing loses nothing.
void GroupFormSheet::refresh()
{
    const QColor tint = accent();
    for (int i = 0; i < m_modes.size(); ++i) {
        m_modes[i]->setAccent(tint);
        m_modes[i]->setSelected(StudyGroupMode(i) == m_mode);
        m_modes[i]->setEnabled(!m_saving);
    }
    for (auto it = m_focusTiles.cbegin(); it != m_focusTiles.cend(); ++it) {
        it.value()->setAccent(tint);
        it.value()->setSelected(it.key() == m_focusKind);
        it.value()->setEnabled(!m_saving);
    }
    // Null when editing, because the focus section was not built.
    if (m_olympiadBox) {
        m_olympiadBox->setVisible(m_focusKind == QLatin1String("olympiad"));
        // Loading and empty exclude each other, so exactly one of the note and the list is
        // visible: the note with its loading or fallback text, or the list once it has rows.
        const bool empty = !m_loadingOlympiads && m_olympiads.isEmpty();
        m_olympiadNote->setText(m_loadingOlympiads ? kGroupLoadingOlympiads : kGroupEmptyOlympiads);
        m_olympiadNote->setVisible(m_loadingOlympiads || empty);
        m_olympiadScroll->setVisible(!m_loadingOlympiads && !empty);
        for (PlanningTile *row : std::as_const(m_olympiadRows)) {
            row->setAccent(tint);
            row->setSelected(m_olympiadId && row->property("olympiadId").toString() == *m_olympiadId);
            row->setEnabled(!m_saving);
        }
    }
    m_name->setEnabled(!m_saving);
    // Three cases in order of precedence: the date held in the form, then the group's effective
    // date unless the user removed the date, then the placeholder. The detected date is shown with
    // its origin so that it is not mistaken for a chosen one.
    if (m_targetDate) {
        m_dateLabel->setText(formatDate(*m_targetDate));
        planning::setLabelColor(m_dateLabel, ui::color::TextPrimary.color());
    } else if (!m_targetDateCleared && m_group && m_group->effectiveTargetDate) {
        const QString date = formatDate(m_group->effectiveTargetDate->date());
        m_dateLabel->setText(m_group->targetDateEstimated ? QString(QStringLiteral("Estimada: ") + date + QStringLiteral(" (a oficial ainda não saiu)"))
                                                          : QString(QStringLiteral("Detectada automaticamente: ") + date));
        planning::setLabelColor(m_dateLabel, ui::color::TextPrimary.color());
    } else {
        m_dateLabel->setText(QStringLiteral("Selecionar data (opcional)"));
        planning::setLabelColor(m_dateLabel, planning::MutedText.color());
    }
    m_dateRow->setEnabled(!m_saving);
    // There is something to remove only while the form holds a date of its own; a detected date
    // offers no remove button.
    m_removeDate->setVisible(m_targetDate.has_value());
    m_removeDate->setEnabled(!m_saving);
    for (auto it = m_iconTiles.cbegin(); it != m_iconTiles.cend(); ++it) {
        it.value()->setAccent(tint);
        it.value()->setSelected(it.key() == m_iconName);
        it.value()->setEnabled(!m_saving);
    }
    for (auto it = m_swatches.cbegin(); it != m_swatches.cend(); ++it) {
        // Compared without regard to case, so a stored "#8b45a3" still marks the "#8B45A3" swatch.
        // A colour outside the choices marks none and is kept until another is picked.
        it.value()->setSelected(it.key().toUpper() == m_colorHex.toUpper());
        it.value()->setEnabled(!m_saving);
    }
    m_weightBox->setVisible(weightShown());
    m_weightSelector->setAccent(tint);
    m_weightSelector->setValue(m_weight);
    m_weightSelector->setEnabled(!m_saving);
    m_phases->setVisible(m_mode == StudyGroupMode::planejado);
    m_phases->setAccent(tint);
    m_phases->setChecked(m_phasesOn);
    m_phases->setEnabled(!m_saving);
    const QString glyph = glyphString(StudyCycleVisuals::iconFor(m_iconName).codePoint);
    if (m_previewIcon) {
        m_previewIcon->setText(glyph);
        // The HexArgb form keeps the alpha of the tint; the default name() would drop it and paint
        // the square in the full colour.
        m_previewIcon->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(planning::withShare(tint, planning::tint::Selected).name(QColor::HexArgb)));
        planning::setLabelColor(m_previewIcon, tint);
    }
    if (m_sectionIcon) {
        m_sectionIcon->setText(glyph);
        planning::setLabelColor(m_sectionIcon, tint);
    }
    if (m_close)
        m_close->setEnabled(!m_saving);
    if (m_cancel)
        m_cancel->setEnabled(!m_saving);
    m_save->setAccent(tint);
    m_save->setBusy(m_saving);
}

// Leaving the olympiad focus drops the chosen olympiad. "ENEM" is filled in only when the name is
// blank, so a name already typed survives.
void GroupFormSheet::selectFocus(const QString &kind)
{
    m_focusKind = kind;
    if (kind == QLatin1String("enem")) {
        m_olympiadId.reset();
        if (m_name->text().trimmed().isEmpty())
            m_name->setText(QStringLiteral("ENEM"));
    } else if (kind == QLatin1String("custom")) {
        m_olympiadId.reset();
    }
    refresh();
}

void GroupFormSheet::selectOlympiad(const Olympiad &olympiad)
{
    m_olympiadId = olympiad.id;
    // Unlike the ENEM focus, this replaces whatever is in the name field, using the short name
    // when there is one.
    m_name->setText(olympiad.shortName.isEmpty() ? olympiad.name : olympiad.shortName);
    refresh();
}

// Started from the constructor, so its first refresh() needs the widgets to be built already. A
// failure is swallowed here and shows up as the fallback note, since the list stays empty.
QCoro::Task<> GroupFormSheet::loadOlympiads()
{
    PlanningLiveness live(this);
    m_loadingOlympiads = true;
    refresh();
    QList<Olympiad> list;
    bool failed = false;
    try {
        list = co_await cycleOlympiadList();
    } catch (...) {
        failed = true;
    }
    // The form may have been closed during the wait, and no member may be read before this check.
    if (!live.alive())
        co_return;
    if (!failed)
        m_olympiads = list;
    m_loadingOlympiads = false;
    rebuildOlympiadRows();
    refresh();
}

// Opens the picker on the form's date, else on the group's effective date, else 30 days ahead.
// Cancelling leaves everything as it was.
QCoro::Task<> GroupFormSheet::pickTargetDate()
{
    PlanningLiveness live(this);
    const QDate today = groupToday();
    QDate initial = today.addDays(kGroupDefaultDateDays);
    if (m_targetDate)
        initial = *m_targetDate;
    else if (m_group && m_group->effectiveTargetDate)
        initial = m_group->effectiveTargetDate->date();
    PlanningDateRequest request{.first = today, .last = today.addDays(kGroupDateDays), .initial = initial, .helpText = QStringLiteral("Data da prova")};
    const std::optional<QDate> picked = co_await PickerService::current().pickDate(this, std::move(request));
    if (!live.alive() || !picked)
        co_return;
    m_targetDate = *picked;
    // Picking a date after removing one cancels the removal, so save() sends the new date without
    // also asking to clear it.
    m_targetDateCleared = false;
    refresh();
}

QCoro::Task<> GroupFormSheet::save()
{
    // Pressing save again during a running save does nothing, so a group cannot be created twice
    // by a double press.
    if (m_saving || !m_controller)
        co_return;
    const QString name = m_name->text().trimmed();
    // A name made of spaces counts as empty. The check comes before m_saving is set, so the form
    // stays usable after the warning.
    if (name.isEmpty()) {
        AppMessage::warning(this, QStringLiteral("Dê um nome ao grupo."));
        co_return;
    }
    PlanningLiveness live(this);
    // A local copy, because after a co_await the form may be gone and m_controller with it. Being
    // a QPointer, it also tells whether the controller itself still exists. The ids and flags
    // below are copied for the same reason.
    QPointer<StudyCycleController> controller = m_controller;
    m_saving = true;
    refresh();
    std::optional<QString> result;
    if (!m_group) {
        const bool phasesOn = m_phasesOn;
        // The olympiad id is sent only with the olympiad focus; the other kinds send none.
        const std::optional<QString> olympiad = m_focusKind == QLatin1String("olympiad") ? m_olympiadId : std::nullopt;
        result = co_await controller->createGroup(name, m_focusKind, olympiad, m_iconName, m_colorHex, m_weight, m_targetDate, m_mode);
        // createGroup() takes no phase setting, so switching it off needs a second call with the
        // new id. That call's result is ignored: the group already exists and the save counts as
        // done.
        if (result && !phasesOn && controller)
            (void)co_await controller->setGroupPhaseMode(*result, false);
    } else {
        const QString id = m_group->id;
        const bool phasesOn = m_phasesOn;
        const bool phasesChanged = m_phasesOn != groupPhasesOn();
        // An empty target date with the clear flag off means the user neither chose nor removed a
        // date. The mode is filled in only when it differs from the group's, while the name, icon,
        // colour and weight are sent each time.
        StudyCycleService::GroupChanges changes{.label = name,
                                                .iconName = m_iconName,
                                                .colorHex = m_colorHex,
                                                .weight = m_weight,
                                                .targetDate = m_targetDate,
                                                .clearTargetDate = m_targetDateCleared,
                                                .mode = m_mode != m_group->mode ? std::optional(m_mode) : std::nullopt};
        const bool ok = co_await controller->updateGroup(id, changes);
        // Sent only after the main update succeeded and only if the switch differs from the stored
        // setting. As with a new group, its outcome does not affect the result.
        if (ok && phasesChanged && controller)
            (void)co_await controller->setGroupPhaseMode(id, phasesOn);
        if (ok)
            result = id;
    }
    if (!live.alive())
        co_return;
    // On failure the form stays open with its entries, and clearing m_saving before refresh()
    // turns the controls back on for another try.
    if (!result) {
        m_saving = false;
        refresh();
        const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
        AppMessage::error(this, error.value_or(QStringLiteral("Não foi possível salvar o grupo.")));
        co_return;
    }
    // m_saving stays true on this path, so the controls remain off while the sheet closes. The id
    // travels as a QString, the type show() checks for.
    closePlanningSheet(this, *result);
}

int GroupFormSheet::heightForWidth(int width) const
{
    if (m_asDialog || !layout())
        return QWidget::heightForWidth(width);
    // Item 0 is the frame that buildSheet() added with zero margins, so its height for the width
    // is the height of the whole form. The dialog body has no such frame and uses Qt's default.
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_group_form_sheet.cpp"
