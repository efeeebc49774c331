/*
 * Asks the user to pick one of a few options about the round and acts on the answer or returns it.
 * showRoundChoice() is the shared path: the presenter picks dialog or sheet, roundChoiceView()
 * builds it, and the tapped RoundSheetOption closes the frame with its QVariant value.
 * WelcomeBackSheet puts string values in its options and passes the chosen one to the controller;
 * SkipReasonSheet uses ints and only returns them as an enum. The welcome back is held back by a
 * flag for the running process and by a stored setting per absence.
 */
#include "features/screens/study_cycle/widgets/round_sheets.h"

#include "core/db/app_storage.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/cycle_flow_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace kelvra {

namespace {

constexpr int kRoundDialogMaxWidth = 540;
constexpr int kRoundSheetMaxWidth = 520;
constexpr int kRoundSheetInset = 12;
constexpr qreal kRoundSheetHeightShare = 0.9;
constexpr qreal kRoundRowIcon = 22;
constexpr char kRoundWindowWidth[] = "roundWindowWidth"; // on the container of the rows
constexpr int kRoundPhoneWidth = 390;

// Lives as long as the process and is shared by all calls; the stored setting covers later runs.
bool g_welcomeBackOffered = false;

// The phone form's row: the icon in purple, the title over the subtitle.
class RoundChoiceRow : public ui::Pressable {
public:
    RoundChoiceRow(const Responsive &r, const RoundChoiceOption &option)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(option.title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px4, ui::space::Px12, ui::space::Px4, ui::space::Px12);
        row->setSpacing(ui::space::Px16);
        const qreal size = r.icon(kRoundRowIcon);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{option.icon, size, cyclehome::Purple.color()});
        icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        texts->addWidget(cycleText(r, option.title, 15, ui::FontWeight::Bold, cyclehome::White.color(), 2));
        texts->addWidget(cycleText(r, option.subtitle, 13, ui::FontWeight::Regular, cyclehome::GreyDim.color(), 2));
        row->addLayout(texts, 1);
        // Must follow addLayout(): only then are the labels children of the row and found here.
        // Mouse events then go straight to the row instead of to its icon and labels.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At rest nothing is drawn; hover lays a 4 % tint over the sheet and a press 8 %, the
        // press winning when both hold.
        if (!isHovered() && !isPressed())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::TextPrimary.withAlpha(isPressed() ? 0.08 : 0.04).color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    }
};

QWidget *roundChoiceView(const QString &title, const QString &message, char32_t icon, const QList<RoundChoiceOption> &options,
                         bool asDialog, int windowWidth)
{
    const Responsive r = Responsive::forWidth(windowWidth);
    if (asDialog) {
        // The options are created with the scope as container, which is how they know to take the
        // desktop look.
        auto *scope = new RoundDialogScope;
        auto *column = new QVBoxLayout(scope);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const RoundChoiceOption &o : options)
            column->addWidget(new RoundSheetOption(o, scope));
        DesktopDialogOptions dialog;
        dialog.icon = icon;
        dialog.accent = cyclehome::Purple.color();
        dialog.title = title;
        dialog.subtitle = message;
        dialog.body = scope;
        dialog.maxWidth = kRoundDialogMaxWidth;
        dialog.bodyPadding = QMargins(ui::space::Px24, ui::space::Px20, ui::space::Px24, ui::space::Px24);
        return new DesktopDialog(std::move(dialog));
    }
    auto *header = new QWidget;
    auto *texts = new QVBoxLayout(header);
    texts->setContentsMargins(0, 0, 0, ui::space::Px8);
    texts->setSpacing(ui::space::Px8);
    texts->addWidget(cycleText(r, title, 20, ui::FontWeight::ExtraBold, cyclehome::White.color(), 0));
    texts->addWidget(cycleText(r, message, 14, ui::FontWeight::Regular, cyclehome::Grey.color(), 0));
    auto *body = new QWidget;
    // Set before the options are created, because their constructor reads the width from this
    // property.
    body->setProperty(kRoundWindowWidth, windowWidth);
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const RoundChoiceOption &o : options)
        rows->addWidget(new RoundSheetOption(o, body));
    auto *frame = new PlanningSheetFrame(header, body, nullptr,
                                         {.grabBar = false, .padding = ui::space::Px20, .margin = kRoundSheetInset, .allCorners = true});
    // The inset is counted on both sides: 520 + 2 × 12 = 544, which leaves 520 for the card.
    frame->setMaximumWidth(kRoundSheetMaxWidth + 2 * kRoundSheetInset);
    return frame;
}

bool roundViewShown(const QPointer<QWidget> &context)
{
    return context && context->isVisible();
}

} // namespace

