/*
 * Builds the cards of the guardian's panel: the set for one supervised account, the guardian's own
 * account card and the empty state for when no account is linked. Values flow from the
 * controller's loaded detail or overview into widgets that are built once and then refreshed in
 * place. User actions flow back as coroutines started with fireAndForget, which ask in a dialog
 * where needed, await the controller and report through AppMessage. Such a coroutine may still be
 * waiting when its card is destroyed, so what it needs afterwards is kept in locals: a QPointer to
 * the screen and a shared or weak controller pointer. The controller's detail must be loaded
 * before the account set is made or refreshed.
 */
#include "features/user/guardian/screens/guardian_panel_cards.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/user/guardian/guardian_button.h"
#include "features/user/guardian/widgets/guardian_panel_sections.h"
#include "core/user/guardian/guardian_text_field.h"
#include "core/widgets/birth_dropdown.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QDate>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kCardsHeadingPx = 14;
constexpr qreal kCardsTextPx = 12.5;
constexpr qreal kCardsNotePx = 12.5;
constexpr qreal kCardsNoteIconPx = 18;
constexpr qreal kCardsNoteRadius = 14;
constexpr int kUsageChartHeight = 140;
constexpr int kCardsIconButton = 36;
constexpr qreal kCardsIconButtonGlyph = 18;
constexpr qreal kCardsDatePx = 16;
constexpr qreal kCardsFieldLabelPx = 12;
// Longest name the rename field accepts, counted in QChar units as QLineEdit does.
constexpr int kCardsNameMax = 80;

// Installs the layout on w, which then owns it. A widget holds one layout only and Qt refuses a
// second, so w must not have one yet. The margins are zeroed because the style's defaults would
// otherwise add to the card's own padding.
QVBoxLayout *cardsColumn(QWidget *w, int spacing = ui::space::Gap)
{
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The account card's trailing action: the pencil in a round button.
class GuardianIconButton : public QPushButton {
public:
    // The button shows a glyph and no text, so the tooltip string doubles as the accessible name;
    // without it a screen reader would have nothing to announce.
    GuardianIconButton(char32_t glyph, const QString &tooltip) : m_glyph(glyph)
    {
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kCardsIconButton, kCardsIconButton);
    }

protected:
    // Replaces the style's drawing completely, so hover and keyboard focus have to be shown here.
    // Both use the same disc behind the glyph, and at rest the glyph stands alone.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::color::Hairline.color());
            p.drawEllipse(QRectF(rect()));
        }
        ui::IconGlyph{m_glyph, kCardsIconButtonGlyph, ui::color::TextBody}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_glyph;
};

QWidget *cardsDivider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain QWidget does not paint its own palette background as a child; with auto-fill on, the
    // Window colour set below becomes the visible line.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ui::color::Hairline.color());
    line->setPalette(palette);
    return line;
}
} // namespace

// Walks from the card itself up through its parents to the first widget marked with
// kGuardianPanelScreenProperty. Messages are shown on that screen because it can outlast the card.
// With no marked ancestor the card itself is returned, and a null card gives null.
QWidget *guardianCardContext(QWidget *card)
{
    for (QWidget *w = card; w; w = w->parentWidget()) {
        if (w->property(kGuardianPanelScreenProperty).toBool())
            return w;
    }
    return card;
}

// Sends one control change and reports only a failure; a success is silent here. The arguments are
// taken by value because a coroutine keeps by-value parameters in its frame, so the key, the value
// and a strong hold on the controller survive the wait.
QCoro::Task<> guardianApplyControl(QWidget *context, std::shared_ptr<GuardianPanelController> controller, QString key, Json value)
{
    // The screen is looked up before the wait, while context still exists. The QPointer turns null
    // if that screen is destroyed before the answer comes.
    QPointer<QWidget> card(guardianCardContext(context));
    const std::optional<QString> failure = co_await controller->setControl(std::move(key), std::move(value));
    // A failure that arrives after the guardian has left the screen is dropped, since a message
    // there would have no visible place to appear.
    if (failure && card && card->isVisible())
        AppMessage::error(card, *failure);
}

// ---- GuardianControlsCard

