/*
 * Builds the column of option panels for a new simulation and keeps it in step with a
 * SimulationConfigController. build() runs once, in the constructor, and registers the panels
 * hidden, each under a name; setController() then supplies the state, and refresh() reads it to
 * fill the panels and decide which ones show. A choice travels the other way: a panel's callback,
 * wrapped by withController(), calls a controller setter, and the panels are redrawn when
 * refresh() is next called. Switching the type is the exception: it needs another controller, so
 * it goes to the owner through onSwitchType.
 */
#include "features/screens/simulations/screens/simulation_config_form.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/widgets/config/config_count_badge.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/config/config_enem_discipline_selector.h"
#include "features/screens/simulations/widgets/config/config_filters_section.h"
#include "features/screens/simulations/widgets/config/config_loading_card.h"
#include "features/screens/simulations/widgets/config/config_mode_section.h"
#include "features/screens/simulations/widgets/config/config_official_exam_picker.h"
#include "features/screens/simulations/widgets/config/config_olympiad_selector.h"
#include "features/screens/simulations/widgets/config/config_question_count_picker.h"
#include "features/screens/simulations/widgets/config/config_room_section.h"
#include "features/screens/simulations/widgets/config/config_room_style_section.h"
#include "features/screens/simulations/widgets/config/config_rule_switch.h"
#include "features/screens/simulations/widgets/config/config_section_card.h"
#include "features/screens/simulations/widgets/config/config_segmented.h"
#include "features/screens/simulations/widgets/config/config_summary_card.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/config/config_tinted_box.h"
#include "features/screens/simulations/widgets/config/config_title_field.h"
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kFormBannerText = 13;
constexpr char32_t kFormOlympiadGlyph = 0xE373;   // trophy
constexpr char32_t kFormAreasGlyph = 0xE05F;      // book-open
constexpr char32_t kFormTitleGlyph = 0xE198;      // type
constexpr char32_t kFormExamGlyph = 0xE30F;       // file badge
constexpr char32_t kFormLanguageGlyph = 0xE0FE;   // languages
constexpr char32_t kFormFiltersGlyph = 0xE0DC;    // filter
constexpr char32_t kFormCountGlyph = 0xE0EF;      // hash
constexpr char32_t kFormDurationGlyph = 0xE1E0;   // timer
constexpr char32_t kFormOrderGlyph = 0xE04C;      // arrow-up-narrow-wide
constexpr char32_t kFormRoomGlyph = 0xE1A4;       // users
constexpr char32_t kFormRulesGlyph = 0xE1FF;      // shield-check
constexpr char32_t kFormStyleGlyph = 0xE1DD;      // palette
constexpr char32_t kFormDuelGlyph = 0xE2B4;       // swords

// These texts are also the keys of m_panels, and most of them are card titles as well. Rewording
// one changes what panel() must be asked for and what shownPanels() returns.
const QString kCfgPanelSwitch = QStringLiteral("Sozinho ou com amigos");
const QString kCfgPanelBanner = QStringLiteral("Convite para o duelo");
const QString kCfgPanelMode = QStringLiteral("MODO");
const QString kCfgPanelOlympiad = QStringLiteral("OLIMPÍADA");
const QString kCfgPanelAreas = QStringLiteral("ÁREAS DE CONHECIMENTO");
const QString kCfgPanelLoading = QStringLiteral("Carregando dados...");
const QString kCfgPanelTitle = QStringLiteral("TÍTULO");
const QString kCfgPanelExam = QStringLiteral("PROVA");
const QString kCfgPanelLanguage = QStringLiteral("LÍNGUA ESTRANGEIRA");
const QString kCfgPanelFilters = QStringLiteral("FILTROS");
// A key only, never a title: the ENEM card is headed kCfgPanelFilters like the olympiad one, but
// two cards cannot share one entry in m_panels.
const QString kCfgPanelEnemFilters = QStringLiteral("FILTROS ENEM");
const QString kCfgPanelCount = QStringLiteral("QUANTIDADE DE QUESTÕES");
const QString kCfgPanelDuration = QStringLiteral("DURAÇÃO");
const QString kCfgPanelOrder = QStringLiteral("ORDEM DAS QUESTÕES");
const QString kCfgPanelRoom = QStringLiteral("VAGAS NA SALA");
const QString kCfgPanelRules = QStringLiteral("REGRAS DA SALA");
const QString kCfgPanelStyle = QStringLiteral("SALA COM A SUA CARA");
const QString kCfgPanelSummary = QStringLiteral("RESUMO");

