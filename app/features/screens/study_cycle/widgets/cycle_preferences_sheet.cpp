/*
 * Edits a draft of the cycle's preferences and saves it through the controller. The draft,
 * m_values, is seeded from the controller's state; chips and switches change it through edit(),
 * and refresh() then copies it onto the widgets. Until the first edit, onState() lets a controller
 * change replace the draft; after that the user's choices stay. save() locks the form, awaits the
 * controller, and either closes the sheet or unlocks it and shows an error. The same widget serves
 * as the body of a desktop dialog or as a bottom sheet with its own frame. The field builders must
 * run before refresh(), which uses the widgets they store.
 */
#include "features/screens/study_cycle/widgets/cycle_preferences_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_section.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kPrefsGlyphHeader = 0xE245; // settings-2
constexpr char32_t kPrefsGlyphSave = 0xE06C;   // check
constexpr ui::Rgba kPrefsPurple{0xFF8B45A3};
constexpr ui::Rgba kPrefsGold{0xFFECC855};
constexpr ui::Rgba kPrefsRule{0xFF3D3D3D};
constexpr int kPrefsTileSide = 36;
constexpr int kPrefsSheetInset = 12;
constexpr int kPrefsColumnGap = 24;

QLabel *prefsSectionTitle(const QString &text)
{
    return planning::label(text, planning::text::Section, ui::color::TextPrimary.color(), ui::FontWeight::Bold);
}

QLabel *prefsFieldLabel(const QString &text)
{
    QLabel *label = planning::label(text, planning::text::Body, planning::SecondaryText.color(), ui::FontWeight::SemiBold);
    // A field starts a little apart from the chips of the one above.
    label->setContentsMargins(0, ui::space::Px6, 0, 0);
    return label;
}

QLabel *prefsNote(const QString &text)
{
    return planning::label(text, planning::text::Hint, planning::MutedText.color());
}

// The header's icon in a purple-tinted square.
class PrefsHeaderTile : public QWidget {
public:
    PrefsHeaderTile()
    {
        setFixedSize(kPrefsTileSide, kPrefsTileSide);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{kPrefsGlyphHeader, 18, kPrefsPurple}, this);
        // Centres the 18 px icon in the 36 px tile: (36 - 18) / 2 = 9 on each side.
        icon->setGeometry(9, 9, 18, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(planning::withShare(kPrefsPurple, planning::tint::IconTile));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px10, ui::radius::Px10);
    }
};

QWidget *prefsRule(bool vertical)
{
    auto *line = new QWidget;
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    // A plain QWidget doesn't fill its own background by default, so without this the palette
    // colour set below would not appear.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor(kPrefsRule));
    line->setPalette(pal);
    return line;
}

// Stacks the parts in a new widget that becomes their parent. Null entries are skipped, so a
// caller can pass an optional part directly.
QWidget *prefsColumn(std::initializer_list<QWidget *> parts, int spacing = ui::space::Px12)
{
    auto *box = new QWidget;
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *w : parts)
        if (w)
            l->addWidget(w);
    return box;
}

} // namespace

// Copies the preferences out of the state, so the draft keeps no pointer to it. Without a state
// the member defaults stand.
CyclePreferenceValues CyclePreferenceValues::seed(const StudyCycleState *state)
{
    CyclePreferenceValues v;
    if (!state)
        return v;
    v.enabled = state->reminderEnabled;
    v.hour = state->reminderHour;
    v.reminderMode = state->reminderMode;
    v.syncTimerGoal = state->syncTimerGoal;
    v.blockMinutes = state->blockMinutes;
    v.breakMinutes = state->breakMinutes;
    v.sessionGroupBlocks = state->sessionGroupBlocks;
    v.reviewMinutes = state->reviewMinutes;
    return v;
}

// These lists are what the form offers, not a limit on what may be stored. A stored 40 matches no
// chip, so none is selected, and save() sends 40 back unless the user picks another length.
const QList<int> &CyclePreferencesSheet::blockChoices()
{
    static const QList<int> v{25, 30, 45, 50, 60, 90};
    return v;
}

const QList<int> &CyclePreferencesSheet::breakChoices()
{
    static const QList<int> v{5, 10, 15, 20, 30};
    return v;
}

const QList<int> &CyclePreferencesSheet::sessionChoices()
{
    static const QList<int> v{1, 2, 3, 4};
    return v;
}