GuardianControlsCard::GuardianControlsCard(GuardianPanelController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("GuardianControlsCard"));
    // Callbacks hold the controller weakly, so a toggle does not keep it alive and a late change
    // after it is gone does nothing. weak_from_this() yields an empty pointer unless a shared_ptr
    // owns the controller, so the controller must be created that way.
    std::weak_ptr<GuardianPanelController> weak = controller.weak_from_this();
    auto *body = new QWidget;
    QVBoxLayout *column = cardsColumn(body, ui::space::GapLarge);
    // The order here is a contract with refresh(), which addresses the toggles by index: 0
    // rankings, 1 profile details, 2 Kelvra AI, 3 reminders. Moving an icon without moving its
    // block there would pair it with the wrong setting. Icons are given only here, while titles
    // and texts come from refresh().
    for (char32_t icon : {guardian_glyph::Trophy, guardian_glyph::Eye, guardian_glyph::Sparkles, guardian_glyph::BellRing}) {
        auto *toggle = new GuardianToggle({.icon = icon, .title = QString(), .explanation = QString()});
        column->addWidget(toggle);
        m_toggles << toggle;
    }
    column->addWidget(cardsDivider());

    auto *limit = new QWidget;
    QVBoxLayout *limitColumn = cardsColumn(limit, ui::space::GapText);
    limitColumn->addWidget(guardianLabel(QStringLiteral("Limite de tempo por dia"), kCardsHeadingPx, ui::color::TextPrimary,
                                         ui::FontWeight::SemiBold));
    limitColumn->addWidget(guardianLabel(QStringLiteral("Quando acaba, o app trava até a meia-noite (horário de Brasília)."),
                                         kCardsTextPx, ui::color::TextBody));
    limitColumn->addSpacing(ui::space::Px8);
    // The picker starts from the stored limit, and refresh() later gives it new values through
    // setState(). An empty choice is sent as JSON null rather than left out, so the controller
    // receives an explicit value in both cases: 90 minutes goes as 90, no choice as null.
    m_picker = new GuardianLimitPicker(
        controller.detail()->controls.dailyLimitMinutes,
        [this, weak](std::optional<qint64> minutes) {
            if (auto strong = weak.lock())
                fireAndForget(guardianApplyControl(this, strong, QStringLiteral("daily_limit_minutes"),
                                                   minutes ? Json(*minutes) : Json(nullptr)),
                              "guardian limit change");
        },
        false);
    limitColumn->addWidget(m_picker);
    column->addWidget(limit);

    cardsColumn(this)->addWidget(new GuardianCard({.icon = guardian_glyph::Shield,
                                                   .title = QStringLiteral("Proteções"),
                                                   .subtitle = QStringLiteral("Tudo começa protegido. Libere só o que achar certo."),
                                                   .body = body}));
    // Must come last: it writes to the four toggles and the picker, which have to exist by then.
    refresh();
}