// Makes a fresh switch on each call, because a widget can sit under one parent only and the same
// choice appears both in the solo order card and among the room rules.
ConfigRuleSwitch *progressiveRule()
{
    return new ConfigRuleSwitch(QStringLiteral("Da mais fácil para a mais difícil"),
                                QStringLiteral("Igual à prova de verdade da OBMEP. Desligado, a ordem é sorteada."));
}

// A column of widgets with a gap between them, in its own widget.
QWidget *formStack(const QList<QWidget *> &items, int gap)
{
    auto *host = new QWidget;
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    // addWidget() reparents each item to the host, so the items are destroyed with it. The host
    // itself has no parent until the caller places it in a card.
    for (QWidget *w : items)
        col->addWidget(w);
    return host;
}

// Counts the entries that are a real choice; a 0 in the list is left out. For example {0, 1, 2}
// gives 2 and {0} gives 0.
qint64 nonZeroCount(const QList<qint64> &values)
{
    return std::count_if(values.cbegin(), values.cend(), [](qint64 v) { return v != 0; });
}
} // namespace

// The rival's name must be known here, since build() decides once whether the invitation banner
// exists. Nothing shows until setController() is given a controller.
SimulationConfigForm::SimulationConfigForm(std::optional<QString> rivalName, QWidget *parent)
    : QWidget(parent), m_rivalName(std::move(rivalName))
{
    build();
}

// Tells whether enough is known to show the fields after the type's own pickers. Official ENEM
// passes even while the ENEM data loads, the other ENEM modes wait for it, and an olympiad needs
// both a chosen id and a finished load.
bool SimulationConfigForm::shouldShowCommonFields(const SimulationConfigController &c)
{
    if (c.isEnem())
        return c.mode() == SimulationMode::official || !c.loadingEnem();
    return c.config().olympiadId().has_value() && !c.loadingConfig();
}

// An available count of 0 does not lower the bound, as it would leave the picker with a maximum of
// 0. With a mode maximum of 45, 30 questions on offer give 30, while 0 on offer gives 45.
qint64 SimulationConfigForm::countMaximum(const SimulationConfigController &c)
{
    const qint64 max = c.maxQuestionCount();
    return c.availableCount() > 0 ? std::min(max, c.availableCount()) : max;
}

// Wraps a handler so that m_ctrl is looked up when the callback fires, not when it is wired. The
// callbacks set once in build() therefore follow a change of controller and do nothing while there
// is none. The return type is deduced from the body, so this definition has to stay above build(),
// which uses it.
template<typename Fn>
auto SimulationConfigForm::withController(Fn fn)
{
    return [this, fn](auto &&...args) {
        if (m_ctrl)
            fn(*m_ctrl, std::forward<decltype(args)>(args)...);
    };
}

// Appends a panel to the column and registers it, so the order of the calls in build() is the
// order on screen and in m_order. The name must be unique: a second panel under the same name
// would replace the first in m_panels and leave that one out of reach of show().
void SimulationConfigForm::add(const QString &name, QWidget *panel)
{
    layout()->addWidget(panel);
    m_panels.insert(name, panel);
    m_order.append(name);
    panel->hide();
}

// Wraps content in a titled card. The result has no parent yet; add() gives it one by putting it
// in the form's layout.
ConfigSectionCard *SimulationConfigForm::card(const QString &title, char32_t icon, QWidget *content, std::optional<QColor> accent)
{
    return new ConfigSectionCard(title, icon, accent, content);
}

// Compares with isVisibleTo(this) because isVisible() is false for any panel while the form itself
// is off screen, and the comparison would then be wrong. Unchanged panels are not touched, and an
// unregistered name is ignored, which refresh() relies on for the banner. The name hides
// QWidget::show() within this class.
void SimulationConfigForm::show(const QString &name, bool on)
{
    if (QWidget *w = m_panels.value(name); w && w->isVisibleTo(this) != on)
        w->setVisible(on);
}