const QList<int> &CyclePreferencesSheet::reviewChoices()
{
    static const QList<int> v{10, 15, 20, 30};
    return v;
}

const QList<int> &CyclePreferencesSheet::hourChoices()
{
    static const QList<int> v{6, 7, 8, 9, 12, 14, 18, 19, 20};
    return v;
}

// The chip row works with positions in this list, 0 for "before_window" and 1 for "fixed", while
// the draft and the saved change hold the string. Reordering the list therefore moves the chips
// without altering stored values.
const QStringList &CyclePreferencesSheet::modeChoices()
{
    static const QStringList v{QStringLiteral("before_window"), QStringLiteral("fixed")};
    return v;
}

QString CyclePreferencesSheet::modeLabel(const QString &mode)
{
    return mode == QLatin1String("before_window") ? QStringLiteral("10 min antes do meu horário") : QStringLiteral("Numa hora fixa");
}

// Pads to two digits: 6 gives "06h" and 14 gives "14h".
QString CyclePreferencesSheet::hourLabel(int hour)
{
    return QStringLiteral("%1h").arg(hour, 2, 10, QLatin1Char('0'));
}

// Shown in the mode that hides the hour chips, so it is where the user still sees the stored hour,
// used when a day has no window. For 7 it ends in "avisa às 07h."
QString CyclePreferencesSheet::hourNote(int hour)
{
    return QStringLiteral("Usa o começo da sua primeira janela de cada dia. Sem janela definida, avisa às ") + hourLabel(hour)
        + QLatin1Char('.');
}

CyclePreferencesSheet::CyclePreferencesSheet(StudyCycleController *controller, bool desktop, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_desktop(desktop)
{
    setObjectName(QStringLiteral("CyclePreferencesSheet"));
    // A missing controller or a controller without state seeds the defaults, so the form can still
    // be built.
    m_values = CyclePreferenceValues::seed(m_controller && m_controller->state() ? m_controller->state().get() : nullptr);

    // Created without a parent. In the sheet the footer layout adopts it; in the desktop form it
    // is handed out through saveButton() for the dialog's actions.
    m_save = new PlanningMainButton(QStringLiteral("Salvar"), kPrefsGlyphSave);
    m_save->setAccent(kPrefsPurple);
    // The press handler can't await, so the coroutine is started detached. save() itself deals
    // with repeated presses and with the sheet closing meanwhile.
    m_save->onPressed = [this] { fireAndForget(save(), "cycle preferences save"); };
    if (m_desktop) {
        // Only the desktop form has a cancel button. In the sheet m_cancel stays null, which is
        // why refresh() and the destructor test it.
        m_cancel = CycleButton::text(Responsive::forWidth(kDialogMaxWidth), QStringLiteral("Cancelar"), cyclehome::Grey, [this] {
            // Ignored while a save is running, so the form stays open until the result is known.
            if (!m_saving)
                closePlanningSheet(this);
        });
        m_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_desktop) {
        auto *left = prefsColumn({new DesktopDialogSection(QStringLiteral("Lembretes")), reminderFields(),
                                  new DesktopDialogSection(QStringLiteral("Modo Foco")), syncField()});
        // The cast relies on prefsColumn using a QVBoxLayout. The stretch takes up spare height
        // below the last field, so the fields stay together at the top.
        qobject_cast<QVBoxLayout *>(left->layout())->addStretch(1);
        QWidget *right = formatFields();
        auto *columns = new QHBoxLayout;
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(kPrefsColumnGap);
        columns->addWidget(left, 1, Qt::AlignTop);
        columns->addWidget(prefsRule(true));
        columns->addWidget(right, 1, Qt::AlignTop);
        outer->addLayout(columns);
    } else {
        auto *header = new QWidget;
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Gap);
        row->addWidget(new PrefsHeaderTile);
        row->addWidget(planning::label(QStringLiteral("Preferências do Ciclo"), planning::text::Title, ui::color::TextPrimary.color(),
                                       ui::FontWeight::Bold),
                       1);
        QWidget *body = prefsColumn({reminderFields(), prefsRule(false), syncField(), prefsRule(false), formatFields()},
                                    ui::space::Px16);
        auto *footer = new QWidget;
        auto *buttons = new QHBoxLayout(footer);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addWidget(m_save, 1);
        auto *frame = new PlanningSheetFrame(header, body, footer,
                                             {.grabBar = false, .padding = 20, .margin = kPrefsSheetInset, .border = true});
        outer->addWidget(frame);
    }
    // Connected after seeding, with this object as receiver, so Qt drops the connection when the
    // sheet is destroyed.
    if (m_controller)
        connect(m_controller, &StudyCycleController::changed, this, &CyclePreferencesSheet::onState);
    // Has to come after both layout branches: the builders they call create the switches, rows and
    // note that refresh() uses without null tests.
    refresh();
}