// Rewrites the texts, values, callbacks and busy marks from the controller's present state. This
// card keeps a plain reference to the controller, so the controller must be alive and its detail
// loaded whenever this runs.
void GuardianControlsCard::refresh()
{
    const GuardianTeenDetail &detail = *m_controller.detail();
    const GuardianControls &c = detail.controls;
    const bool under14 = detail.bracket == AgeBracket::under14;
    const std::optional<QString> &saving = m_controller.savingKey();
    std::weak_ptr<GuardianPanelController> weak = m_controller.weak_from_this();

    // Makes the change handler for one key. It captures by value because the handler is stored in
    // a toggle and runs long after this function has returned.
    auto changeFor = [this, weak](const QString &key) {
        return [this, weak, key](bool next) {
            if (auto strong = weak.lock())
                fireAndForget(guardianApplyControl(this, strong, key, Json(next)), "guardian control change");
        };
    };
    // True for the one control whose key is being saved. It reads savingKey() through a reference
    // and is used only during this call. The key given here must match the one given to changeFor,
    // or the wrong toggle would look busy.
    auto busy = [&saving](const char *key) { return saving && *saving == QLatin1String(key); };

    // Permission and use are separate: the guardian's allowRankings sets the switch, while
    // showInRankings, the account's own choice, only changes the explanation. Allowed but not
    // shown therefore reads as on, with the text that the account still decides.
    m_toggles[0]->setParams(
        {.title = QStringLiteral("Aparecer nos rankings"),
         .explanation = c.allowRankings ? (detail.showInRankings ? QStringLiteral("Liberado, e a conta está aparecendo.")
                                                                 : QStringLiteral("Liberado. A conta ainda escolhe se quer aparecer."))
                                        : QStringLiteral("A conta não aparece nos rankings de XP e do Modo Foco."),
         .value = c.allowRankings,
         .onChange = changeFor(QStringLiteral("allow_rankings")),
         .busy = busy("allow_rankings")});
    m_toggles[1]->setParams(
        {.title = QStringLiteral("Estado e mapa de estudos no perfil"),
         .explanation = c.allowProfileDetails
                            ? QStringLiteral("Liberado. A conta escolhe se mostra o estado e os dias estudados no perfil.")
                            : QStringLiteral("O perfil não mostra o estado nem os dias estudados."),
         .value = c.allowProfileDetails,
         .onChange = changeFor(QStringLiteral("allow_profile_details")),
         .busy = busy("allow_profile_details"),
         .note = under14 ? QStringLiteral("Aos 12 e 13 o estado nunca aparece; vale só o mapa.") : QString()});
    // Age overrides the stored permission. For an account under 14 with allowAi true this is
    // false, so the toggle shows off, explains the age rule and gets an empty onChange, which
    // leaves no handler to send a change.
    const bool ai = c.allowAi && !under14;
    m_toggles[2]->setParams(
        {.title = QStringLiteral("Kelvra AI"),
         .explanation = under14 ? QStringLiteral("A Kelvra AI só abre aos 14 anos.")
                                : (ai ? QStringLiteral("A assistente de estudos está liberada.")
                                      : QStringLiteral("A assistente de estudos fica desligada.")),
         .value = ai,
         .onChange = under14 ? std::function<void(bool)>() : changeFor(QStringLiteral("allow_ai")),
         .busy = busy("allow_ai")});
    m_toggles[3]->setParams(
        {.title = QStringLiteral("Lembretes para estudar"),
         .explanation = c.allowReminders ? QStringLiteral("O celular pode avisar sobre ofensiva, meta e Ciclo.")
                                         : QStringLiteral("Nenhum lembrete chama a conta de volta ao app."),
         .value = c.allowReminders,
         .onChange = changeFor(QStringLiteral("allow_reminders")),
         .busy = busy("allow_reminders")});
    // The picker follows the same busy rule as the toggles, under the key its callback sends in
    // the constructor.
    m_picker->setState(c.dailyLimitMinutes, busy("daily_limit_minutes"));
}

// ---- GuardianTransparencyNote

QString GuardianTransparencyNote::textFor(const QString &username)
{
    return QStringLiteral("A conta @") + username +
           QStringLiteral(" vê que é supervisionada e quais controles estão valendo. O painel não mostra o que é estudado, "
                          "as respostas nem as conversas com a Kelvra AI.");
}

GuardianTransparencyNote::GuardianTransparencyNote(const QString &username, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianTransparencyNote"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard);
    row->setSpacing(ui::space::Gap);
    auto *icon = new ui::IconGlyphView({guardian_glyph::Eye, kCardsNoteIconPx, guardian_color::Teal});
    icon->setFixedSize(int(kCardsNoteIconPx), int(kCardsNoteIconPx));
    // Aligned to the top so the icon stays beside the first line when the text wraps over several
    // lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = guardianLabel(textFor(username), kCardsNotePx, ui::color::TextBody);
    row->addWidget(m_text, 1);
}

void GuardianTransparencyNote::setUsername(const QString &username)
{
    m_text->setText(textFor(username));
}

void GuardianTransparencyNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the rectangle is drawn half a pixel inward. The left
    // edge's path at 0.5 then covers 0 to 1, one full pixel column, instead of being blurred over
    // two and half clipped.
    p.setPen(QPen(guardian_color::TealBorder.color(), 1));
    p.setBrush(guardian_color::TealFill.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardsNoteRadius, kCardsNoteRadius);
}

// ---- GuardianTodayCard and GuardianUsageCard

void GuardianDetailCard::place(const char *name, GuardianCardParams params, Update update)
{
    setObjectName(QString::fromLatin1(name));
    cardsColumn(this)->addWidget(new GuardianCard(std::move(params)));
    m_update = std::move(update);
}

GuardianTodayCard::GuardianTodayCard(const GuardianTeenDetail &detail, QWidget *parent) : GuardianDetailCard(parent)
{
    // The same two values, today's seconds and the daily limit in minutes, go in here and in the
    // update closure; a value added to one has to be added to the other. Note the different units.
    auto *usage = new GuardianTodayUsage(detail.usageTodaySeconds(), detail.controls.dailyLimitMinutes);
    place("GuardianTodayCard",
          {.icon = guardian_glyph::Clock, .title = QStringLiteral("Tempo de uso"),
           .subtitle = QStringLiteral("Conta só o app aberto na tela"), .body = usage},
          [usage](const GuardianTeenDetail &d) { usage->setUsage(d.usageTodaySeconds(), d.controls.dailyLimitMinutes); });
}

