/*
 * Runs the first onboarding page: name, @, bio, birth month and year, and the avatar row for a
 * signed-in user. Each text field has a listener that judges its text, marks the field and ends in
 * sync(), which sends all three texts to the controller with one validity flag. The birth date and
 * the avatar go the other way round: they are stored in the controller first and drawn from there
 * in refresh(). Refusals from the backend are kept next to the local checks and block the page
 * until the value they concern changes. While the constructor fills the fields, m_starting holds
 * sync() back.
 */
#include "features/user/onboarding/steps/identity_step.h"

#include "core/supabase/supabase_backend.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/study_day.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "core/widgets/birth_dropdown.h"
#include "features/user/onboarding/steps/identity_avatar_flow.h"
#include "features/user/onboarding/steps/identity_field.h"
#include "features/user/onboarding/steps/identity_rules.h"
#include "features/user/onboarding/widgets/onboarding_note.h"
#include "core/widgets/onboarding_palette.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kelvra {

namespace {
constexpr int kIdentityAvatarSize = 64;
constexpr qreal kIdentityRingWidth = 2;
constexpr int kIdentityGap = ui::space::Px20;
constexpr int kIdentityHeaderGap = ui::space::Px24;
constexpr int kFocusWindowWidth = 820;
constexpr int kYearsBack = 12;
constexpr int kYearCount = 77;
// Stretch factors: the month list gets three fifths of the row and the year list two.
constexpr int kMonthShare = 3;
constexpr int kYearShare = 2;
constexpr qreal kBirthCheckSize = 14;
constexpr ui::Rgba kTipColor = ui::color::TextBody;
constexpr ui::Rgba kTooYoungColor = ui::color::Danger;
constexpr ui::TextStyle kAvatarTitleStyle{15, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kAvatarLineStyle{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kBirthLabelStyle{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kPrivacyStyle{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kEditStyle{13, ui::FontWeight::SemiBold};
// Lucide code points.
constexpr char32_t kIdentityCheck = 0xE06C; // check
constexpr char32_t kTipIcon = 0xE1C2;       // lightbulb
constexpr char32_t kTooYoungIcon = 0xE077;  // circle-alert
constexpr char32_t kEditIcon = 0xE1F9;      // pencil

const QStringList &monthNames()
{
    static const QStringList names{"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                   "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return names;
}

QList<QPair<QString, int>> monthItems()
{
    QList<QPair<QString, int>> items;
    // The value of an item is the calendar month from 1 to 12, as agePreview() expects it, while
    // the names are indexed from 0.
    for (int m = 1; m <= 12; ++m)
        items.append({monthNames().at(m - 1), m});
    return items;
}

// Newest year first. In 2025 the list runs from 2013 down to 1937, which is 77 entries. The first
// year can still be too young: someone born in December 2013 counts as 11 in June 2025, so the age
// check is needed as well.
QList<QPair<QString, int>> yearItems(int currentYear)
{
    QList<QPair<QString, int>> items;
    for (int i = 0; i < kYearCount; ++i) {
        const int year = currentYear - kYearsBack - i;
        items.append({QString::number(year), year});
    }
    return items;
}

QLabel *identityText(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(style));
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// An emptied field is reported as no answer, not as an empty string.
std::optional<QString> noneIfEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

// An empty Today falls back to the study day. The year list is built from m_today, so that member
// has to be declared before m_year. The bio is made with three lines and no status, so it never
// shows a check or an alert mark.
IdentityStep::IdentityStep(OnboardingController *controller, Today today, QWidget *parent, TimerSource *timers)
    : StepPage(controller, parent), m_today(today ? std::move(today) : Today([] { return StudyDay::today(); })),
      m_avatarFlow(new IdentityAvatarFlow(controller, SupabaseBackend::currentUserId(), this)), m_check(timers),
      m_name(new IdentityField({QStringLiteral("Nome no cartão"), QStringLiteral("Seu nome ou apelido"),
                                QStringLiteral("Aparece no ranking e no seu perfil.")})),
      m_user(new IdentityField({QStringLiteral("Seu @"), QStringLiteral("seunome_123"), QString()})),
      m_bio(new IdentityField({QStringLiteral("Bio (opcional)"), QStringLiteral("Uma frase sobre você"),
                               QStringLiteral("Até 200 caracteres. Sem telefone, rede social ou link."), 3, false})),
      m_month(new BirthDropdown(QStringLiteral("Mês"), monthItems())),
      m_year(new BirthDropdown(QStringLiteral("Ano"), yearItems(m_today().year()))), m_fields(new QBoxLayout(QBoxLayout::TopToBottom, new QWidget)),
      m_tip(new OnboardingNote(kTipIcon,
                               QStringLiteral("Dica: use um apelido. Seu nome real não aparece no ranking nem no seu perfil público."),
                               kTipColor)),
      m_tooYoung(new OnboardingNote(
          kTooYoungIcon, QStringLiteral("O Kelvra é para quem tem 12 anos ou mais. Confira o mês e o ano que você escolheu."),
          kTooYoungColor)),
      m_birthRefusalSlot(new QWidget),
      m_birthCheck(new ui::IconGlyphView(ui::IconGlyph{kIdentityCheck, kBirthCheckSize, onboarding_palette::Gold}))
{
    column()->addWidget(new StepHeader(QStringLiteral("Bem-vindo ao Kelvra"), QStringLiteral("Monte seu cartão de atleta"),
                                       QStringLiteral("Seis toques e seu treino fica com a sua cara. Começa pelo nome que vai "
                                                      "aparecer no ranking.")));
    column()->addSpacing(kIdentityHeaderGap);
    // Without a signed-in user there is no avatar row, and syncAvatar() then has nothing to
    // update.
    if (!m_avatarFlow->userId().isEmpty()) {
        buildAvatarRow();
        column()->addSpacing(kIdentityGap);
    }

    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setSpacing(ui::space::Px16);
    m_fields->addWidget(m_name, 1);
    m_fields->addWidget(m_user, 1);
    column()->addWidget(m_fields->parentWidget()); // a box of its own keeps the wrapped lines' heights
    column()->addSpacing(kIdentityGap);
    column()->addWidget(m_tip);
    column()->addSpacing(kIdentityGap);

    auto *birthLabel = new QHBoxLayout;
    birthLabel->setSpacing(ui::space::Px6);
    birthLabel->addWidget(identityText(QStringLiteral("Quando você nasceu"), kBirthLabelStyle, ui::color::TextPrimary));
    m_birthCheck->setFixedSize(int(kBirthCheckSize), int(kBirthCheckSize));
    birthLabel->addWidget(m_birthCheck);
    birthLabel->addStretch(1);
    column()->addLayout(birthLabel);
    column()->addSpacing(ui::space::Px6);
    auto *birthRow = new QHBoxLayout;
    birthRow->setSpacing(ui::space::Px12);
    birthRow->addWidget(m_month, kMonthShare);
    birthRow->addWidget(m_year, kYearShare);
    column()->addLayout(birthRow);
    column()->addSpacing(ui::space::Px6);
    column()->addWidget(
        identityText(QStringLiteral("Só mês e ano, para proteger sua privacidade. Ninguém vê."), kPrivacyStyle, ui::color::TextMuted));
    column()->addSpacing(kIdentityGap);
    column()->addWidget(m_birthRefusalSlot);
    column()->addWidget(m_tooYoung);
    column()->addSpacing(kIdentityGap);
    column()->addWidget(m_bio);

    auto *birthRefusalBox = new QVBoxLayout(m_birthRefusalSlot);
    // The gap below the refusal is a margin inside the slot, so hiding the slot removes the gap
    // with it.
    birthRefusalBox->setContentsMargins(0, 0, 0, kIdentityGap);
    m_birthRefusalSlot->hide();

    // Each list reports only its own half of the date and passes none for the other.
    connect(m_month, &BirthDropdown::chosen, this, [this](int month) { this->controller()->setBirthDate(month, std::nullopt); });
    connect(m_year, &BirthDropdown::chosen, this, [this](int year) { this->controller()->setBirthDate(std::nullopt, year); });

    // Pre-filled from the answers, so a restored draft shows up.
    const OnboardingData &data = controller->data();
    // The texts go in before the listeners are connected, so filling the fields triggers nothing.
    // That is why the checks are called by hand further down, each once and in a known order.
    m_name->setText(data.name.value_or(QString()));
    m_user->setText(data.username.value_or(QString()));
    m_bio->setText(data.bio.value_or(QString()));
    connect(m_name, &IdentityField::textChanged, this, &IdentityStep::onName);
    connect(m_user, &IdentityField::textChanged, this, &IdentityStep::onUser);
    connect(m_bio, &IdentityField::textChanged, this, &IdentityStep::onBio);
    connect(&m_check, &UsernameCheck::changed, this, &IdentityStep::showCheck);

    onName();
    const QString restored = m_user->text().trimmed();
    // A restored @ that breaks the pattern waits, silent, for an edit.
    if (!restored.isEmpty() && IdentityRules::usernamePattern().match(restored).hasMatch())
        m_check.setText(restored, true);
    // Called directly because with no @ to check there may be no change signal, and the help line
    // would stay empty.
    showCheck();
    onBio();
    // From here on sync() reports to the controller, so this has to come before start().
    m_starting = false;
    start(); // the first refresh synchronises
    // Runs on in the background. The flow is a child of this page, so a read that finishes after
    // the page is gone is dropped.
    fireAndForget(m_avatarFlow->loadIfMissing(), "onboarding avatar");
}

void IdentityStep::buildAvatarRow()
{
    m_avatarRow = new QWidget;
    auto *row = new QHBoxLayout(m_avatarRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px14);
    UserAvatarParams params;
    params.userId = m_avatarFlow->userId();
    params.size = kIdentityAvatarSize;
    params.avatarConfig = Json::object();
    params.showRing = true;
    params.ringWidth = kIdentityRingWidth;
    params.showEditBadge = true;
    // A tap on the picture and the button beside it open the same editor.
    params.onTap = [this] { editAvatar(); };
    m_avatarShown = params.avatarConfig;
    m_avatar = new UserAvatarWidget(params);
    m_avatar->setAccessibleName(QStringLiteral("Seu avatar"));
    row->addWidget(m_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(identityText(QStringLiteral("Seu avatar"), kAvatarTitleStyle, ui::color::TextPrimary));
    m_avatarLine = identityText(QString(), kAvatarLineStyle, ui::color::TextMuted);
    texts->addWidget(m_avatarLine);
    row->addLayout(texts, 1);
    m_edit = new QPushButton(QStringLiteral("Editar"));
    m_edit->setFont(ui::font(kEditStyle));
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setIcon(ui::IconGlyph{kEditIcon, qreal(ui::space::Px14), onboarding_palette::Gold}.icon());
    m_edit->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                                         " border-radius: %2px; padding: 7px 14px; }")
                              .arg(QColor(onboarding_palette::Gold).name())
                              .arg(int(ui::radius::Card)));
    connect(m_edit, &QPushButton::clicked, this, &IdentityStep::editAvatar);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    column()->addWidget(m_avatarRow);
}

void IdentityStep::editAvatar()
{
    // The flow ignores the call while an editor is open, so a double tap pushes one page only. The
    // @ goes along as typed, whether or not it has passed its check.
    fireAndForget(m_avatarFlow->edit(this, m_user->text().trimmed()), "onboarding avatar editor");
}

void IdentityStep::arrange(bool wide)
{
    // Side by side, top alignment keeps the two boxes level when the line under one of them wraps.
    // Stacked, there is no neighbour to line up with and the alignment is cleared.
    m_fields->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_fields->setAlignment(m_name, wide ? Qt::AlignTop : Qt::Alignment());
    m_fields->setAlignment(m_user, wide ? Qt::AlignTop : Qt::Alignment());
}

void IdentityStep::showEvent(QShowEvent *event)
{
    StepPage::showEvent(event);
    if (m_focusedOnce)
        return;
    // Set whether or not the focus is taken, so returning to this page never moves the focus
    // later.
    m_focusedOnce = true;
    // The window width is read here because it is not settled while the page is being built. A
    // name that is already filled in, or a window narrower than 820, leaves the focus alone.
    if (m_name->text().isEmpty() && window()->width() >= kFocusWindowWidth)
        m_name->editor()->setFocus(Qt::OtherFocusReason);
}

std::optional<int> IdentityStep::agePreview() const
{
    const OnboardingData &data = controller()->data();
    // The date is asked for on each call, so a page left open past midnight works with the new
    // day.
    return IdentityRules::agePreview(data.birthMonth, data.birthYear, m_today());
}

std::optional<AgeBracket> IdentityStep::bracket() const
{
    return IdentityRules::bracketOf(agePreview());
}

// Puts the backend's message at the field it concerns and moves the focus there. Each refusal is
// also stored, so that sync() reports the page as invalid until the student changes that value. A
// refusal about a choice has no field here and goes to the base class.
void IdentityStep::showRefusal(const OnboardingRefusal &refusal)
{
    switch (refusal.field) {
    case OnboardingField::name:
        m_nameRefusal = refusal.message;
        m_nameOk = false;
        // The state is set directly because onName() would clear the refusal that was just stored.
        m_name->setState(refusal.message, false, false);
        sync();
        focusForFix(m_name->editor());
        return;
    case OnboardingField::username:
        m_check.refuse(refusal.message); // its change signal marks the field and synchronises
        focusForFix(m_user->editor());
        return;
    case OnboardingField::bio:
        m_bioRefusal = refusal.message;
        onBio();
        focusForFix(m_bio->editor());
        return;
    case OnboardingField::birthDate:
        m_birthRefusal = refusal.message;
        // Drawn before sync(), which then reports the page as invalid because m_birthRefusal is
        // set.
        showBirthRefusal();
        sync();
        focusForFix(m_month);
        return;
    case OnboardingField::choice:
        break;
    }
    StepPage::showRefusal(refusal);
}

void IdentityStep::showBirthRefusal()
{
    QLayout *box = m_birthRefusalSlot->layout();
    // takeAt() hands over the layout item, and deleting that does not delete the widget, so both
    // are deleted. This leaves at most one note in the slot.
    while (QLayoutItem *item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_birthRefusal)
        box->addWidget(new OnboardingNote(kTooYoungIcon, *m_birthRefusal, kTooYoungColor));
    m_birthRefusalSlot->setVisible(m_birthRefusal.has_value());
}

void IdentityStep::onName()
{
    const QString name = m_name->text().trimmed();
    // A change to the name answers the backend's refusal of the one it had.
    if (!m_starting)
        m_nameRefusal.reset();
    // The backend's refusal comes before the local rule, which is not asked while a refusal
    // stands.
    std::optional<QString> message = m_nameRefusal;
    if (!name.isEmpty() && !message)
        message = IdentityRules::nameMessage(name);
    // An empty name shows no error but is not accepted either, so a fresh page is quiet and still
    // invalid.
    m_nameOk = !name.isEmpty() && !message;
    m_name->setState(message, m_nameOk, false);
    // The avatar is drawn with the name as well, so it follows the typing.
    syncAvatar();
    sync();
}

void IdentityStep::onUser()
{
    // The result does not come back from this call; the changed signal brings it to showCheck().
    m_check.setText(m_user->text());
}

void IdentityStep::showCheck()
{
    const bool checking = m_check.isChecking();
    // No verdict yet counts as not available.
    const bool available = m_check.available().value_or(false);
    // The help is seen only while the check has no message, since the field shows an error in its
    // place.
    m_user->setHelp(checking    ? QStringLiteral("Conferindo se está livre...")
                    : available ? QStringLiteral("Livre. Esse @ é seu.")
                                : QStringLiteral("3 a 20 caracteres, começando com letra."));
    m_user->setState(m_check.message(), available, checking);
    sync();
}

void IdentityStep::onBio()
{
    // The backend's reason holds until the text changes (showRefusal calls this with it).
    if (m_bioRefusal && m_bio->text() != m_bioRefused)
        m_bioRefusal.reset();
    // Follows the text on every call. When showRefusal() calls in, it therefore already equals the
    // field's text and the reason stays; the next real edit differs and drops it.
    m_bioRefused = m_bio->text();
    // The backend's reason outranks the local rules. The bio never reports ok, as it has no
    // confirmed state.
    m_bio->setState(m_bioRefusal ? m_bioRefusal : IdentityRules::bioMessage(m_bio->text()), false, false);
    sync();
}

// The one place where the three texts and the page's validity reach the controller. Every listener
// calls it after updating its own part, so the flag is always worked out from all the parts.
void IdentityStep::sync()
{
    if (m_starting)
        return;
    const QString bio = m_bio->text();
    // The @ needs a finished check with a positive answer; an unknown result is not enough. An age
    // that cannot be worked out is not too young, so a missing birth date does not turn this flag
    // false.
    const bool valid = m_nameOk && m_check.available() == std::optional<bool>(true) && !m_check.isChecking()
                       && !IdentityRules::bioMessage(bio) && !m_bioRefusal && !m_birthRefusal
                       && !IdentityRules::tooYoung(agePreview());
    // The bio is judged with its blanks but sent trimmed, so one of blanks alone is stored as no
    // answer.
    controller()->setNameUsernameAndBio(noneIfEmpty(m_name->text().trimmed()), noneIfEmpty(m_user->text().trimmed()),
                                        noneIfEmpty(bio.trimmed()), valid);
}

void IdentityStep::syncAvatar()
{
    if (!m_avatar)
        return;
    const std::optional<Json> &config = controller()->data().avatarConfig;
    const Json shown = config.value_or(Json::object());
    const QString name = m_name->text().trimmed();
    // This runs on every key typed in the name and on every refresh, so an unchanged picture is
    // not drawn again.
    if (m_avatarShown == shown && m_avatarName == name)
        return;
    m_avatarShown = shown;
    m_avatarName = name;
    // Starts from the widget's current parameters, which keeps the user, size, badge and tap
    // handler set in buildAvatarRow().
    UserAvatarParams params = m_avatar->params();
    params.name = name;
    params.avatarConfig = shown;
    // The ring is gold once the answers hold a configuration; before that no colour is given.
    params.ringColor = config ? std::optional<QColor>(onboarding_palette::Gold) : std::nullopt;
    m_avatar->setParams(params);
    m_avatarLine->setText(config ? QStringLiteral("Ficou a sua cara. Dá para mudar quando quiser.")
                                 : QStringLiteral("Deixe com a sua cara. Dá para pular e fazer depois."));
}

void IdentityStep::refresh()
{
    // Comes before the early return below, because the avatar can change while the birth date
    // stays the same.
    syncAvatar();
    const OnboardingData &data = controller()->data();
    // Packs both halves into one number to compare: March 2012 gives 201203, March without a year
    // gives 3 and nothing chosen gives 0. Months stay below 100, so two different dates never
    // share a key.
    const int key = data.birthYear.value_or(0) * 100 + data.birthMonth.value_or(0);
    if (m_lastBirthKey == key)
        return;
    // A new month or year answers the backend's refusal of the date it had.
    if (m_lastBirthKey && m_birthRefusal) {
        m_birthRefusal.reset();
        showBirthRefusal();
    }
    // Stored before the sync() at the end, so a refresh that call may set off finds the same key
    // and stops above.
    m_lastBirthKey = key;
    m_month->setValue(data.birthMonth);
    m_year->setValue(data.birthYear);
    m_birthCheck->setVisible(data.birthMonth && data.birthYear);
    // Without a full date there is no bracket: the tip stays hidden and the bio stays visible.
    const std::optional<AgeBracket> b = bracket();
    // Under 16 the bio is hidden, while the nickname tip shows for everyone under 18. At 15 the
    // tip is there without the bio, at 16 both are there, and at 18 only the bio.
    const bool young = b == AgeBracket::under14 || b == AgeBracket::age14to15;
    m_tip->setVisible(b && *b != AgeBracket::adult);
    m_tooYoung->setVisible(IdentityRules::tooYoung(agePreview()));
    m_bio->setVisible(!young);
    // The hidden bio is emptied as well, or its text would still be sent with the answers.
    if (young && !m_bio->text().isEmpty())
        m_bio->setText(QString()); // its listener validates and synchronises
    // The age is part of the validity, so a new date has to be reported even when no text has
    // changed.
    sync();
}

} // namespace kelvra

#include "moc_identity_step.cpp"