// A button without a parent was never placed in a footer or dialog, so nothing else would delete
// it. One that has a parent is left to that parent.
CyclePreferencesSheet::~CyclePreferencesSheet()
{
    if (m_save && !m_save->parent())
        delete m_save;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

// Builds one row of single-choice chips and registers it under a key. The label is needed only
// while building, but pick is copied into each chip's handler because the chips outlive this call.
QWidget *CyclePreferencesSheet::chipRow(const QString &row, const QList<int> &values, const std::function<QString(int)> &label,
                                        const std::function<void(CyclePreferenceValues &, int)> &pick)
{
    auto *box = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::GapSmall, box);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<PlanningChip *> chips;
    for (int value : values) {
        auto *chip = new PlanningChip(label(value));
        // The inner lambda may capture by reference because edit() runs it before returning.
        chip->onPressed = [this, pick, value] { edit([&](CyclePreferenceValues &v) { pick(v, value); }); };
        chips.append(chip);
        flow->addWidget(chip);
    }
    // The two maps share the key, and their lists run in parallel: chip i stands for value i.
    // refresh() and chip() depend on that. A new key also needs a branch in refresh(), or it is
    // compared with the reminder mode.
    m_chips.insert(row, chips);
    m_chipValues.insert(row, values);
    return box;
}

QWidget *CyclePreferencesSheet::reminderFields()
{
    m_enabledSwitch = new PlanningSwitchRow(QStringLiteral("Avisar nos dias com tempo reservado"),
                                            QStringLiteral("Um lembrete por dia em que você tem tempo reservado. Se você já estudou no "
                                                           "dia, ele não toca."));
    m_enabledSwitch->setAccent(kPrefsGold);
    m_enabledSwitch->onToggled = [this](bool on) { edit([on](CyclePreferenceValues &v) { v.enabled = on; }); };

    // chipRow handles integers only, so the mode row uses list positions, and its two callbacks
    // turn them back into strings.
    QList<int> modeIndexes;
    for (int i = 0; i < modeChoices().size(); ++i)
        modeIndexes.append(i);
    QWidget *modes = chipRow(QStringLiteral("mode"), modeIndexes, [](int i) { return modeLabel(modeChoices().at(i)); },
                             [](CyclePreferenceValues &v, int i) { v.reminderMode = modeChoices().at(i); });
    m_hourRow = chipRow(QStringLiteral("hour"), hourChoices(), [](int h) { return hourLabel(h); },
                        [](CyclePreferenceValues &v, int h) { v.hour = h; });
    m_hourNote = prefsNote(hourNote(m_values.hour));
    // Groups what makes sense only with the reminder on, so refresh() can hide it with one call.
    // The hour chips and the note are both built here, and the mode decides which one shows.
    m_reminderDetails = prefsColumn({prefsFieldLabel(QStringLiteral("Quando avisar")), modes, m_hourRow, m_hourNote}, ui::space::Px8);
    return prefsColumn({m_enabledSwitch, m_reminderDetails});
}

QWidget *CyclePreferencesSheet::syncField()
{
    m_syncSwitch = new PlanningSwitchRow(QStringLiteral("Sincronizar com a meta do cronômetro"),
                                         QStringLiteral("Ao salvar a disponibilidade, a meta semanal do Modo Foco passa a valer o total do "
                                                        "pool."));
    m_syncSwitch->setAccent(kPrefsGold);
    m_syncSwitch->onToggled = [this](bool on) { edit([on](CyclePreferenceValues &v) { v.syncTimerGoal = on; }); };
    return m_syncSwitch;
}