// Creates the panels and wires their callbacks, without reading any state, as there is no
// controller yet. The member pointers set here are used unchecked by the other methods, so this
// has to run before them. Spacings are scaled once, at this point, and are not worked out again on
// a resize.
void SimulationConfigForm::build()
{
    using C = SimulationConfigController;
    const Responsive scale(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, int(std::lround(scale.space(ui::space::Px16))));
    col->setSpacing(int(std::lround(scale.space(ui::space::Px12))));
    const int inner = int(std::lround(scale.space(ui::space::Px10)));

    m_modeSwitch = new ConfigModeSwitch;
    m_modeSwitch->setAccessibleName(kCfgPanelSwitch);
    m_modeSwitch->onSolo = withController([](C &c, bool solo) { c.setSolo(solo); });
    // Bypasses withController() because the type is fixed for a controller's lifetime here: the
    // owner has to supply a new one. onSwitchType is tested at the time of the click, since the
    // owner assigns it after construction.
    m_modeSwitch->onType = [this](SimulationType t) {
        if (onSwitchType)
            onSwitchType(t);
    };
    add(kCfgPanelSwitch, m_modeSwitch);

    // Without a rival there is no banner entry in m_panels, and the show() call for it in
    // refresh() has no effect.
    if (m_rivalName) {
        auto *text = configLabel(QStringLiteral("Assim que a sala nascer, ") + *m_rivalName + QStringLiteral(" recebe o convite para o duelo."),
                                 kFormBannerText, ui::color::TextPrimary);
        auto *banner = new ConfigTintedBox(ui::color::Danger.color(), kFormDuelGlyph, text);
        banner->setAccessibleName(kCfgPanelBanner);
        banner->setAccessibleDescription(text->text());
        add(kCfgPanelBanner, banner);
    }

    m_modes = new ConfigModeSection;
    m_modes->onChanged = withController([](C &c, SimulationMode m) { c.setMode(m); });
    // The classic look is only a starting value; refresh() replaces icon and colour with those of
    // the current mode. The card is kept in a member for that purpose.
    m_modeCard = card(kCfgPanelMode, simModeStyle(SimulationMode::classic).icon, m_modes, simModeStyle(SimulationMode::classic).color);
    add(kCfgPanelMode, m_modeCard);

    m_olympiads = new ConfigOlympiadSelector;
    // The selection runs asynchronously and is not awaited. Its outcome is seen when refresh()
    // next reads the controller.
    m_olympiads->onSelected = withController([](C &c, const Olympiad &o) { fireAndForget(c.selectOlympiad(o), "select olympiad"); });
    m_olympiads->onRetry = withController([](C &c) { fireAndForget(c.retryLoadOlympiads(), "retry olympiads"); });
    add(kCfgPanelOlympiad, card(kCfgPanelOlympiad, kFormOlympiadGlyph, m_olympiads));

    m_areasLoading = new ConfigLoadingIndicator;
    m_areas = new ConfigEnemDisciplineSelector;
    m_areas->onAll = withController([](C &c) { c.applyEnemAllPreset(); });
    m_areas->onDay1 = withController([](C &c) { c.applyEnemDay1Preset(); });
    m_areas->onDay2 = withController([](C &c) { c.applyEnemDay2Preset(); });
    m_areas->onToggle = withController([](C &c, const QString &key) { c.toggleDiscipline(key); });
    // The indicator and the selector share one card and refresh() shows one of the two, so the
    // card keeps its place while the data loads.
    add(kCfgPanelAreas, card(kCfgPanelAreas, kFormAreasGlyph, formStack({m_areasLoading, m_areas}, 0)));

    auto *loading = new ConfigLoadingCard;
    add(kCfgPanelLoading, loading);

    m_title = new ConfigTitleField;
    m_title->onChanged = withController([](C &c, const QString &t) { c.updateTitle(t); });
    add(kCfgPanelTitle, card(kCfgPanelTitle, kFormTitleGlyph, m_title));

    m_exams = new ConfigOfficialExamPicker;
    m_exams->onSelected = withController([](C &c, const OfficialExam &e) { c.selectExam(e); });
    add(kCfgPanelExam, card(kCfgPanelExam, kFormExamGlyph, m_exams, ui::color::Info.color()));

    m_examLanguage = new ConfigLanguageChips(false);
    m_examLanguage->onChanged = withController([](C &c, std::optional<QString> l) { c.updateLanguage(std::move(l)); });
    add(kCfgPanelLanguage, card(kCfgPanelLanguage, kFormLanguageGlyph, m_examLanguage));

    m_olympiadFilters = new ConfigFiltersSection;
    m_olympiadFilters->onLevel = withController([](C &c, qint64 v) { c.updateLevel(v); });
    m_olympiadFilters->onYear = withController([](C &c, std::optional<qint64> y) { c.updateYear(y); });
    m_olympiadFilters->onStage = withController([](C &c, qint64 v) { c.updateStage(v); });
    add(kCfgPanelFilters, card(kCfgPanelFilters, kFormFiltersGlyph, m_olympiadFilters));

    m_enemFilters = new ConfigEnemFilters;
    m_enemFilters->onYear = withController([](C &c, std::optional<qint64> y) { c.updateYear(y); });
    m_enemFilters->onLanguage = withController([](C &c, std::optional<QString> l) { c.updateLanguage(std::move(l)); });
    // Registered under its own key but titled like the olympiad filters. Both cards report the
    // year through the same updateYear().
    add(kCfgPanelEnemFilters, card(kCfgPanelFilters, kFormFiltersGlyph, m_enemFilters));

    m_count = new ConfigQuestionCountPicker;
    m_count->onChanged = withController([](C &c, qint64 n) { c.updateQuestionCount(n); });
    m_badge = new ConfigCountBadge;
    // The badge sits in the same card as the picker, so hiding the count panel hides both.
    add(kCfgPanelCount, card(kCfgPanelCount, kFormCountGlyph, formStack({m_count, m_badge}, inner), ui::color::Gold.color()));

    m_duration = new ConfigDurationPicker;
    m_duration->onChanged = withController([](C &c, qint64 s) { c.updateDuration(s); });
    add(kCfgPanelDuration, card(kCfgPanelDuration, kFormDurationGlyph, m_duration));

    // This switch and m_ruleOrder edit the same progressive setting, one for solo and one for a
    // room. refresh() gives both the same value, so they agree after a change between solo and
    // room.
    m_soloOrder = progressiveRule();
    m_soloOrder->onToggled = withController([](C &c, bool on) { c.updateProgressive(on); });
    add(kCfgPanelOrder, card(kCfgPanelOrder, kFormOrderGlyph, m_soloOrder));

    m_room = new ConfigRoomSection;
    m_room->onChanged = withController([](C &c, qint64 n) { c.updateMaxMembers(n); });
    add(kCfgPanelRoom, card(kCfgPanelRoom, kFormRoomGlyph, m_room));

    m_ruleProgress = new ConfigRuleSwitch(QStringLiteral("Mostrar o progresso de cada um"),
                                          QStringLiteral("Durante a prova, todo mundo vê quantas questões cada um já marcou. Nunca a resposta."));
    m_ruleProgress->onToggled = withController([](C &c, bool on) { c.updateShowProgress(on); });
    m_ruleShuffle = new ConfigRuleSwitch(QStringLiteral("Embaralhar as alternativas"),
                                         QStringLiteral("Cada um vê as alternativas numa ordem diferente. As questões continuam na mesma ordem."));
    m_ruleShuffle->onToggled = withController([](C &c, bool on) { c.updateShuffle(on); });
    m_ruleOrder = progressiveRule();
    m_ruleOrder->onToggled = withController([](C &c, bool on) { c.updateProgressive(on); });
    add(kCfgPanelRules, card(kCfgPanelRules, kFormRulesGlyph, formStack({m_ruleProgress, m_ruleShuffle, m_ruleOrder}, inner)));

    m_style = new ConfigRoomStyleSection;
    m_style->onColorChanged = withController([](C &c, std::optional<QString> k) { c.updateColor(std::move(k)); });
    m_style->onIconChanged = withController([](C &c, std::optional<QString> k) { c.updateIcon(std::move(k)); });
    m_style->onMessageChanged = withController([](C &c, const QString &m) { c.updateMessage(m); });
    m_styleCard = card(kCfgPanelStyle, kFormStyleGlyph, m_style);
    add(kCfgPanelStyle, m_styleCard);

    m_summary = new ConfigSummaryCard;
    add(kCfgPanelSummary, m_summary);
    // A short form stays at the top of a tall window.
    col->addStretch(1);
}