GuardianUsageCard::GuardianUsageCard(const GuardianTeenDetail &detail, QWidget *parent) : GuardianDetailCard(parent)
{
    // The daily limit is passed with the usage, and again on update, so a changed limit reaches
    // the chart even when the usage is the same.
    auto *bars = new GuardianUsageBars(detail.usage, detail.controls.dailyLimitMinutes, kUsageChartHeight);
    place("GuardianUsageCard", {.icon = guardian_glyph::ChartBar, .title = QStringLiteral("Últimos 14 dias"), .body = bars},
          [bars, teenId = detail.teenId](const GuardianTeenDetail &d) mutable {
              // Compared before teenId is overwritten, or the answer would be true on each call. A
              // refresh of the same account animates from the old bars to the new ones; after a
              // switch from account A to B the bars jump, since a movement between two people's
              // usage would mean nothing.
              const bool sameTeen = d.teenId == teenId;
              teenId = d.teenId;
              bars->setData(d.usage, d.controls.dailyLimitMinutes, sameTeen ? ui::Animated::Yes : ui::Animated::No);
          });
}

// ---- GuardianBirthCard

QString GuardianBirthCard::dateText(std::optional<qint64> month, std::optional<qint64> year)
{
    if (!month || !year)
        return QStringLiteral("Não informada");
    return QStringLiteral("%1/%2").arg(*month, 2, 10, QLatin1Char('0')).arg(*year);
}

// Offers the years in which someone turns 12 to 25 in currentYear, newest first. For 2025 that is
// 2013 down to 2000, 14 entries.
QList<int> GuardianBirthCard::yearOptions(int currentYear, std::optional<qint64> storedYear)
{
    QList<int> years;
    for (int y = currentYear - 12; y >= currentYear - 25; --y)
        years << y;
    // A stored year outside that range is added so the dropdown can show the present value. With
    // 2025 as the current year, a stored 2014 goes before 2013 and a stored 1998 goes after 2000;
    // either way the order stays descending.
    if (storedYear && !years.contains(int(*storedYear))) {
        const int stored = int(*storedYear);
        // Newest first: a more recent year goes first, an older one last.
        if (stored > years.front())
            years.prepend(stored);
        else
            years.append(stored);
    }
    return years;
}

// Each part falls back on its own: a missing month becomes January, a missing year becomes
// currentYear - 13. For 2025 that is 2012, which is within yearOptions(), so the dropdown has an
// entry for it.
std::pair<int, int> GuardianBirthCard::startValues(int currentYear, std::optional<qint64> month, std::optional<qint64> year)
{
    return {month ? int(*month) : 1, year ? int(*year) : currentYear - 13};
}

GuardianBirthCard::GuardianBirthCard(GuardianPanelController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller.weak_from_this())
{
    setObjectName(QStringLiteral("GuardianBirthCard"));
    // Read without a check, so the card may be built only once the detail is loaded. Later reads
    // go through the weak pointer and do check.
    const GuardianTeenDetail &detail = *controller.detail();
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    m_date = guardianLabel(dateText(detail.birthMonth, detail.birthYear), kCardsDatePx, ui::color::TextPrimary,
                           ui::FontWeight::SemiBold);
    m_date->setObjectName(QStringLiteral("GuardianBirthDate"));
    row->addWidget(m_date, 1);
    auto *fix = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Corrigir"));
    connect(fix, &QPushButton::clicked, this, [this] { fireAndForget(editBirth(), "guardian birth date"); });
    row->addWidget(fix);
    cardsColumn(this)->addWidget(new GuardianCard({.icon = guardian_glyph::Calendar,
                                                   .title = QStringLiteral("Data de nascimento"),
                                                   .subtitle = QStringLiteral("Com supervisão, só você corrige"),
                                                   .body = body}));
}

// If the controller is gone or has no detail, the last date stays on screen instead of turning
// into "Não informada", which would be a false statement about the account.
void GuardianBirthCard::refresh()
{
    if (auto controller = m_controller.lock(); controller && controller->detail())
        m_date->setText(dateText(controller->detail()->birthMonth, controller->detail()->birthYear));
}