QWidget *CyclePreferencesSheet::formatFields()
{
    auto minutes = [](int m) { return QStringLiteral("%1min").arg(m); };
    return prefsColumn(
        {prefsSectionTitle(QStringLiteral("Formato de estudo")),
         prefsNote(QStringLiteral("O clássico é 50min de estudo + 10min de pausa (Pomodoro). Ajuste pro seu ritmo, sempre flexível, "
                                  "nunca obrigatório.")),
         prefsFieldLabel(QStringLiteral("Duração do bloco")),
         chipRow(QStringLiteral("block"), blockChoices(), minutes, [](CyclePreferenceValues &v, int m) { v.blockMinutes = m; }),
         prefsFieldLabel(QStringLiteral("Pausa entre blocos")),
         chipRow(QStringLiteral("break"), breakChoices(), minutes, [](CyclePreferenceValues &v, int m) { v.breakMinutes = m; }),
         prefsFieldLabel(QStringLiteral("Blocos seguidos do mesmo conteúdo")),
         prefsNote(QStringLiteral("Quantos blocos seguidos de um conteúdo antes de intercalar com outro. Conteúdos pequenos terminam de "
                                  "uma vez; os maiores ficam em rodadas desse tamanho, em vez de tudo espalhado ou tudo de uma vez.")),
         chipRow(QStringLiteral("session"), sessionChoices(), [](int n) { return QString::number(n); },
                 [](CyclePreferenceValues &v, int n) { v.sessionGroupBlocks = n; }),
         prefsFieldLabel(QStringLiteral("Duração da revisão")),
         prefsNote(QStringLiteral("Conteúdo já dominado para de receber blocos cheios e passa a voltar de vez em quando num bloco curto "
                                  "assim, só pra não esquecer.")),
         chipRow(QStringLiteral("review"), reviewChoices(), minutes, [](CyclePreferenceValues &v, int m) { v.reviewMinutes = m; })},
        ui::space::Px8);
}

// Finds a chip by its value: for "block" and 45 the position is 2, so the third chip is returned.
// An unknown row or a value not on offer gives null.
PlanningChip *CyclePreferencesSheet::chip(const QString &row, int value) const
{
    const qsizetype i = m_chipValues.value(row).indexOf(value);
    return i < 0 ? nullptr : m_chips.value(row).value(i, nullptr);
}

QList<PlanningChip *> CyclePreferencesSheet::chips(const QString &row) const
{
    return m_chips.value(row);
}

void CyclePreferencesSheet::onState()
{
    // An edited draft must not be overwritten by a state change from elsewhere. While saving, the
    // controller may signal its own update, and the form has to keep what was sent.
    if (m_edited || m_saving || !m_controller)
        return;
    const CyclePreferenceValues next = CyclePreferenceValues::seed(m_controller->state() ? m_controller->state().get() : nullptr);
    // The controller can signal for changes that don't touch these preferences, and the widgets
    // then need no update.
    if (next == m_values)
        return;
    m_values = next;
    refresh();
}

// The single way user input reaches the draft. Choosing the value already selected also counts as
// an edit, and m_edited is never cleared, so after a failed save the user's choices still hold
// against state changes.
void CyclePreferencesSheet::edit(const std::function<void(CyclePreferenceValues &)> &change)
{
    if (m_saving)
        return;
    m_edited = true;
    change(m_values);
    refresh();
}

// Sets selection, visibility and enabled state from m_values and m_saving alone, so it can be
// called again after any change to either.
void CyclePreferencesSheet::refresh()
{
    const bool enabled = !m_saving;
    const QColor accent = kPrefsPurple.color();
    auto current = [this](const QString &row) -> int {
        if (row == QLatin1String("block"))
            return m_values.blockMinutes;
        if (row == QLatin1String("break"))
            return m_values.breakMinutes;
        if (row == QLatin1String("session"))
            return m_values.sessionGroupBlocks;
        if (row == QLatin1String("review"))
            return m_values.reviewMinutes;
        if (row == QLatin1String("hour"))
            return m_values.hour;
        // Handles the mode row. A mode not in the list gives -1, which equals no position, so
        // neither chip is selected.
        return int(modeChoices().indexOf(m_values.reminderMode));
    };
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        const QList<int> values = m_chipValues.value(it.key());
        const int value = current(it.key());
        for (int i = 0; i < it.value().size(); ++i) {
            PlanningChip *chip = it.value().at(i);
            const bool selected = values.at(i) == value;
            chip->setPaint(planningChoicePaint(accent, selected, planning::tint::Chip));
            chip->setSelected(selected);
            chip->setEnabled(enabled);
        }
    }
    m_enabledSwitch->setChecked(m_values.enabled);
    m_enabledSwitch->setEnabled(enabled);
    m_syncSwitch->setChecked(m_values.syncTimerGoal);
    m_syncSwitch->setEnabled(enabled);
    m_reminderDetails->setVisible(m_values.enabled);
    const bool fixed = m_values.reminderMode == QLatin1String("fixed");
    // With "fixed" the user picks the hour from the chips; otherwise the note takes their place
    // and names the stored hour.
    m_hourRow->setVisible(fixed);
    m_hourNote->setVisible(!fixed);
    if (auto *note = qobject_cast<QLabel *>(m_hourNote))
        note->setText(hourNote(m_values.hour));
    m_save->setBusy(m_saving);
    m_save->setEnabled(enabled);
    if (m_cancel)
        m_cancel->setEnabled(enabled);
    // Showing or hiding rows changes the height needed, so the parent layout is told to ask for
    // the size again.
    updateGeometry();
}