// Points the form at another controller and redraws it. The two text fields are refilled here and
// not in refresh(), which would otherwise overwrite them during typing. With null the panels stay
// as last drawn and the wrapped callbacks become no-ops.
void SimulationConfigForm::setController(SimulationConfigController *controller)
{
    m_ctrl = controller;
    if (!controller)
        return;
    // A new controller starts every choice again: the fields take its values.
    m_title->field()->refill(controller->config().title());
    m_style->noteField()->refill(controller->config().message());
    refresh();
}

// isVisibleTo(this) also takes the enclosing card into account, so the list is empty when the
// rules card is hidden, as in solo. In a room, official mode gives the progress rule alone, and
// lightning gives progress and shuffle.
QList<ConfigRuleSwitch *> SimulationConfigForm::shownRules() const
{
    QList<ConfigRuleSwitch *> out;
    for (ConfigRuleSwitch *r : {m_ruleProgress, m_ruleShuffle, m_ruleOrder}) {
        if (r->isVisibleTo(this))
            out.append(r);
    }
    return out;
}

// Walks m_order because a QHash has no order of its own. The ENEM filters are reported under the
// title the user sees, so the result is not always a key: panel() with that title returns the
// olympiad card. The title cannot appear twice, as refresh() shows at most one of the two cards.
QStringList SimulationConfigForm::shownPanels() const
{
    QStringList out;
    for (const QString &name : m_order) {
        if (m_panels.value(name)->isVisibleTo(this))
            out.append(name == kCfgPanelEnemFilters ? kCfgPanelFilters : name);
    }
    return out;
}