// Asks for a month and year in a dialog, then saves them through the controller. Once the dialog
// closes, only locals are used, not members, because the card may have been destroyed while it was
// open.
QCoro::Task<> GuardianBirthCard::editBirth()
{
    // Held strongly for the whole coroutine, dialog included, so the controller stays alive until
    // the save has been answered.
    auto controller = m_controller.lock();
    if (!controller || !controller->detail())
        co_return;
    QPointer<QWidget> context(guardianCardContext(this));
    // Taken once, so the start values and the list of years are worked out from the same year even
    // if the dialog opens around New Year.
    const int currentYear = StudyDay::today().year();
    const auto [startMonth, startYear] = startValues(currentYear, controller->detail()->birthMonth, controller->detail()->birthYear);
    // The choice lives in a shared pair because the dropdowns write it while the dialog is open
    // and the coroutine reads it after the dialog, and possibly its widgets, are gone. It begins
    // with the displayed start values, so saving without touching a dropdown sends those.
    auto chosen = std::make_shared<std::pair<int, int>>(startMonth, startYear);

    auto *content = new QWidget;
    auto *column = cardsColumn(content, ui::space::Gap);
    column->addWidget(guardianLabel(QStringLiteral("Se a correção deixar a conta com 16 anos ou mais, a supervisão termina."),
                                    kCardsTextPx, ui::color::TextBody));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(ui::space::Gap);
    // Adds one labelled dropdown to the row; assign says which half of the pair it writes. It
    // captures by reference, which holds because it is called only within this function before the
    // first wait.
    auto field = [&](const QString &label, const QList<QPair<QString, int>> &items, int start, auto assign) {
        auto *box = new QVBoxLayout;
        box->setSpacing(ui::space::GapText);
        box->addWidget(guardianLabel(label, kCardsFieldLabelPx, ui::color::TextMuted, ui::FontWeight::Medium));
        auto *dropdown = new BirthDropdown(label, items);
        dropdown->setObjectName(QStringLiteral("GuardianBirth") + label);
        dropdown->setAccessibleName(label);
        dropdown->setValue(start);
        // Captures chosen by value to share ownership of the pair. The start value was set before
        // this connection, so only later picks are written through it.
        connect(dropdown, &BirthDropdown::chosen, dropdown, [chosen, assign](int value) { assign(*chosen, value); });
        box->addWidget(dropdown);
        fields->addLayout(box, 1);
    };
    QList<QPair<QString, int>> months;
    for (int m = 1; m <= 12; ++m)
        months.append({QString::number(m), m});
    QList<QPair<QString, int>> years;
    for (int y : yearOptions(currentYear, controller->detail()->birthYear))
        years.append({QString::number(y), y});
    field(QStringLiteral("Mês"), months, startMonth, [](std::pair<int, int> &v, int m) { v.first = m; });
    field(QStringLiteral("Ano"), years, startYear, [](std::pair<int, int> &v, int y) { v.second = y; });
    column->addLayout(fields);

    DialogAction save{.label = QStringLiteral("Salvar"), .callback = DialogAction::returning(true)};
    CustomDialogOptions options{.content = content,
                                .iconColor = QColor(guardian_color::Teal),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"),
                                                                .callback = DialogAction::returning(false)},
                                .dismissible = true};
    const std::optional<bool> answer = co_await CustomDialog::show<bool>(
        this, guardian_glyph::Calendar, std::move(save), QStringLiteral("Corrigir a data de nascimento"), std::move(options));
    // Cancel answers false and a dismissed dialog gives no answer; both count as a refusal, and
    // nothing is sent.
    if (!answer.value_or(false))
        co_return;
    // Returns an error text, if there was one, and whether the correction ended the supervision,
    // which the dialog's text ties to the account being 16 or older.
    const auto [error, ended] = co_await controller->setBirthDate(chosen->first, chosen->second);
    if (!context || !context->isVisible())
        co_return;
    // The error is tested first because ended only matters for a save that worked. An ended
    // supervision gets its own message, so the guardian learns why the account is no longer
    // supervised.
    if (error)
        AppMessage::error(context, *error);
    else if (ended)
        AppMessage::success(context, QStringLiteral("Data corrigida. Com 16 anos ou mais, a supervisão terminou."));
    else
        AppMessage::success(context, QStringLiteral("Data corrigida."));
}

// ---- GuardianHistoryCard and GuardianAdultsCard

GuardianHistoryCard::GuardianHistoryCard(const GuardianTeenDetail &detail, QWidget *parent) : GuardianDetailCard(parent)
{
    auto *history = new GuardianHistory(detail.events);
    place("GuardianHistoryCard", {.icon = guardian_glyph::History, .title = QStringLiteral("Histórico"), .body = history},
          [history](const GuardianTeenDetail &d) { history->setEvents(d.events); });
}