// Sends the draft and waits for the answer. Both the sheet and the controller may be destroyed
// during the wait, so each is checked again before it is used.
QCoro::Task<> CyclePreferencesSheet::save()
{
    if (m_saving)
        co_return;
    QPointer<StudyCycleController> controller(m_controller);
    if (!controller)
        co_return;
    PlanningLiveness live(this);
    // Set before the wait begins, so a second press returns at the top. The refresh then disables
    // the fields and buttons.
    m_saving = true;
    refresh();
    // The whole draft is sent, including values the user never touched.
    StudyCycleService::PreferenceChanges changes;
    changes.reminderEnabled = m_values.enabled;
    changes.reminderHour = m_values.hour;
    changes.reminderMode = m_values.reminderMode;
    changes.syncTimerGoal = m_values.syncTimerGoal;
    changes.blockMinutes = m_values.blockMinutes;
    changes.breakMinutes = m_values.breakMinutes;
    changes.sessionGroupBlocks = m_values.sessionGroupBlocks;
    changes.reviewMinutes = m_values.reviewMinutes;
    const bool saved = co_await controller->savePreferences(changes);
    // Must stay the first step after the wait: if the sheet is gone, touching a member or closing
    // it would use a destroyed object.
    if (!live.alive())
        co_return;
    if (saved) {
        // The true passed here is the result that show() reports to its caller.
        closePlanningSheet(this, true);
        co_return;
    }
    // Unlocked before the message appears, with the draft unchanged, so the user can try again at
    // once.
    m_saving = false;
    refresh();
    // The controller can be gone while the sheet is still alive. Then, or when it has no error
    // text, the general message is used.
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não foi possível salvar.")));
}

// The sheet's outer layout has no margins and holds only the frame, so the frame's height is the
// sheet's height. The desktop form keeps the default, since its dialog does the framing.
int CyclePreferencesSheet::heightForWidth(int width) const
{
    if (m_desktop || !layout())
        return QWidget::heightForWidth(width);
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

// For a dialog the sheet becomes the body and its two buttons become the dialog's actions.
// Otherwise the sheet itself is returned without a parent, and the caller has to place it.
QWidget *CyclePreferencesSheet::build(StudyCycleController *controller, bool asDialog)
{
    auto *sheet = new CyclePreferencesSheet(controller, asDialog);
    if (!asDialog)
        return sheet;
    DesktopDialogOptions options;
    options.icon = kPrefsGlyphHeader;
    options.accent = kPrefsPurple.color();
    options.title = QStringLiteral("Preferências do Ciclo");
    options.body = sheet;
    options.actions = {sheet->cancelButton(), sheet->saveButton()};
    options.maxWidth = kDialogMaxWidth;
    return new DesktopDialog(options);
}

QCoro::Task<std::optional<bool>> CyclePreferencesSheet::show(QWidget *context, StudyCycleController *controller)
{
    if (!context || !controller)
        co_return std::nullopt;
    QPointer<StudyCycleController> held(controller);
    // The builder runs later, so it checks the controller again and returns null if it was
    // destroyed in the meantime.
    std::function<QWidget *(bool)> builder = [held](bool asDialog) -> QWidget * { return held ? build(held, asDialog) : nullptr; };
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Preferências do Ciclo");
    presentation.framedDialog = true;
    // The frame leaves a 12 px margin on both sides, so 24 px are added to let the card itself
    // reach kSheetMaxWidth.
    presentation.sheetMaxWidth = kSheetMaxWidth + 2 * kPrefsSheetInset;
    presentation.sheetMaxHeight = 0.92;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // A result that isn't a bool, such as an empty QVariant, means no answer was given and is kept
    // apart from true and false.
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}

} // namespace kelvra

#include "moc_cycle_preferences_sheet.cpp"