// Redraws from the controller's current state and changes nothing in it. Each condition is worked
// out first, then used both to show the panel and, for most panels, to decide whether it gets
// values. For a solo classic olympiad that has loaded, this leaves the switch, mode, olympiad,
// title, filters if there is a choice, count, duration, order and summary. Without a controller it
// does nothing.
void SimulationConfigForm::refresh()
{
    if (!m_ctrl)
        return;
    const SimulationConfigController &c = *m_ctrl;
    const SimulationRoomConfig &cfg = c.config();
    const SimulationMode mode = c.mode();
    const bool official = mode == SimulationMode::official;
    const bool enem = c.isEnem();
    const bool solo = c.solo();

    m_modeSwitch->setValues(solo, c.type(), c.creating());
    show(kCfgPanelSwitch, true);
    show(kCfgPanelBanner, true);

    m_modeCard->setLook(simModeStyle(mode).icon, simModeStyle(mode).color);
    m_modes->setValues(mode, solo);
    show(kCfgPanelMode, true);

    show(kCfgPanelOlympiad, !enem);
    if (!enem) {
        // The lookup handed to the selector may be called after this pass, so it holds a QPointer:
        // once the controller is deleted it answers nullopt instead of reading a dead object.
        QPointer<SimulationConfigController> ctrl = m_ctrl;
        m_olympiads->setValues({.olympiads = c.olympiads(),
                                .chosenId = cfg.olympiadId(),
                                .loading = c.loadingOlympiads(),
                                .error = c.olympiadsError(),
                                .questionsIn = [ctrl](const QString &id) { return ctrl ? ctrl->questionsIn(id) : std::nullopt; }});
    }
    // Official mode picks a whole exam below, so it has no areas to choose. In the other ENEM
    // modes this card stays up during loading, while the common fields are still held back.
    show(kCfgPanelAreas, enem && !official);
    if (enem && !official) {
        m_areasLoading->setVisible(c.loadingEnem());
        m_areas->setVisible(!c.loadingEnem());
        m_areas->setValues({cfg.disciplines(), cfg.enemDayPreset()});
    }
    // Stands in for the common fields while a chosen olympiad loads; the two never show together,
    // since shouldShowCommonFields() is false in just that state. ENEM has its own indicator in
    // the areas card.
    show(kCfgPanelLoading, !enem && cfg.olympiadId() && c.loadingConfig());

    const bool common = shouldShowCommonFields(c);
    show(kCfgPanelTitle, common);
    if (common)
        m_title->setValues({cfg.title(), c.titleError(), cfg.autoTitle()});

    show(kCfgPanelExam, common && official);
    if (common && official)
        m_exams->setValues({c.exams(), c.loadingExams(), cfg.exam()});
    // Only day 1 of ENEM has foreign-language questions. The test for a chosen exam must come
    // before the read of its day.
    const bool examLanguage = common && official && enem && cfg.exam() && cfg.exam()->day == 1;
    show(kCfgPanelLanguage, examLanguage);
    if (examLanguage)
        m_examLanguage->setLanguage(cfg.language());

    // The filters: for an olympiad only once its catalogue is in and offers a choice.
    bool olympiadFilters = false;
    bool enemFilters = false;
    if (common && !official && !enem && c.questionConfig() && !c.loadingConfig()) {
        const OlympiadQuestionConfig &qc = *c.questionConfig();
        // One value is not a choice, and zeros do not count for levels and stages. Levels {0, 1}
        // with one year and stage {1} keep the card hidden; levels {1, 2}, or two years, open it.
        // The card then gets nullopt for levels or stages that have no choice to offer.
        olympiadFilters = nonZeroCount(qc.levels) > 1 || qc.years.size() >= 2 || nonZeroCount(qc.stages) > 1;
        if (olympiadFilters)
            m_olympiadFilters->setValues({.level = cfg.level(),
                                          .year = cfg.year(),
                                          .stage = cfg.stage(),
                                          .years = c.availableYears(),
                                          .levels = qc.hasMultipleLevels() ? std::optional(qc.levels) : std::nullopt,
                                          .stages = qc.hasMultipleStages() ? std::optional(qc.stages) : std::nullopt});
    }
    if (common && !official && enem) {
        // Either part is enough to open the card, and the two flags are passed on so that it knows
        // which parts apply. Years need the ENEM configuration and at least two entries; the
        // language needs Languagens among the chosen disciplines.
        const bool years = c.enemConfig() && c.availableYears().size() > 1;
        const bool language = cfg.hasLanguagens();
        enemFilters = years || language;
        if (enemFilters)
            m_enemFilters->setValues({cfg.year(), c.availableYears(), years, language, cfg.language()});
    }
    show(kCfgPanelFilters, olympiadFilters);
    show(kCfgPanelEnemFilters, enemFilters);

    // The number of questions is not offered in official mode or in a duel, whatever the type.
    const bool count = common && !official && mode != SimulationMode::duel;
    show(kCfgPanelCount, count);
    if (count) {
        m_count->setValues({cfg.questionCount(), c.minQuestionCount(), countMaximum(c)});
        const QString label = c.availableCountLabel();
        m_badge->setVisible(!label.isEmpty());
        // The third value is true only when the count is 0 and neither load is running, so a 0
        // that merely precedes the data is not presented as a final result.
        m_badge->setValues({label, c.hasInsufficientQuestions(), !c.loadingConfig() && !c.loadingEnem() && c.availableCount() == 0,
                            c.counting()});
    }
    const bool duration = common && !official;
    show(kCfgPanelDuration, duration);
    // Lightning keeps the panel but gets false for the fifth value; the other modes that reach
    // this point get true.
    if (duration)
        m_duration->setValues({cfg.durationSeconds(), c.durationPresets(), c.minDurationSeconds(), c.maxDurationSeconds(),
                               mode != SimulationMode::lightning, c.suggestedDurationSeconds()});
    const bool order = common && solo && !official && mode != SimulationMode::lightning;
    show(kCfgPanelOrder, order);
    m_soloOrder->setChecked(cfg.progressive());

    // Rules and style show for any room, but a duel hides the number of places. The values below
    // are set even while their cards are hidden, so they are already right when a card appears.
    const bool room = common && !solo;
    show(kCfgPanelRoom, room && mode != SimulationMode::duel);
    m_room->setValues({cfg.maxMembers(), SimulationConfigController::kMaxRoomMembers});
    show(kCfgPanelRules, room);
    m_ruleProgress->setChecked(cfg.showProgress());
    m_ruleShuffle->setVisible(!official);
    m_ruleShuffle->setChecked(cfg.shuffleAlternatives());
    // Hidden one by one inside the card. The progress rule is never hidden here, so a visible
    // rules card always has at least one entry.
    m_ruleOrder->setVisible(!official && mode != SimulationMode::lightning);
    m_ruleOrder->setChecked(cfg.progressive());
    show(kCfgPanelStyle, room);
    // The card takes the room's chosen colour but keeps its fixed icon; the icon picked for the
    // room goes to the section inside.
    m_styleCard->setLook(kFormStyleGlyph, AppTheme::roomColor(cfg.color().value_or(QString())));
    m_style->setValues({cfg.color(), cfg.icon(), cfg.message()});

    show(kCfgPanelSummary, common);
    if (common)
        m_summary->setConfig(cfg, c.startBlockedReason());
}

} // namespace kelvra

#include "moc_simulation_config_form.cpp"