GuardianAdultsCard::GuardianAdultsCard(const GuardianTeenDetail &detail, QWidget *parent) : GuardianDetailCard(parent)
{
    auto *list = new GuardianAdultsList(detail.adults);
    place("GuardianAdultsCard",
          {.icon = guardian_glyph::Users, .title = QStringLiteral("Adultos com quem a conta interage"),
           .subtitle = QStringLiteral("Seguir e salas de simulado. O app não tem mensagem privada."), .body = list},
          [list](const GuardianTeenDetail &d) { list->setAdults(d.adults); });
}

// ---- GuardianEndLinkCard

GuardianEndLinkCard::GuardianEndLinkCard(GuardianPanelController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller.weak_from_this()), m_username(controller.detail()->username)
{
    setObjectName(QStringLiteral("GuardianEndLinkCard"));
    auto *body = new QWidget;
    auto *column = cardsColumn(body, ui::space::GapLarge);
    m_text = guardianLabel(QString(), kCardsTextPx, ui::color::TextBody);
    column->addWidget(m_text);
    auto *end = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Encerrar supervisão"));
    connect(end, &QPushButton::clicked, this, [this] { fireAndForget(endLink(), "guardian end link"); });
    column->addWidget(end, 0, Qt::AlignLeft);
    cardsColumn(this)->addWidget(new GuardianCard({.icon = guardian_glyph::Link,
                                                   .title = QStringLiteral("Encerrar a supervisão"),
                                                   .body = body,
                                                   .accent = ui::color::TextBody}));
    // The label was created empty; this call gives it its first text.
    refresh();
}

void GuardianEndLinkCard::refresh()
{
    // Keeps the last known username when there is no detail to read, so the sentence never shows a
    // bare "@".
    if (auto controller = m_controller.lock(); controller && controller->detail())
        m_username = controller->detail()->username;
    m_text->setText(QStringLiteral("A conta @") + m_username +
                    QStringLiteral(" volta a ter todas as proteções no máximo. A supervisão termina sozinha quando a conta faz "
                                   "16 anos."));
}

// Asks for confirmation, ends the link and reports either result on the screen found beforehand,
// since the card itself may disappear along with the link.
QCoro::Task<> GuardianEndLinkCard::endLink()
{
    QPointer<QWidget> context(guardianCardContext(this));
    // Copied out of the member because the card may be gone after the dialog. It stays weak so
    // that an open question does not keep the controller alive; it is locked only after the
    // answer.
    const std::weak_ptr<GuardianPanelController> weak = m_controller;
    const bool confirmed = co_await guardianConfirm(
        this, QStringLiteral("Encerrar"),
        QStringLiteral("A conta @") + m_username + QStringLiteral(" perde o vínculo com você. Para voltar, ela manda um convite novo."),
        QStringLiteral("Encerrar a supervisão?"));
    // From here the hold is strong, so the controller lasts through the request below. If it
    // vanished during the dialog, a confirmed answer is dropped.
    auto controller = weak.lock();
    if (!confirmed || !controller)
        co_return;
    const std::optional<QString> error = co_await controller->endLink();
    if (!context || !context->isVisible())
        co_return;
    if (error)
        AppMessage::error(context, *error);
    else
        AppMessage::success(context, QStringLiteral("Supervisão encerrada."));
}

// ---- GuardianAccountCard

GuardianAccountCard::GuardianAccountCard(GuardianPanelController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller.weak_from_this())
{
    setObjectName(QStringLiteral("GuardianAccountCard"));
    auto *body = new QWidget;
    auto *flow = new QHBoxLayout(body);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(ui::space::Gap);
    auto *signOut = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Sair"));
    // The screen is looked up on click rather than in the constructor, where this card may not
    // have been placed in its parent yet and the walk would find no marked ancestor.
    connect(signOut, &QPushButton::clicked, this, [this] {
        fireAndForget(guardianConfirmSignOut(guardianCardContext(this), m_controller), "guardian sign-out");
    });
    flow->addWidget(signOut);
    auto *remove = new GuardianButton(GuardianButton::Look::Text, kDeleteLabel);
    remove->setInk(guardian_color::DeleteAccount.color());
    connect(remove, &QPushButton::clicked, this, [this] { fireAndForget(deleteAccount(), "guardian account deletion"); });
    flow->addWidget(remove);
    flow->addStretch();
    auto *renameButton = new GuardianIconButton(guardian_glyph::Pencil, QStringLiteral("Mudar o nome"));
    connect(renameButton, &QPushButton::clicked, this, [this] { fireAndForget(rename(), "guardian rename"); });
    m_card = new GuardianCard({.icon = guardian_glyph::Shield, .title = QString(), .body = body, .trailing = renameButton});
    cardsColumn(this)->addWidget(m_card);
    refresh();
}