bool RoundDialogScope::holds(const QWidget *widget)
{
    // The walk starts at the widget itself; a null widget skips the loop and gives false.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const RoundDialogScope *>(w))
            return true;
    return false;
}

// The look is read from container rather than from the parent, because the option has no parent
// until the caller's layout takes it in. It is decided once and does not change later.
RoundSheetOption::RoundSheetOption(RoundChoiceOption option, QWidget *container)
    : m_option(std::move(option)), m_desktop(RoundDialogScope::holds(container))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_desktop) {
        DesktopDialogOptionConfig config{m_option.icon, cyclehome::Purple.color(), m_option.title, m_option.subtitle};
        config.onTap = [this] { choose(); };
        auto *row = new DesktopDialogOption(std::move(config));
        row->setAccessibleName(m_option.title);
        column->addWidget(row);
        column->addSpacing(ui::space::Px8);
    } else {
        // A container without the property, or none at all, falls back to sizes for a 390 wide
        // phone.
        const QVariant width = container ? container->property(kRoundWindowWidth) : QVariant();
        auto *row = new RoundChoiceRow(Responsive::forWidth(width.isValid() ? width.toInt() : kRoundPhoneWidth), m_option);
        row->onPressed = [this] { choose(); };
        column->addWidget(row);
    }
}

// The two forms are closed by different calls, so the look chosen at construction also decides the
// way out. Either way the value becomes the answer showRoundChoice() waits for.
void RoundSheetOption::choose()
{
    if (m_desktop)
        DesktopDialog::close(this, m_option.value);
    else
        closePlanningSheet(this, m_option.value);
}

QCoro::Task<QVariant> showRoundChoice(QWidget *context, char32_t icon, QString title, QString message,
                                      QList<RoundChoiceOption> options)
{
    if (!context)
        co_return QVariant();
    // Read once before the wait; later resizing of the window does not change the text sizes of
    // this sheet.
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    PlanningPresentation presentation;
    presentation.label = title;
    presentation.framedDialog = true;
    presentation.sheetMaxWidth = kRoundSheetMaxWidth + 2 * kRoundSheetInset;
    presentation.sheetMaxHeight = kRoundSheetHeightShare;
    // Named before the wait: this toolchain may destroy a capturing temporary twice inside co_await.
    std::function<QWidget *(bool)> builder = [title, message, icon, options, windowWidth](bool asDialog) {
        return roundChoiceView(title, message, icon, options, asDialog, windowWidth);
    };
    const QVariant answer = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    co_return answer;
}

// ---- welcome back ----

QString WelcomeBackSheet::settingKey(const QDateTime &lastActivity)
{
    // The day of the last activity stands for the absence: the key stays the same while the
    // student is away, and activity on a later day gives a new one.
    return QLatin1String(kSettingPrefix) + StudyDay::dateOf(lastActivity).toString(QStringLiteral("yyyy-MM-dd"));
}

// The wording is plural only, as the caller asks from kMinDaysAway on: 12 gives "Faz 12 dias …".
QString WelcomeBackSheet::message(qint64 days)
{
    return QStringLiteral("Faz ") + QString::number(days)
         + QStringLiteral(" dias que você não estudava por aqui. Sua rodada está do jeito que você deixou, nada se perdeu.");
}

QList<RoundChoiceOption> WelcomeBackSheet::options()
{
    // The values are QStrings: maybeShow() checks for that type and hands the text to resetRound()
    // unchanged.
    return {
        {cycleflow::glyph::Play, QStringLiteral("Continuar"), QStringLiteral("Seguir de onde parei"), QString::fromLatin1(kContinue)},
        {cycleflow::glyph::Minimize, QStringLiteral("Diminuir esta rodada"), QStringLiteral("Metade dos blocos, para voltar no ritmo"),
         QString::fromLatin1(kShrink)},
        {cycleflow::glyph::RotateCcw, QStringLiteral("Começar uma rodada nova"),
         QStringLiteral("Fecha esta sem contar e monta outra do zero"), QString::fromLatin1(kNew)},
    };
}

bool WelcomeBackSheet::offeredThisRun()
{
    return g_welcomeBackOffered;
}

void WelcomeBackSheet::resetForTests()
{
    g_welcomeBackOffered = false;
}