void GuardianAccountCard::refresh()
{
    auto controller = m_controller.lock();
    // Points into the controller's overview without copying, so the strong pointer above has to
    // stay in scope while me is used.
    const GuardianMe *me = controller && controller->overview() ? &*controller->overview() : nullptr;
    // m_name keeps the real name, even when empty, and only the title falls back to "Responsável".
    // The rename field is filled from m_name, so the placeholder title never turns up there as if
    // it were the name.
    m_name = me ? me->name : QString();
    m_card->setTitle(m_name.isEmpty() ? QStringLiteral("Responsável") : m_name);
    m_card->setSubtitle(me ? me->email : QString());
}

// Asks for a new name in a dialog and hands it to the controller. The card's title is not touched
// here; it changes when refresh() next reads the overview.
QCoro::Task<> GuardianAccountCard::rename()
{
    QPointer<QWidget> context(guardianCardContext(this));
    const std::weak_ptr<GuardianPanelController> weak = m_controller;
    auto *field = new GuardianTextField(QStringLiteral("Nome"));
    field->setObjectName(QStringLiteral("GuardianRenameField"));
    field->edit()->setText(m_name);
    // Set after the text, and QLineEdit cuts text that is already too long: a stored name of 90
    // characters would appear as its first 80.
    field->edit()->setMaxLength(kCardsNameMax);
    // The field is not in the dialog yet, so focus asked for now could be lost when the dialog
    // opens. The zero timer puts it off until control is back in the event loop, and is dropped if
    // the edit is destroyed first.
    QTimer::singleShot(0, field->edit(), [edit = QPointer<QLineEdit>(field->edit())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
    // Exactly as typed: neither trimmed nor refused when empty.
    DialogAction save{.label = QStringLiteral("Salvar"),
                      .callback = [edit = QPointer<QLineEdit>(field->edit())]() -> QCoro::Task<QVariant> {
                          // The text is read when Save is pressed, while the dialog still has its
                          // field, and travels back as the dialog's result. Reading the edit after
                          // the dialog would risk a destroyed widget.
                          co_return QVariant(edit ? edit->text() : QString());
                      }};
    CustomDialogOptions options{.content = field,
                                .iconColor = QColor(guardian_color::Teal),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar")},
                                .dismissible = true};
    const std::optional<QString> name =
        co_await CustomDialog::show<QString>(this, guardian_glyph::Pencil, std::move(save), QStringLiteral("Seu nome"), std::move(options));
    auto controller = weak.lock();
    // Tests whether an answer exists, not whether it has text: a saved empty string is a value and
    // goes on to the controller.
    if (!name || !controller)
        co_return;
    const std::optional<QString> error = co_await controller->rename(*name);
    if (error && context && context->isVisible())
        AppMessage::error(context, *error);
}

// The same order as endLink(): find the screen, hold the controller weakly during the question,
// then strongly for the request. Only a failure is reported.
QCoro::Task<> GuardianAccountCard::deleteAccount()
{
    QPointer<QWidget> context(guardianCardContext(this));
    const std::weak_ptr<GuardianPanelController> weak = m_controller;
    const bool confirmed = co_await guardianConfirm(
        this, QStringLiteral("Excluir"),
        QStringLiteral("Todos os vínculos acabam, e cada conta supervisionada volta a ter as proteções no máximo."),
        QStringLiteral("Excluir a conta de responsável?"));
    auto controller = weak.lock();
    if (!confirmed || !controller)
        co_return;
    const std::optional<QString> error = co_await controller->deleteAccount();
    // On success the guardian is signed out and the panel goes away: nothing to say here.
    if (error && context && context->isVisible())
        AppMessage::error(context, *error);
}

// ---- GuardianDetailCards

GuardianDetailCards GuardianDetailCards::make(GuardianPanelController &controller)
{
    const GuardianTeenDetail &detail = *controller.detail();
    return {.header = new GuardianTeenHeader(detail),
            .today = new GuardianTodayCard(detail),
            .controls = new GuardianControlsCard(controller),
            .note = new GuardianTransparencyNote(detail.username),
            .usage = new GuardianUsageCard(detail),
            .adults = new GuardianAdultsCard(detail),
            .birth = new GuardianBirthCard(controller),
            .history = new GuardianHistoryCard(detail),
            .endLink = new GuardianEndLinkCard(controller)};
}

// Passes the controller's present detail to the same widgets, so scroll position, focus and the
// bars' animation carry on. Like make(), it needs a loaded detail, and a card added to the set has
// to be added in both places.
void GuardianDetailCards::refresh(GuardianPanelController &controller) const
{
    const GuardianTeenDetail &detail = *controller.detail();
    header->setDetail(detail);
    today->setDetail(detail);
    controls->refresh();
    note->setUsername(detail.username);
    usage->setDetail(detail);
    adults->setDetail(detail);
    birth->refresh();
    history->setDetail(detail);
    endLink->refresh();
}

// ---- GuardianEmptyState

QString GuardianEmptyState::reasonText(const QString &reason)
{
    if (reason == QLatin1String("aged_out"))
        return QStringLiteral("fez 16 anos");
    if (reason == QLatin1String("birth_date"))
        return QStringLiteral("a data corrigida passou de 16");
    if (reason == QLatin1String("admin"))
        return QStringLiteral("encerrado pela equipe");
    return QStringLiteral("encerrado por você");
}

// For a link with username "user" and reason "aged_out" the line reads "@user: fez 16 anos, em "
// followed by the formatted day.
QString GuardianEmptyState::endedLine(const GuardianEndedLink &link)
{
    return QStringLiteral("@") + link.username + QStringLiteral(": ") + reasonText(link.reason) + QStringLiteral(", em ") +
           formatDay(link.endedAt);
}

GuardianEmptyState::GuardianEmptyState(const GuardianMe &overview, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianEmptyState"));
    auto *body = new QWidget;
    auto *column = cardsColumn(body, ui::space::Gap);
    column->addWidget(guardianLabel(QStringLiteral("O vínculo nasce de um convite: o adolescente vai em Configurações, Responsável, "
                                                   "digita o seu e-mail, e o link chega aqui. Você confirma e a conta aparece "
                                                   "neste painel."),
                                    kCardsTextPx, ui::color::TextBody));
    // A placeholder without a layout, which marks the place of the ended links in the column.
    // setOverview() replaces it, so it must be in the column before that call.
    m_ended = new QWidget;
    column->addWidget(m_ended);
    cardsColumn(this)->addWidget(
        new GuardianCard({.icon = guardian_glyph::Users, .title = QStringLiteral("Nenhuma conta ligada a você"), .body = body}));
    setOverview(overview);
}

void GuardianEmptyState::setOverview(const GuardianMe &overview)
{
    QStringList lines;
    for (const GuardianEndedLink &link : overview.recentlyEnded)
        lines << endedLine(link);
    // Unchanged lines need no new block. The layout test covers the first call: with no ended
    // links both lists are empty and equal, but the placeholder has no layout yet, so a block is
    // still built once.
    if (lines == m_endedLines && m_ended->layout())
        return;
    m_endedLines = lines;
    // Rare and short: the ended links' block is made again when they change.
    auto *block = new QWidget;
    auto *column = cardsColumn(block, ui::space::Gap);
    // The gap above the heading belongs to the block rather than to the outer column, so it
    // disappears with the block when there are no ended links.
    column->setContentsMargins(0, ui::space::Px8 + ui::space::Gap, 0, 0);
    if (!lines.isEmpty()) {
        column->addWidget(guardianLabel(QStringLiteral("Encerrados há pouco"), kCardsHeadingPx, ui::color::TextPrimary,
                                        ui::FontWeight::SemiBold));
        for (const QString &text : lines) {
            QLabel *line = guardianLabel(text, kCardsTextPx, ui::color::TextBody);
            line->setObjectName(QStringLiteral("GuardianEndedLine"));
            column->addWidget(line);
        }
    }
    block->setVisible(!lines.isEmpty());
    // The outer layout is reached through the old block's parent, so it has to be fetched before
    // that block is deleted.
    QLayout *outer = m_ended->parentWidget()->layout();
    // replaceWidget() hands back the old layout item, which the caller must delete, and leaves the
    // old widget alive; that is why the widget is deleted separately on the next line.
    delete outer->replaceWidget(m_ended, block);
    delete m_ended;
    m_ended = block;
}

} // namespace kelvra

#include "moc_guardian_panel_cards.cpp"