QCoro::Task<> WelcomeBackSheet::maybeShow(QWidget *contextWidget, StudyCycleController *controllerObject)
{
    if (g_welcomeBackOffered)
        co_return;
    // Guarded, because the widget and the controller can be destroyed during either wait below.
    QPointer<QWidget> context(contextWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!context || !controller)
        co_return;
    const StudyCycleStatePtr state = controller->state();
    if (!state || !state->lastActivityAt)
        co_return;
    const std::optional<qint64> days = state->daysSinceLastActivity();
    // Nine days stop here and ten go on; the round must also exist and have at least one pending
    // block.
    if (!days || *days < kMinDaysAway || !state->round || state->blocks.pending <= 0)
        co_return;

    // The setting is written before the sheet shows, so a dismissal does not bring it back
    // for the same absence; a store that cannot be read or written leaves the run flag alone
    // to hold it back.
    const QString key = settingKey(*state->lastActivityAt);
    try {
        SettingsStore &settings = AppStorage::settings();
        // This absence was recorded before. The run flag stays unset on this path, so a later call
        // checks again.
        if (settings.getBool(key).value_or(false))
            co_return;
        settings.setBool(key, true);
        (void)settings.flush();
    } catch (...) {
    }

    // Set before the first wait, so a second call made while the sheet is open returns at the top.
    g_welcomeBackOffered = true;
    if (!roundViewShown(context))
        co_return;
    QString title = QStringLiteral("Que bom te ver de volta");
    QString text = message(*days);
    QList<RoundChoiceOption> rows = options();
    const QVariant answer = co_await showRoundChoice(context, cycleflow::glyph::HandMetal, std::move(title), std::move(text),
                                                     std::move(rows));
    // A dismissal comes back as an invalid QVariant and becomes an empty string, which matches
    // neither choice below.
    const QString choice = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
    if (choice != QLatin1String(kShrink) && choice != QLatin1String(kNew))
        co_return;
    // Time has passed since the sheet opened, so both pointers are tested again before the
    // controller is used.
    if (!roundViewShown(context) || !controller)
        co_return;
    const bool done = co_await controller->resetRound(choice);
    if (!roundViewShown(context))
        co_return;
    // The controller is tested once more on the failure path, where its own error text is
    // preferred to the general one.
    if (done)
        AppMessage::success(context, choice == QLatin1String(kShrink) ? QStringLiteral("Rodada mais leve. Bora com calma.")
                                                                      : QStringLiteral("Rodada nova montada."));
    else
        AppMessage::error(context, controller && controller->lastError() ? *controller->lastError() : QStringLiteral("Não deu certo."));
}

// ---- skip reason ----

QString SkipReasonSheet::title()
{
    return QStringLiteral("Esse bloco já foi adiado duas vezes");
}

QString SkipReasonSheet::message(const StudyBlock &block)
{
    const QString name = block.topicImplicit ? block.subjectName : block.topicName;
    return QStringLiteral("O que tá pegando em ") + name + QLatin1Char('?');
}

QList<RoundChoiceOption> SkipReasonSheet::options(const StudyBlock &block)
{
    // The limit is 1800 seconds and is itself included: a 30 minute block can be split, one of
    // 1799 seconds cannot.
    constexpr int kSplitFromSeconds = 30 * 60;
    // Worked case: 2400 planned seconds, intent already questoes and a topic of its own give
    // split, known, drop and skip. Drop and skip have no condition, so the list is never empty.
    QList<RoundChoiceOption> out;
    if (block.plannedSeconds >= kSplitFromSeconds)
        out.append({cycleflow::glyph::Scissors, QStringLiteral("Muito grande, divide em dois"),
                    QStringLiteral("Dois blocos menores do mesmo assunto"), int(SkipChoice::split)});
    if (block.intent != BlockIntent::questoes)
        out.append({cycleflow::glyph::Questions, QStringLiteral("Trocar pra questões"),
                    QStringLiteral("Às vezes resolver destrava mais que ler"), int(SkipChoice::questions)});
    if (!block.topicImplicit)
        out.append({cycleflow::glyph::BadgeCheck, QStringLiteral("Já sei esse"),
                    QStringLiteral("Vai para revisão, sem precisar estudar agora"), int(SkipChoice::known)});
    out.append({cycleflow::glyph::CircleSlash, QStringLiteral("Tirar desta rodada"), QStringLiteral("Ele volta numa próxima rodada"),
                int(SkipChoice::drop)});
    out.append({cycleflow::glyph::SkipForward, QStringLiteral("Só adiar de novo"),
                QStringLiteral("No próximo adiamento ele sai desta rodada"), int(SkipChoice::skip)});
    return out;
}

QCoro::Task<std::optional<SkipChoice>> SkipReasonSheet::show(QWidget *context, StudyBlock block)
{
    QString heading = title();
    QString text = message(block);
    QList<RoundChoiceOption> rows = options(block);
    const QVariant answer = co_await showRoundChoice(context, cycleflow::glyph::SkipForward, std::move(heading), std::move(text),
                                                     std::move(rows));
    // The option values are ints, so an answer of another type means dismissal. The test also
    // keeps a dismissal from being read as a choice, since toInt() gives 0 for an invalid value.
    if (answer.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return static_cast<SkipChoice>(answer.toInt());
}

} // namespace kelvra

#include "moc_round_sheets.cpp"
